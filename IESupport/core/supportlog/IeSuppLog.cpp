#include "supportlog/IeSuppLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include "common/program_folder.h"

namespace {

constexpr const char* kLogFileName = "IeSuppLog.txt";

std::atomic<bool> g_on{false};
std::mutex g_folderLock;
std::string g_folder;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

const char* FileNameOf(const char* path) {
    if (!path) return "";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

int IeGetSuppLog(int exists) { return exists ? 1 : (g_on.load() ? 1 : 0); }

void IeSetSuppLog(bool on) { g_on.store(on); }

bool IeSuppLogOn() { return g_on.load(std::memory_order_relaxed); }

void IeSetSuppLogFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folder = folder;
}

std::string IeSuppLogPath() {
    std::lock_guard<std::mutex> lock(g_folderLock);
    if (g_folder.empty()) return qk::InProgramFolder(kLogFileName);
    return g_folder + "/" + kLogFileName;
}

std::string IeLogAddress(const std::string& address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = address.find_first_of("/?#", hostStart);
    const size_t at = address.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd - 1);
    if (at == std::string::npos || at < hostStart) return address;
    return address.substr(0, hostStart) + "***" + address.substr(at);
}

void IeSuppLogWrite(const char* source, int line, const char* format, ...) {
    if (!IeSuppLogOn()) return;

    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    char clock[16] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(clock, sizeof clock, "%H:%M:%S", &local);

    // Opened per line and closed after it, so the file can be read, moved or
    // deleted at any time while the program runs.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(IeSuppLogPath().c_str(), "a"));
    if (!file) return;
    std::fprintf(file.get(), "%s File:\\%s\tLn:%d\t%s\n", clock, FileNameOf(source), line, message);
}
