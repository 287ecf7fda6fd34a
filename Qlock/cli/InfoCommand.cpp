// info: what a database file's first bytes tell without its password.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "cli/Commands.h"
#include "common/result_codes.h"
#include "envelope/FileInfo.h"
#include "envelope/FileOps.h"

namespace qk::cli {

namespace {

// The first bytes of a regular file (a FIFO or a device is refused without
// blocking); nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadStart(const std::string& path, off_t& size) {
    // Opening a FIFO for reading would wait for a writer; O_NONBLOCK returns at once and the type
    // check then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<uint8_t>> bytes;
    // Asking the open descriptor, not the path, ties the check to the very file that is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size = st.st_size;
        bytes.emplace(storage::kFileInfoBytes);
        // Shrinks the buffer to the count read, so a short file gives a short vector without
        // padding zeros.
        bytes->resize(ReadFully(fd, bytes->data(), bytes->size()));
    }
    ::close(fd);
    return bytes;
}

}  // namespace

int RunInfo(CCliSession& session, const CCliArgs& args) {
    // The caller must ensure a path was given: at(0) throws on an empty list.
    const std::string& path = args.positional.at(0);
    session.ui.SetSubject(path);
    off_t size = 0;
    const auto bytes = ReadStart(path, size);
    // An unreadable file and an unrecognised one end in the same error.
    const auto info = bytes ? storage::DescribeFile(*bytes) : std::nullopt;
    if (!info) return session.Fail(kNotDatabaseFile);

    using Format = storage::CFileInfo::Format;
    // Returns before the length lines, so an old file gets one line only.
    if (info->format == Format::kOldFormat) {
        std::printf("format: old format (read only: add its logins to a database with import-old)\n");
        return kExitOk;
    }
    if (info->format == Format::kHardened) {
        std::printf("format: hardened (Argon2id key, AES-256-GCM)\n");
        std::printf("key derivation: Argon2id, %u KiB, %u passes, %u lanes, %zu-byte salt\n", info->cost.memoryKiB,
                    info->cost.passes, info->cost.lanes, info->saltLength);
        std::printf("master password: %s\n", info->defaultPassphrase ? "none (the default passphrase)" : "yes");
    } else {
        std::printf("format: classic (MD5 key, AES-128-CBC)\n");
        std::printf("encrypted block: %u bytes\n", info->paddedLength);
    }
    std::printf("compressed stream: %u bytes\n", info->compressedLength);
    std::printf("database stream: %u bytes\n", info->plainLength);
    // This size comes from fstat, the lengths above from the file's first bytes. The cast matches
    // %lld whatever the width of off_t.
    std::printf("file size: %lld bytes\n", static_cast<long long>(size));
    return kExitOk;
}

}  // namespace qk::cli
