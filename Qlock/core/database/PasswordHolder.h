#pragma once
// The password of an entry: its own wiping buffer, sized to its length, and
// the read copy that the holder keeps until the next read or its destruction.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/secure_buffer.h"

namespace qk {

class CPasswordHolder {
public:
    // Takes the text up to its first zero byte, whole (a save refuses one
    // longer than a stored text can be); the previous buffer is wiped first.
    void Set(const char* text);
    // The same rule for a counted text (a view into a stream's buffer), copied
    // straight into the wiping buffer.
    void Set(std::string_view text);
    void Set(const qk::SecureBuffer& text) { Set(text.c_str()); }
    // A zero-terminated copy, valid until the next Read or destruction; the
    // previous copy is wiped. Do not hold on to it.
    const char* Read() const;
    // The stored bytes, for saving and comparing without a copy.
    const qk::SecureBuffer& Value() const { return m_value; }
    size_t Length() const { return m_value.size(); }
    bool Empty() const { return m_value.empty(); }
    void Clear();

private:
    qk::SecureBuffer m_value;
    mutable qk::SecureBuffer m_readCopy;
};

}  // namespace qk
