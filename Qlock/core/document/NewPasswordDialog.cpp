#include "document/NewPasswordDialog.h"

#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

// Texts are UTF-8: the limits count characters as the user sees them, not bytes.
size_t CharacterCount(const qk::SecureBuffer& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void CNewPasswordDialog::SetKeepCurrent(bool on) {
    if (!m_keepBoxEnabled) return;
    m_keepCurrent = on;
    if (on) m_newPassword.clear();
}

uint32_t CNewPasswordDialog::CheckPassword(const qk::SecureBuffer& newPassword, const qk::SecureBuffer& confirmation) {
    const size_t length = CharacterCount(newPassword);
    if (length > 0 && length < kMinLength) return qk::ids::kMsgPasswordTooShort;
    if (length > kMaxLength) return qk::ids::kMsgPasswordTooLong;
    if (!(newPassword == confirmation)) return qk::ids::kMsgPasswordsDiffer;
    return 0;
}

bool CNewPasswordDialog::Accept(const qk::SecureBuffer& newPassword, const qk::SecureBuffer& confirmation) {
    if (m_keepCurrent) return true;
    if (const uint32_t message = CheckPassword(newPassword, confirmation)) {
        m_ui.ShowMessage(message, MessageIcon::kStop, qk::LoadString(message));
        return false;
    }
    m_newPassword = newPassword;
    return true;
}

}  // namespace qk
