#pragma once
// What loading, saving and importing need from the user interface: the
// password prompt, a yes/no question and a message box. The Qt interface
// implements it; tests script it.

#include <cstdint>
#include <string>

#include "common/secure_buffer.h"

namespace qk {

enum class MessageIcon { kStop, kExclamation, kWarning, kQuestion, kInformation };

class IStorageUi {
public:
    virtual ~IStorageUi() = default;
    // The password prompt (dialog 168: one masked edit). False on Cancel;
    // otherwise `password` holds the text entered (possibly empty).
    virtual bool PromptPassword(qk::SecureBuffer& password) = 0;
    // A question box with Yes and No for message `messageId`; true for Yes.
    virtual bool AskYesNo(uint32_t messageId) = 0;
    // A message box for message `messageId`; `text` is its text, already
    // formatted when the message takes arguments.
    virtual void ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) = 0;
};

}  // namespace qk
