// Opening and saving a database file whose stream is about 1 MiB, beside the
// bare cost of its parts on the same bytes: libgcrypt AES-128-CBC decryption
// and zlib inflation. Goal: opening costs at most 1.5 times decrypt + inflate,
// both the first open (into an empty database) and the open that replaces a
// loaded one. BM_OpenRatio measures the three side by side in each iteration
// and reports the median of the per-iteration ratios, so a busy machine
// slows both sides of a ratio alike.
//   bench_envelope --benchmark_filter=Ratio
//   bench_envelope --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "crypto/GcryptRuntime.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/SilentStorageUi.h"
#include "envelope/FileEnvelope.h"
#include "large_vault.h"
#include "rsc/string_table.h"
#include "stream/PwdStream.h"

namespace qk {

namespace {

// One database file on disk, and its decrypted parts for the bare measurements.
struct CFixture {
    CFixture() {
        qk::crypto::EnsureGcrypt();  // the bare measurements call libgcrypt directly
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        folder = std::filesystem::temp_directory_path() / ("qk-bench-envelope-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "large.pwd").string();
        cipher.SetKey(std::string_view("benchmark master password"));
        FillLargeVault(db, 1024 * 1024 - 40000);
        if (qk::storage::SaveFile(context, path).Code() != 0) std::abort();

        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const size_t h = qk::storage::DatabaseFileHeader().size();
        auto u32 = [&](size_t at) {
            return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24;
        };
        padded = u32(4 + h);
        compressed = u32(8 + h);
        plain = u32(12 + h);
        encrypted.assign(file.begin() + long(16 + h), file.end());
        key.assign(cipher.KeyText().begin(), cipher.KeyText().end());
        deflated = encrypted;
        Decrypt(deflated.data(), encrypted.data(), padded);
    }
    ~CFixture() { std::filesystem::remove_all(folder); }

    void Decrypt(uint8_t* out, const uint8_t* in, size_t n) const {
        gcry_cipher_hd_t hd;
        uint8_t keyBytes[16];
        for (int i = 0; i < 16; ++i)
            keyBytes[i] = static_cast<uint8_t>(std::stoi(key.substr(size_t(2 * i), 2), nullptr, 16));
        const uint8_t iv[16] = {};
        gcry_cipher_open(&hd, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_CBC, 0);
        gcry_cipher_setkey(hd, keyBytes, 16);
        gcry_cipher_setiv(hd, iv, 16);
        gcry_cipher_decrypt(hd, out, n, in, n);
        gcry_cipher_close(hd);
    }

    std::filesystem::path folder;
    std::string path;
    CPwdDatabase db;
    CDbLock lock{&db};
    CPwdCipher cipher;
    CSilentStorageUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
    std::string key;
    std::vector<uint8_t> encrypted, deflated;
    uint32_t padded = 0, compressed = 0, plain = 0;
};

CFixture& Fixture() {
    static CFixture fixture;
    return fixture;
}

void SetCounters(benchmark::State& state) {
    state.counters["stream_bytes"] = Fixture().plain;
    state.counters["file_block_bytes"] = Fixture().padded;
}

void BM_OpenFile(benchmark::State& state) {
    CFixture& f = Fixture();
    for (auto _ : state) {
        if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
    }
    SetCounters(state);
}

// The first open of a session: the database it replaces is empty, so no old
// contents are freed (emptying it between iterations is not timed).
void BM_OpenFileIntoEmptyDatabase(benchmark::State& state) {
    CFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.db.Reset();
        state.ResumeTiming();
        if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
    }
    SetCounters(state);
}

// The envelope's share of opening: read the file, decrypt, check, inflate.
void BM_OpenEnvelopeOnly(benchmark::State& state) {
    CFixture& f = Fixture();
    const size_t h = qk::storage::DatabaseFileHeader().size();
    for (auto _ : state) {
        std::ifstream in(f.path, std::ios::binary);
        in.seekg(long(16 + h));
        qk::SecureBuffer block(f.padded);
        in.read(reinterpret_cast<char*>(block.data()), f.padded);
        qk::SecureBuffer stream = qk::storage::OpenBlock(f.cipher, f.ui, block, f.compressed, f.plain);
        benchmark::DoNotOptimize(stream.data());
    }
    SetCounters(state);
}

// The database's share: replacing its contents from the plain stream.
void BM_LoadStreamIntoDatabase(benchmark::State& state) {
    CFixture& f = Fixture();
    std::vector<uint8_t> plain(f.plain);
    uLongf n = f.plain;
    uncompress(plain.data(), &n, f.deflated.data(), f.compressed);
    for (auto _ : state) {
        CPwdStream reader(plain.data(), plain.size());
        if (!f.db.Load(reader)) state.SkipWithError("stream damaged");
    }
    SetCounters(state);
}

void BM_SaveFile(benchmark::State& state) {
    CFixture& f = Fixture();
    for (auto _ : state) {
        if (qk::storage::SaveFile(f.context, f.path).Code() != 0) state.SkipWithError("save failed");
    }
    SetCounters(state);
}

void BM_BareDecrypt(benchmark::State& state) {
    CFixture& f = Fixture();
    std::vector<uint8_t> out(f.padded);
    for (auto _ : state) {
        f.Decrypt(out.data(), f.encrypted.data(), f.padded);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state);
}

void BM_BareInflate(benchmark::State& state) {
    CFixture& f = Fixture();
    std::vector<uint8_t> out(f.plain);
    for (auto _ : state) {
        uLongf n = f.plain;
        if (uncompress(out.data(), &n, f.deflated.data(), f.compressed) != Z_OK) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state);
}

void BM_BareDecryptAndInflate(benchmark::State& state) {
    CFixture& f = Fixture();
    std::vector<uint8_t> block(f.padded), out(f.plain);
    for (auto _ : state) {
        f.Decrypt(block.data(), f.encrypted.data(), f.padded);
        uLongf n = f.plain;
        if (uncompress(out.data(), &n, block.data(), f.compressed) != Z_OK) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state);
}

// Bare decrypt + inflate, the open replacing a loaded database and the first
// open (into an empty one), one after the other in every iteration. The time
// shown is the bare work; the counters are the medians of the ratios.
void BM_OpenRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CFixture& f = Fixture();
    std::vector<uint8_t> block(f.padded), out(f.plain);
    std::vector<double> replacing, first;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.Decrypt(block.data(), f.encrypted.data(), f.padded);
        uLongf n = f.plain;
        if (uncompress(out.data(), &n, block.data(), f.compressed) != Z_OK) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
        const auto t1 = Clock::now();
        if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
        const auto t2 = Clock::now();
        f.db.Reset();
        const auto t3 = Clock::now();
        if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
        const auto t4 = Clock::now();
        const double bare = seconds(t0, t1);
        replacing.push_back(seconds(t1, t2) / bare);
        first.push_back(seconds(t3, t4) / bare);
        state.SetIterationTime(bare);
    }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["replacing_x_bare"] = median(replacing);
    state.counters["first_open_x_bare"] = median(first);
    SetCounters(state);
}

}  // namespace

BENCHMARK(BM_OpenRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecryptAndInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEnvelopeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStreamIntoDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFileIntoEmptyDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

}  // namespace qk

BENCHMARK_MAIN();
