#include "cli/SecureOutput.h"

#include <unistd.h>

#include <cerrno>

namespace qk::cli {

void CSecureOutput::Write(std::string_view text) {
    m_buffer.append(text.data(), text.size());
    if (m_buffer.size() >= kFlushAt) Flush();
}

bool CSecureOutput::Flush() {
    const uint8_t* p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0 && !m_failed) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) m_failed = true;
        else {
            p += n;
            left -= size_t(n);
        }
    }
    m_buffer.clear();
    return !m_failed;
}

void WriteEscaped(CSecureOutput& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\t': out.Write("\\t"); break;
        case '\n': out.Write("\\n"); break;
        case '\r': out.Write("\\r"); break;
        case '\\': out.Write("\\\\"); break;
        default: out.Put(c);
        }
    }
}

}  // namespace qk::cli
