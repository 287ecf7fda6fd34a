#pragma once
// A user interface for runs without a user (batch tools, fuzzing, measuring):
// every password prompt is cancelled, every question answered No, and
// messages are dropped. Useful only with a key already in force.

#include "envelope/StorageUi.h"

namespace qk {

class CSilentStorageUi final : public IStorageUi {
public:
    bool PromptPassword(qk::SecureBuffer&) override { return false; }
    bool AskYesNo(uint32_t) override { return false; }
    void ShowMessage(uint32_t, MessageIcon, const std::string&) override {}
};

}  // namespace qk
