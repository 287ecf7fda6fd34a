#include "database/PasswordHolder.h"

#include <cstring>

void CPasswordHolder::Set(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    length &= 0xFFFF;  // the stored length is a u16
    // Copy first: text may point into the buffer being replaced.
    qk::SecureBuffer fresh(text, length);
    m_value = std::move(fresh);
}

const char* CPasswordHolder::Read() const {
    m_readCopy = m_value;  // the previous copy is wiped by the assignment
    return m_readCopy.c_str();
}

void CPasswordHolder::Clear() {
    m_value.clear();
    m_readCopy.clear();
}
