/*
 * Collects output in a wiping buffer and passes it to a descriptor in blocks. Write flushes once
 * the threshold is reached, and the owner calls Flush at the end to learn whether everything went
 * out.
 */
#include "cli/SecureOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qk::cli {

CSecureOutput::CSecureOutput(Holds holds, int fd) : m_fd(fd) {
    struct stat info {};
    // Pipes, terminals and other users' files are left alone. The mask keeps the owner's bits:
    // 0644 becomes 0600.
    if (holds == Holds::kPasswords && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        ::fchmod(fd, info.st_mode & 0700);
}

void CSecureOutput::Write(std::string_view text) {
    m_buffer.append(text.data(), text.size());
    if (m_buffer.size() >= kFlushAt) Flush();
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool CSecureOutput::Flush() {
    // After one failure nothing more is written, yet the buffer is still cleared, so it cannot
    // grow or keep its text.
    if (!m_failed && !WriteAll(m_fd, m_buffer.data(), m_buffer.size())) m_failed = true;
    m_buffer.clear();
    return !m_failed;
}

void WriteEscaped(CSecureOutput& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\t':
            out.Write("\\t");
            break;
        case '\n':
            out.Write("\\n");
            break;
        case '\r':
            out.Write("\\r");
            break;
        case '\\':
            out.Write("\\\\");
            break;
        default:
            out.Put(c);
        }
    }
}

}  // namespace qk::cli
