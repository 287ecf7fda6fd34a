/*
 * Each call on the interface logs a tag in `events` first and then takes its answer from a queue
 * or a plain field, so a test can compare the whole order of calls afterwards. Password prompts,
 * yes/no questions and messages are passed on to `base`; save questions, file dialogs and
 * new-password dialogs use the queues here, and an empty queue cancels instead of blocking. Queues
 * are used up from the front, so answers must be pushed in the order the code under test will ask.
 * The progress window writes back into this object, which must therefore outlive it.
 */
#pragma once
// The document's user interface driven by a script: answers go in; the
// prompts, questions, dialogs and messages come out, in order, in `events`.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentUi.h"
#include "document/NewPasswordDialog.h"
#include "scripted_ui.h"

namespace qk {

class CScriptedDocUi : public IDocumentUi {
public:
    // One try at the new-password dialog's OK button.
    struct NewPasswordTry {
        bool keepCurrent = false;
        std::string password;
        std::string confirmation;
    };
    struct ProgressStep {
        std::string line;
        // Stays -1 until SetPercent is called for this line.
        int percent;
    };

    CScriptedUi base;                                            // password prompts, yes/no questions, messages
    std::deque<YesNoCancel> saveAnswers;                         // empty: Cancel
    std::deque<std::optional<CFileDialogAnswer>> fileAnswers;    // nullopt or empty: Cancel
    std::deque<std::optional<NewPasswordTry>> newPasswordTries;  // nullopt or empty: Cancel
    bool destroyConfirmed = true;

    std::vector<std::string> events;  // "prompt", "message 1276 !", "save? 1280", "file", "new-password", ...
    std::vector<CFileDialogRequest> fileRequests;
    std::vector<bool> keepBoxStates;  // KeepBoxEnabled of each new-password dialog
    std::vector<ProgressStep> progress;
    std::vector<int> pauses;
    // Stays -1 as long as no progress window was told to close after a delay.
    int closeAfterMs = -1;

    std::vector<uint32_t> MessageIds() const {
        std::vector<uint32_t> ids;
        for (const auto& m : base.messages) ids.push_back(m.id);
        return ids;
    }

    bool PromptPassword(qk::SecureBuffer& password) override {
        events.push_back("prompt");
        return base.PromptPassword(password);
    }
    bool AskYesNo(uint32_t messageId) override {
        events.push_back("yes/no " + std::to_string(messageId));
        return base.AskYesNo(messageId);
    }
    void ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) override {
        events.push_back("message " + std::to_string(messageId) + (icon == MessageIcon::kStop ? " stop" : " !"));
        base.ShowMessage(messageId, icon, text);
    }
    YesNoCancel AskYesNoCancel(uint32_t messageId) override {
        events.push_back("save? " + std::to_string(messageId));
        if (saveAnswers.empty()) return YesNoCancel::kCancel;
        const YesNoCancel answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    bool RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer) override {
        events.push_back("file");
        fileRequests.push_back(request);
        if (fileAnswers.empty()) return false;
        // Taken off the queue before the null check, so a nullopt uses up exactly one dialog:
        // {nullopt, answer} cancels the first and answers the second. On a cancel the caller's
        // `answer` is left untouched.
        std::optional<CFileDialogAnswer> next = fileAnswers.front();
        fileAnswers.pop_front();
        if (!next) return false;
        answer = *next;
        return true;
    }
    // Each try presses OK; a refused try leaves the dialog open for the next.
    bool RunNewPasswordDialog(CNewPasswordDialog& dialog) override {
        events.push_back("new-password");
        keepBoxStates.push_back(dialog.KeepBoxEnabled());
        // One dialog can use up several tries: with {bad, good} both are taken within a single
        // call, while {bad} alone is refused and then counts as a cancel.
        while (!newPasswordTries.empty()) {
            std::optional<NewPasswordTry> next = newPasswordTries.front();
            newPasswordTries.pop_front();
            if (!next) return false;
            dialog.SetKeepCurrent(next->keepCurrent);
            if (dialog.Accept(qk::SecureBuffer(next->password), qk::SecureBuffer(next->confirmation))) return true;
        }
        return false;
    }
    bool ConfirmDestroy() override {
        events.push_back("destroy?");
        return destroyConfirmed;
    }

    class CRecordingProgress : public IProgressWindow {
    public:
        explicit CRecordingProgress(CScriptedDocUi& ui) : m_ui(ui) {}
        void AppendLine(const std::string& text) override { m_ui.progress.push_back({text, -1}); }
        // Sets the percentage of the newest line, so AppendLine must come first: back() needs a
        // non-empty vector.
        void SetPercent(int percent) override { m_ui.progress.back().percent = percent; }
        void Pause(int milliseconds) override { m_ui.pauses.push_back(milliseconds); }
        void CloseAfter(int milliseconds) override { m_ui.closeAfterMs = milliseconds; }

    private:
        CScriptedDocUi& m_ui;
    };
    std::unique_ptr<IProgressWindow> OpenProgressWindow() override {
        events.push_back("progress");
        return std::make_unique<CRecordingProgress>(*this);
    }
};

}  // namespace qk
