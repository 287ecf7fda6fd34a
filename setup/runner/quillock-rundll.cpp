// Runs an entry point of the setup library, as the uninstall command names it:
//   quillock-rundll /path/libsetup.so,RemoveOnly [arguments]
// Only the library's two entry points may be named, and only by a full path.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
using EntryPoint = int (*)(uint32_t, const char*, const char*, int);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY,ENTRY [ARGUMENTS]\n", argv[0]);
        return 2;
    }
    const std::string target = argv[1];
    const size_t comma = target.rfind(',');
    const std::string library = comma == std::string::npos ? std::string() : target.substr(0, comma);
    const std::string entry = comma == std::string::npos ? std::string() : target.substr(comma + 1);
    if (library.empty() || library[0] != '/' || (entry != "InstallUpdateRemove" && entry != "RemoveOnly")) {
        std::fprintf(stderr, "%s: expected /full/path/library.so,InstallUpdateRemove or ,RemoveOnly\n", argv[0]);
        return 2;
    }
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s: %s\n", argv[0], dlerror());
        return 1;
    }
    auto run = reinterpret_cast<EntryPoint>(dlsym(handle, entry.c_str()));
    if (!run) {
        std::fprintf(stderr, "%s: %s\n", argv[0], dlerror());
        return 1;
    }
    std::string commandLine;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) commandLine += ' ';
        commandLine += argv[i];
    }
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const int result = run(0, length > 0 ? self : argv[0], commandLine.c_str(), 1);
    // An exit status keeps 8 bits: any failure stays a failure.
    return result == 0 ? 0 : ((result & 0xFF) ? (result & 0xFF) : 1);
}
