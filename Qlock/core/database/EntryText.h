#pragma once
// EntryText: a text field of a database entry. It either points into the
// entry's arena (texts read from a file: the entry keeps the arena alive) or
// owns a block of exactly its size that is wiped before it is freed (texts set
// later). It reads like a std::string: zero-terminated, counted (zero bytes
// inside are kept), comparable with strings and convertible to them. A copy
// always owns its bytes, so it never depends on an arena.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qk {

class EntryText {
public:
    EntryText() = default;
    explicit EntryText(std::string_view text) { Assign(text); }
    EntryText(const EntryText& other) { Assign(other.view()); }
    EntryText(EntryText&& other) noexcept;
    EntryText& operator=(const EntryText& other);
    EntryText& operator=(EntryText&& other) noexcept;
    EntryText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    ~EntryText() { Release(); }

    // Copies the text into a block of its own (the text may be this one's).
    void Assign(std::string_view text);
    // Refers to bytes that outlive this text and are followed by a zero (an
    // arena's copy): nothing is copied.
    void Refer(std::string_view zeroTerminated);
    void clear() { Release(); }

    const char* c_str() const { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t length() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view view() const { return {m_data, m_size}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }
    const char* begin() const { return m_data; }
    const char* end() const { return m_data + m_size; }
    char operator[](size_t i) const { return m_data[i]; }
    size_t find(std::string_view what, size_t from = 0) const { return view().find(what, from); }
    size_t find(char c, size_t from = 0) const { return view().find(c, from); }
    std::string substr(size_t from, size_t n = std::string::npos) const { return std::string(view().substr(from, n)); }
    // Whether the bytes are this text's own (not an arena's).
    bool OwnsBytes() const { return m_owned; }

    friend bool operator==(const EntryText& a, const EntryText& b) { return a.view() == b.view(); }
    friend bool operator==(const EntryText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const EntryText& a, const std::string& b) { return a.view() == std::string_view(b); }
    friend bool operator==(const EntryText& a, const char* b) { return a.view() == std::string_view(b); }
    friend auto operator<=>(const EntryText& a, const EntryText& b) { return a.view() <=> b.view(); }
    friend auto operator<=>(const EntryText& a, std::string_view b) { return a.view() <=> b; }
    friend std::string operator+(const EntryText& a, std::string_view b) { return std::string(a.view()).append(b); }
    friend std::string operator+(std::string a, const EntryText& b) { return a.append(b.view()); }
    friend std::string operator+(const char* a, const EntryText& b) { return std::string(a).append(b.view()); }
    friend std::ostream& operator<<(std::ostream& out, const EntryText& text);

private:
    void Release();

    const char* m_data = "";
    uint32_t m_size = 0;
    bool m_owned = false;
};

}  // namespace qk
