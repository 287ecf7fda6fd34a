#pragma once
// CPwdStream: the growable little-endian byte stream that the database and
// the page descriptions are written to and read from.
//
// Reads never run past the readable size: a number read with too few bytes
// left gives 0 and leaves the position where it was; a text whose count runs
// past the end reads as empty and consumes only its count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/secure_buffer.h"

namespace qk {

class CPwdStream {
public:
    static constexpr uint32_t kHeaderWord = 0x8441;
    enum Ownership : uint32_t { kBorrowed = 1, kOwned = 2 };

    // For writing: owns an empty buffer and writes the header word at once.
    CPwdStream();
    // For reading over a borrowed buffer of `length` bytes.
    CPwdStream(const uint8_t* buffer, size_t length);
    ~CPwdStream();
    CPwdStream(const CPwdStream&) = delete;
    CPwdStream& operator=(const CPwdStream&) = delete;

    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteBytes(const void* data, size_t n);
    // u16 count (length up to the first zero byte), then the bytes. A text
    // longer than kMaxTextBytes does not fit: the write throws
    // Error(kSaveFailure) and the save that called it fails.
    static constexpr size_t kMaxTextBytes = 0xFFFF;
    void WriteText(const std::string& text);
    void WriteText(const char* text);
    // The u16 count of the items that follow. A count that does not fit
    // throws Error(kSaveFailure), as a text that does not fit does:
    // written modulo 65536 it would lose items or misread all that follows.
    static constexpr size_t kMaxCount = 0xFFFF;
    void WriteCount(size_t count);

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // Copies n bytes when all of them are there and returns true; else reads nothing.
    bool ReadBytes(void* out, size_t n);
    std::string ReadText();
    // The same text as a view into the stream's buffer, valid while the
    // buffer lives: a caller copies it straight to where it belongs (a
    // password into its wiping buffer) without a temporary.
    std::string_view ReadTextView();
    // A text read straight into wiping memory (passwords).
    qk::SecureBuffer ReadSecretText();
    // The u16 count of the items that follow. Missing bytes read as zero, so
    // a few bytes can claim millions of empty items; a reader that only
    // wants small streams (a fuzzer) limits what all counts may claim
    // together: a count past that reads as 0 and ClaimsExceeded() is set.
    uint16_t ReadCount();
    void LimitClaims(size_t items) { m_claimsLeft = items; }
    bool ClaimsExceeded() const { return m_claimsExceeded; }

    uint32_t HeaderWord() const { return m_header; }
    // (header >> 5) & 31: 2 for the header word written by this program.
    uint32_t Version() const { return (m_header >> 5) & 31; }
    uint32_t Position() const { return m_pos; }
    uint32_t Size() const { return m_size; }
    size_t Remaining() const { return m_size - m_pos; }
    const uint8_t* Buffer() const { return m_buf; }
    uint32_t Ownership() const { return m_owner; }

private:
    void Reserve(size_t n);

    uint32_t m_header = 0;
    uint8_t* m_buf = nullptr;
    uint32_t m_pos = 0;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    uint32_t m_owner = kOwned;
    size_t m_claimsLeft = SIZE_MAX;
    bool m_claimsExceeded = false;
};

// The numbers are read byte by byte in place: a library copy call per two
// bytes would cost more than the read itself.
inline uint8_t CPwdStream::ReadU8() {
    if (Remaining() < 1) return 0;
    return m_buf[m_pos++];
}

inline uint16_t CPwdStream::ReadU16() {
    if (Remaining() < 2) return 0;
    const uint8_t* b = m_buf + m_pos;
    m_pos += 2;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t CPwdStream::ReadU32() {
    if (Remaining() < 4) return 0;
    const uint8_t* b = m_buf + m_pos;
    m_pos += 4;
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline uint16_t CPwdStream::ReadCount() {
    const uint16_t count = ReadU16();
    if (count > m_claimsLeft) {
        m_claimsExceeded = true;
        m_claimsLeft = 0;
        return 0;
    }
    m_claimsLeft -= count;
    return count;
}

inline std::string_view CPwdStream::ReadTextView() {
    uint16_t n = ReadU16();
    if (n == 0 || n > Remaining()) return {};
    std::string_view text(reinterpret_cast<const char*>(m_buf + m_pos), n);
    m_pos += n;
    return text;
}

}  // namespace qk
