#pragma once
// The lowest layer of file writing, replaceable so that tests can make a
// write or a flush fail half way.

#include <sys/types.h>

#include <cstddef>

class IFileOps {
public:
    virtual ~IFileOps() = default;
    // As write(2) and fsync(2).
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    virtual int Sync(int fd) = 0;
};

// The plain POSIX calls.
IFileOps& PosixFileOps();
