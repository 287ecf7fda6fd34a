/*
 * Writes numbers, counts and texts low byte first into a growing buffer, and reads them back from
 * one the caller lends. The writers all end in WriteBytes, which has Reserve make room before it
 * copies; writers and readers move the same position. Memory the stream allocated is wiped before
 * it is freed.
 */
#include "stream/PwdStream.h"

#include "common/error_result.h"
#include "common/result_codes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qk {

CPwdStream::CPwdStream() : m_header(kHeaderWord), m_owner(kOwned) { WriteU32(kHeaderWord); }

// With fewer than four bytes the header stays 0 and nothing is consumed; otherwise reading goes on
// at position 4.
CPwdStream::CPwdStream(const uint8_t* buffer, size_t length)
    : m_buf(const_cast<uint8_t*>(buffer)), m_size(static_cast<uint32_t>(length)), m_owner(kBorrowed) {
    if (m_size >= 4) m_header = ReadU32();
}

CPwdStream::~CPwdStream() {
    if (m_owner == kOwned && m_buf) {
        // The stream holds passwords in the clear: wipe before giving it back.
        qk::SecureWipe(m_buf, m_capacity);
        std::free(m_buf);
    }
}

void CPwdStream::Reserve(size_t n) {
    // An exact fit grows too: the first 4-byte write allocates 260, and at position 258 two more
    // bytes reach 260 and the capacity becomes 520.
    if (m_pos + n < m_capacity) return;
    // Doubling keeps writing linear; a fixed 256-byte step would copy the
    // whole buffer every few entries. The bytes written are the same.
    size_t want = std::max<size_t>(m_pos + n + 256, size_t(m_capacity) * 2);
    // Allocated before the old block is touched, so a failed allocation leaves the stream as it
    // was.
    auto* fresh = static_cast<uint8_t*>(std::malloc(want));
    if (!fresh) throw std::bad_alloc();
    if (m_buf) {
        std::memcpy(fresh, m_buf, m_size);
        qk::SecureWipe(m_buf, m_capacity);
        std::free(m_buf);
    }
    m_buf = fresh;
    m_capacity = static_cast<uint32_t>(want);
}

void CPwdStream::WriteBytes(const void* data, size_t n) {
    if (!n) return;
    Reserve(n);
    std::memcpy(m_buf + m_pos, data, n);
    m_pos += static_cast<uint32_t>(n);
    if (m_pos > m_size) m_size = m_pos;
}

void CPwdStream::WriteU8(uint8_t v) { WriteBytes(&v, 1); }

void CPwdStream::WriteU16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteBytes(b, 2);
}

void CPwdStream::WriteU32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    WriteBytes(b, 4);
}

void CPwdStream::WriteText(const char* text) {
    // A null text is written as count 0; WriteBytes then returns before using the pointer.
    size_t len = text ? std::strlen(text) : 0;
    if (len > kMaxTextBytes) throw Error(qk::kSaveFailure);
    const auto n = static_cast<uint16_t>(len);
    WriteU16(n);
    WriteBytes(text, n);
}

void CPwdStream::WriteText(const std::string& text) { WriteText(text.c_str()); }

void CPwdStream::WriteCount(size_t count) {
    if (count > kMaxCount) throw Error(qk::kSaveFailure);
    WriteU16(static_cast<uint16_t>(count));
}

bool CPwdStream::ReadBytes(void* out, size_t n) {
    if (n > Remaining()) return false;
    if (n) std::memcpy(out, m_buf + m_pos, n);
    m_pos += static_cast<uint32_t>(n);
    return true;
}

std::string CPwdStream::ReadText() { return std::string(ReadTextView()); }

qk::SecureBuffer CPwdStream::ReadSecretText() {
    const std::string_view text = ReadTextView();
    return text.empty() ? qk::SecureBuffer() : qk::SecureBuffer(text);
}

}  // namespace qk
