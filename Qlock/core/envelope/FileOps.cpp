/*
 * Moves whole buffers through calls that may transfer less than asked or be interrupted by a
 * signal. Writes and syncs go through a replaceable IFileOps; reads call read(2) directly.
 */
#include "envelope/FileOps.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace qk {

namespace {

class CPosixFileOps final : public IFileOps {
public:
    ssize_t Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
    int Sync(int fd) override { return ::fsync(fd); }
};

}  // namespace

IFileOps& PosixFileOps() {
    static CPosixFileOps ops;
    return ops;
}

bool WriteFully(IFileOps& ops, int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ops.Write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying it could loop forever.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

size_t ReadFully(int fd, void* out, size_t size) {
    auto* p = static_cast<uint8_t*>(out);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        // End of file and an error both give a short count, which the caller compares with size.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

}  // namespace qk
