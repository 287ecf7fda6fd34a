#include "supportlog/IeSuppLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include "common/program_folder.h"

namespace qk {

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

void WriteLine(const char* source, int line, const char* message) {
    char clock[16] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(clock, sizeof clock, "%H:%M:%S", &local);

    // Opened per line and closed after it, so the file can be read, moved or
    // deleted at any time while the program runs.
    // Created readable by its owner only, whatever the umask; an older log
    // that others could read is tightened. Never through a planted link.
    const int fd = ::open(IeSuppLogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    if ((st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "a"));
    if (!file) {
        ::close(fd);
        return;
    }
    std::fprintf(file.get(), "%s File:\\%s\tLn:%d\t%s\n", clock, FileNameOf(source), line, message);
}

}  // namespace

int IeGetSuppLog(int exists) { return exists ? 1 : (g_on.load() ? 1 : 0); }

void IeSetSuppLog(bool on) {
    // Each switch leaves a line, so the file shows up as soon as the log is on
    // and says where it stopped.
    if (on) {
        if (!g_on.exchange(true)) WriteLine(__FILE__, __LINE__, "::IeSetSuppLog - On");
    } else if (g_on.load()) {
        WriteLine(__FILE__, __LINE__, "::IeSetSuppLog - Off");
        g_on.store(false);
    }
}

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

namespace {

// "a=1&b&c=3" → "a=***&b&c=***"; with maskBare also "b" → "***".
std::string MaskParameters(const std::string& part, bool maskBare) {
    std::string out;
    size_t start = 0;
    while (start <= part.size()) {
        const size_t end = std::min(part.find('&', start), part.size());
        const std::string item = part.substr(start, end - start);
        const size_t eq = item.find('=');
        if (eq != std::string::npos)
            out += item.substr(0, eq + 1) + "***";
        else
            out += (maskBare && !item.empty()) ? "***" : item;
        if (end == part.size()) break;
        out += '&';
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string IeLogAddress(const std::string& address) {
    std::string masked = address;
    const size_t scheme = masked.find("://");
    if (scheme != std::string::npos) {
        const size_t hostStart = scheme + 3;
        const size_t hostEnd = masked.find_first_of("/?#", hostStart);
        const size_t at = masked.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd - 1);
        if (at != std::string::npos && at >= hostStart)
            masked = masked.substr(0, hostStart) + "***" + masked.substr(at);
    }
    // Tokens and one-time codes travel in the query and in the fragment's
    // parameters: their names stay, their values do not.
    const size_t hash = masked.find('#');
    std::string fragment = hash == std::string::npos ? std::string() : masked.substr(hash + 1);
    std::string rest = hash == std::string::npos ? masked : masked.substr(0, hash);
    if (const size_t query = rest.find('?'); query != std::string::npos)
        rest = rest.substr(0, query + 1) + MaskParameters(rest.substr(query + 1), true);
    if (hash != std::string::npos)
        rest += "#" + (fragment.find('=') != std::string::npos ? MaskParameters(fragment, false) : fragment);
    return rest;
}

void IeSuppLogWrite(const char* source, int line, const char* format, ...) {
    if (!IeSuppLogOn()) return;

    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    WriteLine(source, line, message);
}

}  // namespace qk
