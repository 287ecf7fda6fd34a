#pragma once
// Owning wrappers for libgcrypt handles, so that no path leaks a context that
// holds key material (gcry_*_close wipes and frees it).

#include <gcrypt.h>

namespace qk::crypto {

class CGcryCipher {
public:
    // Opens a cipher context in secure memory; ok() tells whether it worked.
    CGcryCipher(int algorithm, int mode) {
        if (gcry_cipher_open(&m_handle, algorithm, mode, GCRY_CIPHER_SECURE) != 0) m_handle = nullptr;
    }
    ~CGcryCipher() {
        if (m_handle) gcry_cipher_close(m_handle);
    }
    CGcryCipher(const CGcryCipher&) = delete;
    CGcryCipher& operator=(const CGcryCipher&) = delete;

    bool ok() const { return m_handle != nullptr; }
    gcry_cipher_hd_t get() const { return m_handle; }

private:
    gcry_cipher_hd_t m_handle = nullptr;
};

class CGcryDigest {
public:
    explicit CGcryDigest(int algorithm) {
        if (gcry_md_open(&m_handle, algorithm, GCRY_MD_FLAG_SECURE) != 0) m_handle = nullptr;
    }
    ~CGcryDigest() {
        if (m_handle) gcry_md_close(m_handle);
    }
    CGcryDigest(const CGcryDigest&) = delete;
    CGcryDigest& operator=(const CGcryDigest&) = delete;

    bool ok() const { return m_handle != nullptr; }
    gcry_md_hd_t get() const { return m_handle; }

private:
    gcry_md_hd_t m_handle = nullptr;
};

}  // namespace qk::crypto
