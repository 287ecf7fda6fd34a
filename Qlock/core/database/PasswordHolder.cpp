/*
 * Keeps the password in m_value and hands out m_readCopy, so a pointer from Read outlives a later
 * Set but not the next Read or a Clear.
 */
#include "database/PasswordHolder.h"

#include <cstring>

namespace qk {

void CPasswordHolder::Set(const char* text) {
    // Null counts as an empty text and clears the password.
    size_t length = text ? std::strlen(text) : 0;
    Set(std::string_view(text ? text : "", length));
}

void CPasswordHolder::Set(std::string_view text) {
    if (text.empty()) {
        m_value.clear();
        return;
    }
    // The text ends at its first zero byte: of the five bytes a, b, 0, c, d only "ab" is kept,
    // length 2.
    const char* zero = static_cast<const char*>(std::memchr(text.data(), 0, text.size()));
    size_t length = zero ? size_t(zero - text.data()) : text.size();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* own = m_value.data();
    if (own && bytes >= own && bytes <= own + m_value.size()) {
        // Copy first: the text lies in the buffer being replaced.
        qk::SecureBuffer fresh(bytes, length);
        m_value = std::move(fresh);
        return;
    }
    m_value.assign(bytes, length);
}

const char* CPasswordHolder::Read() const {
    m_readCopy = m_value;  // the previous copy is wiped by the assignment
    return m_readCopy.c_str();
}

void CPasswordHolder::Clear() {
    m_value.clear();
    m_readCopy.clear();
}

}  // namespace qk
