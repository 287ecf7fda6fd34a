#include "envelope/PwdCipher.h"

#include <string>

#include "crypto/CbcCipher.h"
#include "crypto/KeyText.h"
#include "crypto/Md5.h"

namespace qk {

using qk::crypto::CipherDirection;

namespace {
// The IV is always sixteen zero bytes, as a key text.
const std::string kZeroIvText(qk::crypto::kCipherKeyTextLength, '0');
}  // namespace

CPwdCipher::CPwdCipher() : m_defaultPassphrase(kShippedDefaultPassphrase) {}

void CPwdCipher::SetDefaultPassphrase(std::string_view passphrase) {
    m_defaultPassphrase.assign(passphrase.empty() ? kShippedDefaultPassphrase.data() : passphrase.data(),
                               passphrase.empty() ? kShippedDefaultPassphrase.size() : passphrase.size());
}

void CPwdCipher::SetKey(std::string_view passphrase) {
    ClearKey();
    m_usesDefault = passphrase.empty();
    const std::string_view text = m_usesDefault ? m_defaultPassphrase.view() : passphrase;
    const qk::SecureBuffer digest = qk::crypto::Md5Digest(text.data(), text.size());
    m_keyText = qk::crypto::MakeKeyText(digest);
    m_passphrase.assign(text.data(), text.size());
}

void CPwdCipher::ClearKey() {
    m_keyText.clear();
    m_passphrase.clear();
    m_usesDefault = false;
    m_hardened.reset();
}

void CPwdCipher::AdoptHardenedKey(qk::storage::CHardenedKey key) {
    const bool usesDefault = key.defaultPassphrase;
    ClearKey();
    m_usesDefault = usesDefault;
    m_hardened.emplace(std::move(key));
}

Result<void> CPwdCipher::Encrypt(uint8_t* buffer, size_t length, int algorithm) {
    return Run(true, buffer, length, algorithm);
}

Result<void> CPwdCipher::Decrypt(uint8_t* buffer, size_t length, int algorithm) {
    return Run(false, buffer, length, algorithm);
}

Result<void> CPwdCipher::Run(bool encrypt, uint8_t* buffer, size_t length, int algorithm) {
    if (!HasKey()) return Error(kNoKey);
    if (algorithm != kTwofish && algorithm != kAes) return Error(kRefused);
    if (algorithm == kAes && length < qk::crypto::kCipherBlockSize) return Error(kRefused);

    // In place: only whole blocks are written, and every set-up failure is
    // found before the first byte is, so a refused call leaves the buffer as
    // it was (and no second copy of a file's contents is made).
    const auto direction = encrypt ? CipherDirection::kEncrypt : CipherDirection::kDecrypt;
    const int64_t bits = algorithm == kAes
                             ? qk::crypto::AesCbc(direction, m_keyText.view(), kZeroIvText, buffer, length, buffer)
                             : qk::crypto::TwofishCbc(direction, m_keyText.view(), kZeroIvText, buffer, length, buffer);
    if (bits == qk::crypto::kCipherBadInputLength) return Error(kRefused);
    if (bits < 0) return Error(kSetupFailed);
    return {};
}

}  // namespace qk
