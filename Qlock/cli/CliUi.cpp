/*
 * Answers the document's prompts, messages and dialogs without a window. CSecretSource supplies
 * the secrets, from standard input or the terminal, and CCliUi decides which of them a prompt asks
 * for. The subject, prompt purpose and file answer must be set before the document call whose
 * callbacks read them. Questions get no or cancel as their answer.
 */
#include "cli/CliUi.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cli/SecretInput.h"
#include "document/NewPasswordDialog.h"
#include "rsc/string_ids.h"

namespace qk::cli {

namespace {

constexpr int kTerminalTries = 3;

class CSilentProgress : public IProgressWindow {
public:
    void AppendLine(const std::string&) override {}
    void SetPercent(int) override {}
    void Pause(int) override {}
    void CloseAfter(int) override {}
};

}  // namespace

void CSecretSource::ReadFirstLine() {
    if (!m_fromStdin || m_firstRead) return;
    // Marked before the read, so a failed read is not tried again; m_firstOk keeps its outcome for
    // later calls.
    m_firstRead = true;
    m_firstOk = ReadSecretLine(STDIN_FILENO, m_first);
}

bool CSecretSource::Master(SecureBuffer& out, const char* prompt) {
    if (!m_fromStdin) return ReadFromTerminal(prompt, out);
    ReadFirstLine();
    // Each call replays the same kept line, so asking again cannot bring a different password.
    out = m_first;
    return m_firstOk;
}

bool CSecretSource::Next(SecureBuffer& out, const char* prompt) {
    if (!m_fromStdin) return ReadFromTerminal(prompt, out);
    ReadFirstLine();
    return ReadSecretLine(STDIN_FILENO, out);
}

bool CSecretSource::NewSecret(bool fromFirstLine, const char* prompt, SecureBuffer& secret,
                              SecureBuffer& confirmation) {
    if (m_fromStdin) {
        if (!(fromFirstLine ? Master(secret, prompt) : Next(secret, prompt))) return false;
        // Nothing is retyped on standard input, so the copy stands in for the second answer. On
        // the terminal both answers go back uncompared.
        confirmation = secret;
        return true;
    }
    return ReadFromTerminal(prompt, secret) && ReadFromTerminal("Repeat it: ", confirmation);
}

bool CCliUi::HasShown(uint32_t id) const { return std::find(m_shown.begin(), m_shown.end(), id) != m_shown.end(); }

void CCliUi::Report(uint32_t id, const std::string& text) {
    // Recorded even when the line is not written again, so HasShown stays true for it.
    m_shown.push_back(id);
    if (id == m_lastWritten) return;
    m_lastWritten = id;
    if (m_subject.empty())
        std::fprintf(stderr, "quillock-cli: error %u: %s\n", id, text.c_str());
    else
        std::fprintf(stderr, "quillock-cli: %s: error %u: %s\n", m_subject.c_str(), id, text.c_str());
}

bool CCliUi::PromptPassword(SecureBuffer& password) {
    // A repeated answer from standard input repeats its error: write it once.
    if (!m_secrets.FromStdin()) m_lastWritten = 0;
    // This answer is not kept in m_masterAnswered, which is for the database's own password.
    if (m_promptFor == PromptFor::kOldFile) return m_secrets.Next(password, "Password of the old-format file: ");
    if (!m_secrets.Master(password, "Master password: ")) return false;
    m_masterAnswered = password;
    return true;
}

bool CCliUi::AskYesNo(uint32_t id) {
    // Another program saved the file after this one read it: never save over it.
    if (id == ids::kMsgFileChangedOutside)
        Report(id, "The database file was changed by another program after it was read here; it was not saved.");
    // Converting an old-format file while opening is what import-old is for.
    return false;
}

void CCliUi::ShowMessage(uint32_t messageId, MessageIcon, const std::string& text) { Report(messageId, text); }

YesNoCancel CCliUi::AskYesNoCancel(uint32_t) { return YesNoCancel::kCancel; }

bool CCliUi::RunFileDialog(const CFileDialogRequest&, CFileDialogAnswer& answer) {
    if (m_fileAnswer.empty()) return false;
    // The path stays set, so later dialogs get it too until SetFileAnswer changes it.
    answer.path = m_fileAnswer;
    answer.openByDefault = false;
    return true;
}

bool CCliUi::RunNewPasswordDialog(CNewPasswordDialog& dialog) {
    const int tries = m_secrets.FromStdin() ? 1 : kTerminalTries;
    for (int i = 0; i < tries; ++i) {
        SecureBuffer password, confirmation;
        // Lets the same complaint be written again for each new attempt.
        m_lastWritten = 0;
        if (!m_secrets.NewSecret(m_newFromFirstLine, "New master password (empty for none): ", password, confirmation))
            return false;
        if (dialog.Accept(password, confirmation)) return true;
    }
    return false;
}

std::unique_ptr<IProgressWindow> CCliUi::OpenProgressWindow() { return std::make_unique<CSilentProgress>(); }

}  // namespace qk::cli
