#pragma once
// CPwdCipher: the cipher context that holds the key in force between file
// operations. For classic files the key is the MD5 digest of the master
// password (or of the default passphrase when the password is empty), kept as
// its 32-character lower-case key text in wiping memory. For hardened files it
// is the key derived from the passphrase and the file's salt; once that is in
// force the passphrase and the classic key text are wiped.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <optional>

#include "common/error_result.h"
#include "common/secure_buffer.h"
#include "envelope/HardenedKey.h"

namespace qk {

class CPwdCipher {
public:
    enum Algorithm : int { kTwofish = 1, kAes = 2 };
    // The codes of a refused Encrypt or Decrypt.
    enum Code : int {
        kDone = 0,
        kNoKey = 1,        // no key in force
        kSetupFailed = 2,  // the cipher could not be set up
        kRefused = 100,    // bad algorithm number, or the cipher refused the length
    };
    // Default of the setting "DefaultPassphrase": files saved without a master
    // password are encrypted under it, so every installation that keeps this
    // value can open them.
    static constexpr std::string_view kShippedDefaultPassphrase = "Tq7wLx2RbN4kVz9HcJ3mPf6DsY8gKe5A";

    CPwdCipher();
    ~CPwdCipher() = default;
    CPwdCipher(const CPwdCipher&) = delete;
    CPwdCipher& operator=(const CPwdCipher&) = delete;

    // Configuration hook for the setting "DefaultPassphrase"; an empty value
    // keeps the shipped one (an empty passphrase is never hashed). Does not
    // change a key already in force.
    void SetDefaultPassphrase(std::string_view passphrase);

    // Clears the context, then puts in force the key of `passphrase`, or of the
    // default passphrase when it is empty.
    void SetKey(std::string_view passphrase);
    void SetKey(const qk::SecureBuffer& passphrase) { SetKey(passphrase.view()); }
    // Wipes and frees the key text, the passphrase and the hardened key.
    void ClearKey();
    bool HasKey() const { return !m_keyText.empty() || m_hardened.has_value(); }

    // The passphrase of the last SetKey (the default one when it was empty),
    // kept until a hardened key takes its place; "" otherwise.
    std::string_view Passphrase() const { return m_passphrase.view(); }
    bool UsesDefaultPassphrase() const { return m_usesDefault; }
    // The hardened key in force, if any.
    const qk::storage::CHardenedKey* HardenedKey() const { return m_hardened ? &*m_hardened : nullptr; }
    // Puts a derived key in force in place of the passphrase and the classic key text.
    void AdoptHardenedKey(qk::storage::CHardenedKey key);
    // The key text in force ("" when none); for tests and the key-text rule.
    std::string_view KeyText() const { return m_keyText.view(); }

    // In place, CBC with a zero IV under the key in force; a refusal carries
    // its Code. AES refuses fewer than 16 bytes and leaves a trailing part
    // shorter than a block unchanged; Twofish refuses a length that is not a
    // multiple of 16.
    qk::Result<void> Encrypt(uint8_t* buffer, size_t length, int algorithm);
    qk::Result<void> Decrypt(uint8_t* buffer, size_t length, int algorithm);

private:
    qk::Result<void> Run(bool encrypt, uint8_t* buffer, size_t length, int algorithm);

    qk::SecureBuffer m_defaultPassphrase;
    qk::SecureBuffer m_keyText;
    qk::SecureBuffer m_passphrase;
    bool m_usesDefault = false;
    std::optional<qk::storage::CHardenedKey> m_hardened;
};

}  // namespace qk
