// The "install" program of a distribution folder: starts the setup wizard of
// the setup library beside it (bound at load time) and ends with its result.
#include <unistd.h>

#include <climits>
#include <string>

#include "SetupExports.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const int result = InstallUpdateRemove(0, length > 0 ? self : argv[0], commandLine.c_str(), 1);
    return result == 0 ? 0 : ((result & 0xFF) ? (result & 0xFF) : 1);
}
