#pragma once
// A user interface driven by a script: password answers and question answers
// go in, the prompts asked and the messages shown come out.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "envelope/StorageUi.h"

namespace qk {

class CScriptedUi : public IStorageUi {
public:
    struct Shown {
        uint32_t id;
        MessageIcon icon;
        std::string text;
    };

    // Each prompt takes the next answer; std::nullopt (or an empty script) is Cancel.
    std::deque<std::optional<std::string>> passwords;
    // Each question takes the next answer; an empty script answers No.
    std::deque<bool> answers;

    int prompts = 0;
    std::vector<uint32_t> questions;
    std::vector<Shown> messages;

    bool PromptPassword(qk::SecureBuffer& password) override {
        ++prompts;
        if (passwords.empty()) return false;
        std::optional<std::string> next = passwords.front();
        passwords.pop_front();
        if (!next) return false;
        password = qk::SecureBuffer(*next);
        return true;
    }
    bool AskYesNo(uint32_t messageId) override {
        questions.push_back(messageId);
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) override {
        messages.push_back({messageId, icon, text});
    }
};

}  // namespace qk
