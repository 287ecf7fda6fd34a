#pragma once
// The exports of libsetup.so, in the library-runner form: owner window (an X11
// window id, 0 for none), the calling module's path, the command line and the
// show state. The result is 0 or an error code.
#include <cstdint>

extern "C" {
int InstallUpdateRemove(uint32_t owner, const char* instance, const char* commandLine, int show);
int RemoveOnly(uint32_t owner, const char* instance, const char* commandLine, int show);
}
