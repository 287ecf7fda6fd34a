#pragma once
// The one buffer type for secrets (passwords, key texts, digests): its bytes
// are overwritten with zeros before the memory is given back, on every path
// (destruction, resize, assignment, clear). It always keeps a zero byte after
// the data, so a password can be handed to C interfaces without a copy. Its
// memory is locked and kept out of core dumps (common/secure_alloc.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qk {

// Overwrites n bytes in a way the optimiser cannot drop.
void SecureWipe(void* p, size_t n);

class SecureBuffer {
public:
    SecureBuffer() = default;
    explicit SecureBuffer(size_t size);  // zero-filled
    // `size` bytes the caller overwrites at once (a file read, an inflation):
    // they are not zeroed first. The zero after them is in place.
    static SecureBuffer ForOverwrite(size_t size);
    SecureBuffer(const void* data, size_t size);
    explicit SecureBuffer(std::string_view text) : SecureBuffer(text.data(), text.size()) {}
    SecureBuffer(const SecureBuffer& other);
    SecureBuffer(SecureBuffer&& other) noexcept;
    SecureBuffer& operator=(const SecureBuffer& other);
    SecureBuffer& operator=(SecureBuffer&& other) noexcept;
    ~SecureBuffer();

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Zero-terminated view of the bytes; "" for an empty buffer.
    const char* c_str() const { return m_data ? reinterpret_cast<const char*>(m_data) : ""; }
    std::string_view view() const { return {c_str(), m_size}; }

    void assign(const void* data, size_t size);
    void append(const void* data, size_t size);
    // New bytes are zero; the old memory is wiped before it is freed.
    void resize(size_t size);
    // Wipes and frees the bytes.
    void clear();

    uint8_t& operator[](size_t i) { return m_data[i]; }
    uint8_t operator[](size_t i) const { return m_data[i]; }

    // Constant-time comparison of contents.
    bool operator==(const SecureBuffer& other) const;

private:
    void reallocate(size_t capacity);

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;  // bytes usable for data; one more is always allocated for the zero
};

}  // namespace qk
