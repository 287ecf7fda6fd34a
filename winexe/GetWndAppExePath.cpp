// libwinexe.so: the executable path of the process that owns a window.
//
// The result buffer belongs to the library: every call frees the previous
// one, and unloading the library frees the last. The result is never null.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MountInfo.h"
#include "ReplacedProgram.h"
#include "x11/XHandles.h"
#include "x11/XProperties.h"

namespace {

// The local form: at most 259 characters and the terminator.
constexpr std::size_t kLocalPathBuffer = 260;

struct ResultBuffer {
    char* text = nullptr;
    ~ResultBuffer() { std::free(text); }
    char* Fresh(std::size_t bytes) {
        std::free(text);
        text = static_cast<char*>(std::calloc(bytes, 1));
        return text;
    }
};
ResultBuffer g_result;
qk::x11::DisplayPtr g_display;

Display* Connection() {
    if (!g_display) g_display.reset(XOpenDisplay(nullptr));
    return g_display.get();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) char* GetWndAppExePath(uint32_t window) {
    char* local = g_result.Fresh(kLocalPathBuffer);
    if (!local) return const_cast<char*>("");
    Display* display = Connection();
    if (!display || !qk::x11::WindowExists(display, window)) return local;
    const uint32_t pid = qk::x11::WindowProcessId(display, window);
    if (pid == 0) return local;

    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(exe.c_str(), local, kLocalPathBuffer - 1);
    if (n <= 0) {
        local[0] = 0;
        return local;
    }
    local[n] = 0;
    const std::string path = qk::winexe::WithoutDeletedSuffix(
        local, [](const std::string& file) { return ::access(file.c_str(), F_OK) == 0; });
    std::memcpy(local, path.c_str(), path.size() + 1);

    const auto network =
        qk::winexe::NetworkPath(path, qk::winexe::ParseMountInfo(qk::winexe::ReadMountTable("/proc/self/mountinfo")));
    if (!network) return local;
    char* remote = g_result.Fresh(network->size() + 1);
    if (!remote) return const_cast<char*>("");
    std::memcpy(remote, network->c_str(), network->size() + 1);
    return remote;
}
