/*
 * Dumps the database stream to a plain and a zlib-compressed file and loads the plain one back.
 * The database does the encoding and decoding in memory; the helpers here only move whole buffers
 * to and from disk. Every failure, including an Error thrown by the save, reaches the caller as
 * false.
 */
#include "document/DebugStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "common/error_result.h"
#include "common/regular_file.h"
#include "common/secure_buffer.h"
#include "envelope/FileOps.h"
#include "envelope/StorageIds.h"
#include "stream/PwdStream.h"

namespace qk::doc {

namespace {

constexpr int kCompressionLevel = 6;

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    // Replaces an old file (O_TRUNC) but never follows a planted link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to open applies only to a file it creates, so an existing file gets its
    // permissions narrowed here, before the first byte is written.
    const bool ok = ::fchmod(fd, 0600) == 0 && WriteFully(PosixFileOps(), fd, data, size);
    // The close stands first so that it also runs after a failed write; an error it reports fails
    // the whole write.
    return ::close(fd) == 0 && ok;
}

bool ReadFile(const std::string& path, SecureBuffer& out) {
    const int fd = OpenRegularFile(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat info {};
    // No stream is longer than the plain-length limit of a database file.
    bool ok = ::fstat(fd, &info) == 0 && info.st_size >= 0 && uint64_t(info.st_size) <= storage::kMaxPlainLength;
    if (ok) {
        out.resize(size_t(info.st_size));
        // A file that shrinks after the fstat gives a short read and counts as a failure.
        ok = ReadFully(fd, out.data(), out.size()) == out.size();
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool WriteTestStorage(const CPwdDatabase& db, const std::string& plainPath, const std::string& packedPath) {
    CPwdStream stream;
    try {
        db.Save(stream);
    } catch (const Error&) {
        return false;  // a count beyond 16 bits: nothing is written, as for any failed save
    }
    const bool plainOk = WriteFile(plainPath, stream.Buffer(), stream.Size());

    // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 takes
    // this variable as the capacity and replaces it with the real compressed length, which the
    // last write uses.
    uLongf packedSize = compressBound(stream.Size());
    SecureBuffer packed(packedSize);
    const bool packOk =
        compress2(packed.data(), &packedSize, stream.Buffer(), stream.Size(), kCompressionLevel) == Z_OK;
    // The compressed file is attempted only after the plain one succeeded; if it fails, the plain
    // file stays on disk.
    return plainOk && packOk && WriteFile(packedPath, packed.data(), packedSize);
}

bool ReadTestStorage(CPwdDatabase& db, const std::string& plainPath) {
    SecureBuffer bytes;
    if (!ReadFile(plainPath, bytes)) return false;
    CPwdStream stream(bytes.data(), bytes.size());
    return db.Load(stream);
}

}  // namespace qk::doc
