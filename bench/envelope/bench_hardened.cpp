// The hardened file format: opening a file whose stream is about 1 MiB with
// its key in force (no derivation), beside the bare AES-256-GCM decryption and
// zlib inflation of the same bytes (goal: at most 1.5 times), and the key
// derivation at the floor and at this machine's calibrated cost.
//   bench_hardened --benchmark_filter=Ratio

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "common/resource_strings.h"
#include "crypto/AesGcm.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "envelope/FileEnvelope.h"
#include "large_vault.h"
#include "envelope/HardenedFormat.h"
#include "envelope/KdfCost.h"
#include "envelope/SilentStorageUi.h"
#include "rsc/string_table.h"
#include "stream/PwdStream.h"

namespace qk {

namespace {

// Compares opening a hardened database file with the bare cost of decrypting and inflating the
// same bytes, and times the key derivation by itself. The fixture, built on first use, saves a
// generated database once, reads the file back into memory and works out where the nonce, the
// header's end and the two sizes lie. The open benchmarks load the file through the fixture's
// context, while the bare ones work on the bytes in memory with the key held by the same cipher.
// The derivation benchmarks do not use the fixture.
struct CFixture {
    CFixture() {
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        // The process id keeps runs at the same time out of each other's folder, which the
        // destructor deletes whole.
        folder = std::filesystem::temp_directory_path() / ("qk-bench-hardened-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "large.pwd").string();
        // Must be set before SaveFile, since the offsets worked out below hold only for the
        // hardened layout.
        context.saveFormat = qk::storage::FileFormat::kHardened;
        cipher.SetKey(std::string_view("benchmark master password"));
        // The target is 1,048,576 - 40,000 = 1,008,576 bytes.
        FillLargeVault(db, 1024 * 1024 - 40000);
        if (qk::storage::SaveFile(context, path).Code() != 0) std::abort();

        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const size_t tail =
            4 + qk::storage::HardenedFileHeader().size() + qk::storage::kCostFieldsSize + qk::storage::kSaltSize;
        nonceAt = tail;
        // The compressed size stands 44 bytes after the nonce's start and the plain size 48 bytes
        // after it, both as 32-bit little-endian numbers.
        compressed = qk::GetLe32(file.data() + tail + 12 + 32);
        plain = qk::GetLe32(file.data() + tail + 12 + 32 + 4);
        headerSize = tail + qk::storage::TailFieldsSize(0);
    }
    ~CFixture() { std::filesystem::remove_all(folder); }

    // The bare work: AES-256-GCM decryption with its tag check, then inflation.
    void BareOpen() const {
        // A fresh copy for every call, because decryption overwrites it in place and the file's
        // bytes must stay sealed for the next iteration. The copying counts as part of the bare
        // time.
        std::vector<uint8_t> sealed(file.begin() + long(headerSize), file.end());
        const qk::storage::CHardenedKey& key = *cipher.HardenedKey();
        // Everything before headerSize is authenticated along with the data, so a wrong header
        // size fails the tag check. The tag follows directly after the compressed bytes.
        if (qk::crypto::AesGcmOpen(key.fileKey.data(), file.data() + nonceAt, file.data(), headerSize, sealed.data(),
                                   compressed, sealed.data() + compressed) != qk::crypto::GcmOpen::kOpened)
            std::abort();
        std::vector<uint8_t> out(plain);
        // Goes in as the room in the output buffer and comes back as the number of bytes inflated.
        uLongf n = plain;
        if (uncompress(out.data(), &n, sealed.data(), compressed) != Z_OK) std::abort();
        benchmark::DoNotOptimize(out.data());
    }

    std::filesystem::path folder;
    std::string path;
    CPwdDatabase db;
    CDbLock lock{&db};
    CPwdCipher cipher;
    CSilentStorageUi ui;
    // Members are initialised in the order of their declaration, so the lock, cipher and ui this
    // is built from have to stand above it, and db above the lock.
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
    std::vector<uint8_t> file;
    size_t nonceAt = 0, headerSize = 0;
    uint32_t compressed = 0, plain = 0;
};

CFixture& Fixture() {
    static CFixture fixture;
    return fixture;
}

// Both sides in every iteration; the median of the per-iteration ratios.
void BM_HardenedOpenRatio(benchmark::State& state) {
    CFixture& f = Fixture();
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
        const auto t1 = Clock::now();
        f.BareOpen();
        const auto t2 = Clock::now();
        // Dividing two durations gives a plain number: 9 ms for the open against 6 ms bare is 1.5.
        ratios.push_back(std::chrono::duration<double>(t1 - t0) / std::chrono::duration<double>(t2 - t1));
    }
    std::sort(ratios.begin(), ratios.end());
    // With 40 ratios this takes index 20, the upper of the two middle values. It is 0 when no
    // iteration ran.
    state.counters["open_vs_bare"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["stream_bytes"] = f.plain;
}

void BM_HardenedOpen(benchmark::State& state) {
    CFixture& f = Fixture();
    for (auto _ : state)
        if (qk::storage::LoadFile(f.context, f.path).Code() != 0) state.SkipWithError("load failed");
}

void BM_BareGcmDecryptAndInflate(benchmark::State& state) {
    CFixture& f = Fixture();
    for (auto _ : state) f.BareOpen();
}

void Derive(benchmark::State& state, const qk::crypto::Argon2Cost& cost) {
    const std::vector<uint8_t> salt(32, 7);
    for (auto _ : state) {
        // A new key object for each pass; the fixture's cipher is not touched.
        qk::storage::CHardenedKey key;
        if (!qk::storage::DeriveHardenedKey("benchmark master password", salt, cost, false, key))
            state.SkipWithError("derivation failed");
    }
    state.counters["memory_KiB"] = cost.memoryKiB;
    state.counters["passes"] = cost.passes;
    state.counters["lanes"] = cost.lanes;
}

void BM_DeriveAtFloor(benchmark::State& state) { Derive(state, qk::storage::FloorKdfCost()); }
// The calibrated cost is worked out once, as the argument, before the timed loop in Derive starts.
void BM_DeriveCalibrated(benchmark::State& state) { Derive(state, qk::storage::CalibratedKdfCost()); }

}  // namespace

// The time shown covers both the open and the bare work of an iteration; the result to read is the
// open_vs_bare counter.
BENCHMARK(BM_HardenedOpenRatio)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_HardenedOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGcmDecryptAndInflate)->Unit(benchmark::kMillisecond);
// Wall-clock time, since the default CPU time covers only the main thread and would miss lanes
// computed on others.
BENCHMARK(BM_DeriveAtFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DeriveCalibrated)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace qk

BENCHMARK_MAIN();
