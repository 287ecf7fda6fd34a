#pragma once
// The logic of the new-password dialog (dialog 169: check box 1007 "keep the
// current password", masked edits 1062 new password and 1063 confirmation),
// so that the Qt dialog stays a thin shell and the rules can be tested.
//
// An empty new password is accepted: the database is then protected only by
// the default passphrase.

#include <cstdint>

#include "common/secure_buffer.h"
#include "envelope/StorageUi.h"

namespace qk {

class CNewPasswordDialog {
public:
    static constexpr size_t kMinLength = 4;   // 1..3 characters: message 1340
    static constexpr size_t kMaxLength = 32;  // more: message 1341

    // `keepBoxEnabled`: the keep-the-current-password box can be checked
    // (only while a key is in force); it starts unchecked.
    CNewPasswordDialog(IStorageUi& ui, bool keepBoxEnabled) : m_ui(ui), m_keepBoxEnabled(keepBoxEnabled) {}

    bool KeepBoxEnabled() const { return m_keepBoxEnabled; }
    bool KeepCurrent() const { return m_keepCurrent; }
    // Checking the box disables and empties both edits; refused while the box is disabled.
    void SetKeepCurrent(bool on);
    bool EditsEnabled() const { return !m_keepCurrent; }

    // The OK button. True: the dialog closes. False: message 1340, 1341 or
    // 1342 was shown (stop icon) and the dialog stays open.
    bool Accept(const qk::SecureBuffer& newPassword, const qk::SecureBuffer& confirmation);

    // After Accept answered true and the box is clear: the password to put in force.
    const qk::SecureBuffer& NewPassword() const { return m_newPassword; }

    // 0 when the pair is acceptable, else the message number (1340, 1341, 1342).
    static uint32_t CheckPassword(const qk::SecureBuffer& newPassword, const qk::SecureBuffer& confirmation);

private:
    IStorageUi& m_ui;
    bool m_keepBoxEnabled;
    bool m_keepCurrent = false;
    qk::SecureBuffer m_newPassword;
};

}  // namespace qk
