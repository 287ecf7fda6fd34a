#pragma once
// Opening a file the program reads whole (a database, an old-format file,
// the mount table): only a regular file will do. The open does not block
// (O_NONBLOCK: a FIFO with no writer, a device), and what it opened is
// checked with fstat before a byte is read, so a FIFO, a folder or a device
// fails at once instead of hanging or reading without end.

namespace qk {

// A descriptor (close-on-exec, blocking again) or -1 with errno set (EINVAL
// for something that is not a regular file). `flags`: O_RDONLY or O_RDWR.
int OpenRegularFile(const char* path, int flags);

}  // namespace qk
