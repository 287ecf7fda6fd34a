/*
 * Owns one block of capacity + 1 bytes from SecureAllocate and keeps every byte between the data
 * and the end of the block zero. Growth in resize and append goes through reallocate, which copies
 * the data and then wipes and releases the old block. Moves hand over the pointer and leave the
 * source empty.
 */
#include "common/secure_buffer.h"

#include "common/secure_alloc.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string.h>
#include <utility>

namespace qk {

void SecureWipe(void* p, size_t n) {
    if (p && n) explicit_bzero(p, n);
}

SecureBuffer::SecureBuffer(size_t size) { resize(size); }

SecureBuffer::SecureBuffer(const void* data, size_t size) { assign(data, size); }

SecureBuffer::SecureBuffer(const SecureBuffer& other) { assign(other.m_data, other.m_size); }

SecureBuffer::SecureBuffer(SecureBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

SecureBuffer& SecureBuffer::operator=(const SecureBuffer& other) {
    if (this != &other) assign(other.m_data, other.m_size);
    return *this;
}

SecureBuffer& SecureBuffer::operator=(SecureBuffer&& other) noexcept {
    if (this != &other) {
        clear();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

SecureBuffer::~SecureBuffer() { clear(); }

SecureBuffer SecureBuffer::ForOverwrite(size_t size) {
    SecureBuffer buffer;
    buffer.m_data = static_cast<uint8_t*>(SecureAllocate(size + 1));
    // Capacity equals size here, so this closing zero is the only byte past the data.
    buffer.m_data[size] = 0;
    buffer.m_size = size;
    buffer.m_capacity = size;
    return buffer;
}

void SecureBuffer::reallocate(size_t capacity) {
    auto* fresh = static_cast<uint8_t*>(SecureAllocate(capacity + 1));
    const size_t kept = m_data ? std::min(m_size, capacity) : 0;
    if (kept) std::memcpy(fresh, m_data, kept);
    // Only what is not copied is zeroed: resize within the capacity relies on
    // every byte past the data being zero.
    std::memset(fresh + kept, 0, capacity + 1 - kept);
    if (m_data) {
        // Both calls take capacity + 1, the size that was allocated: the pool picks the free list
        // by it.
        SecureWipe(m_data, m_capacity + 1);
        SecureRelease(m_data, m_capacity + 1);
    }
    m_data = fresh;
    m_capacity = capacity;
}

void SecureBuffer::assign(const void* data, size_t size) {
    // The bytes are already in place, so only the length and the zeros after it change.
    if (data && data == m_data) {
        resize(size);
        return;
    }
    if (size > m_capacity) {
        // A text from elsewhere (it cannot lie in a smaller buffer): one
        // block of exactly its size, written once.
        auto* fresh = static_cast<uint8_t*>(SecureAllocate(size + 1));
        std::memcpy(fresh, data, size);
        fresh[size] = 0;
        // The old block goes only after the new one is filled: if SecureAllocate throws, the old
        // contents are still there.
        clear();
        m_data = fresh;
        m_size = size;
        m_capacity = size;
        return;
    }
    if (m_data) {
        if (size) std::memmove(m_data, data, size);  // data may lie inside this buffer
        // Clears the rest of the old text up to the end of the block: with capacity 20 and size 5,
        // 16 bytes from offset 5.
        SecureWipe(m_data + size, m_capacity + 1 - size);
    }
    m_size = size;
}

void SecureBuffer::append(const void* data, size_t size) {
    if (!size) return;
    size_t old = m_size;
    if (old + size > m_capacity) {
        // Bytes of this buffer appended to itself move with it.
        const auto* bytes = static_cast<const uint8_t*>(data);
        const bool own = m_data && bytes >= m_data && bytes < m_data + m_size;
        const size_t offset = own ? static_cast<size_t>(bytes - m_data) : 0;
        // Twice the needed length, so that repeated appends seldom reallocate: 6 bytes added to a
        // full buffer of 10 give a capacity of 32. The old block is gone afterwards, so a source
        // inside it is found again by its offset.
        reallocate((old + size) * 2);
        if (own) data = m_data + offset;
    }
    std::memmove(m_data + old, data, size);
    m_size = old + size;
    m_data[m_size] = 0;
}

void SecureBuffer::resize(size_t size) {
    if (size > m_capacity) reallocate(size);
    if (m_data) {
        if (size < m_size) SecureWipe(m_data + size, m_size - size);
        m_data[size] = 0;
    }
    m_size = size;
}

void SecureBuffer::clear() {
    if (m_data) {
        SecureWipe(m_data, m_capacity + 1);
        SecureRelease(m_data, m_capacity + 1);
    }
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

bool SecureBuffer::operator==(const SecureBuffer& other) const {
    if (m_size != other.m_size) return false;
    // Differences are gathered without an early exit, so the time does not tell where the first
    // one lies.
    uint8_t diff = 0;
    for (size_t i = 0; i < m_size; ++i) diff |= m_data[i] ^ other.m_data[i];
    return diff == 0;
}

}  // namespace qk
