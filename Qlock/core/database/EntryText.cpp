/*
 * Copies, moves and frees the bytes behind an entry's text, with m_owned deciding whether they are
 * wiped and deleted or simply let go. Release returns to the empty state, in which m_data points
 * at a literal and is never null.
 */
#include "database/EntryText.h"

#include <cstring>
#include <ostream>
#include <utility>

#include "common/secure_buffer.h"

namespace qk {

// The source falls back to the empty literal without ownership, so its destructor cannot free the
// moved block a second time.
EntryText::EntryText(EntryText&& other) noexcept
    : m_data(std::exchange(other.m_data, "")),
      m_size(std::exchange(other.m_size, 0)),
      m_owned(std::exchange(other.m_owned, false)) {}

EntryText& EntryText::operator=(const EntryText& other) {
    if (this != &other) Assign(other.view());
    return *this;
}

EntryText& EntryText::operator=(EntryText&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, "");
        m_size = std::exchange(other.m_size, 0);
        m_owned = std::exchange(other.m_owned, false);
    }
    return *this;
}

void EntryText::Assign(std::string_view text) {
    if (text.empty()) {
        Release();
        return;
    }
    // Copied before the old block goes: the text may lie in it.
    char* own = new char[text.size() + 1];
    std::memcpy(own, text.data(), text.size());
    own[text.size()] = 0;
    Release();
    m_data = own;
    m_size = static_cast<uint32_t>(text.size());
    m_owned = true;
}

// The text must not lie in this object's own block, because that block is freed first.
void EntryText::Refer(std::string_view zeroTerminated) {
    Release();
    if (zeroTerminated.empty()) return;
    m_data = zeroTerminated.data();
    m_size = static_cast<uint32_t>(zeroTerminated.size());
}

void EntryText::Release() {
    if (m_owned) {
        SecureWipe(const_cast<char*>(m_data), m_size);
        delete[] m_data;
    }
    m_data = "";
    m_size = 0;
    m_owned = false;
}

std::ostream& operator<<(std::ostream& out, const EntryText& text) { return out << text.view(); }

}  // namespace qk
