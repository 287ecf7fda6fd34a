#pragma once
// The lowest layer of file writing, replaceable so that tests can make a
// write or a flush fail half way, and the loops that move a whole buffer.

#include <sys/types.h>

#include <cstddef>

namespace qk {

class IFileOps {
public:
    virtual ~IFileOps() = default;
    // As write(2) and fsync(2).
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual int Sync(int fd) = 0;
};

// The plain POSIX calls.
IFileOps& PosixFileOps();

// Writes all `size` bytes through `ops`, retrying an interrupted call; false
// at the first write that fails or writes nothing.
bool WriteFully(IFileOps& ops, int fd, const void* data, size_t size);
// Reads until `size` bytes have arrived, the file ends or a read fails,
// retrying an interrupted call; the count that arrived.
size_t ReadFully(int fd, void* out, size_t size);

}  // namespace qk
