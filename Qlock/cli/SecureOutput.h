#pragma once
// Output that may carry passwords: collected in wiping memory and handed to
// write(2) directly, so no stdio or stream buffer keeps a copy afterwards.

#include <cstdint>
#include <string_view>

#include "common/secure_buffer.h"

namespace qk::cli {

// Hands all of [data, data+size) to write(2), retrying short writes and EINTR;
// false when the descriptor refuses.
bool WriteAll(int fd, const void* data, size_t size);

// Output that holds passwords: when it goes to a file of ours (a shell's
// "> out.json" makes it with the umask, often readable by everyone), the file
// is made readable by its owner only before anything is written.
enum class Holds { kText, kPasswords };

class CSecureOutput {
public:
    explicit CSecureOutput(Holds holds = Holds::kText, int fd = 1);
    ~CSecureOutput() { Flush(); }
    CSecureOutput(const CSecureOutput&) = delete;
    CSecureOutput& operator=(const CSecureOutput&) = delete;

    void Write(std::string_view text);
    void Write(const SecureBuffer& text) { Write(text.view()); }
    void Put(char c) { Write(std::string_view(&c, 1)); }
    // Writes everything collected and wipes the buffer; false on a write error.
    bool Flush();
    bool Failed() const { return m_failed; }

private:
    static constexpr size_t kFlushAt = 8192;
    int m_fd;
    SecureBuffer m_buffer;
    bool m_failed = false;
};

// Text with tab, line end and backslash written as \t, \n, \r and \\, so that
// a value never breaks a line or a column apart.
void WriteEscaped(CSecureOutput& out, std::string_view text);

}  // namespace qk::cli
