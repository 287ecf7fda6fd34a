#pragma once
// The document's user interface on a terminal: password prompts without echo
// (or lines of standard input with --password-stdin), messages on standard
// error, and the file "dialogs" answered by the command line.

#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_buffer.h"
#include "document/DocumentUi.h"

namespace qk::cli {

// Where secrets come from. With standard input, line 1 is always the master
// password (empty for none) and later lines are the further secrets the
// command needs, in order; on the terminal each secret is prompted for.
class CSecretSource {
public:
    explicit CSecretSource(bool fromStdin) : m_fromStdin(fromStdin) {}
    bool FromStdin() const { return m_fromStdin; }
    // Reads line 1 now (standard input only), so that the order of the lines
    // does not depend on whether a prompt is needed.
    void ReadFirstLine();
    // The master password: line 1, or a prompt each time.
    bool Master(SecureBuffer& out, const char* prompt);
    // The next secret: the next line, or a prompt.
    bool Next(SecureBuffer& out, const char* prompt);
    // A new secret typed twice on the terminal (read once from standard
    // input); false on end of input. `confirmation` is the second answer.
    bool NewSecret(bool fromFirstLine, const char* prompt, SecureBuffer& secret, SecureBuffer& confirmation);

private:
    bool m_fromStdin;
    bool m_firstRead = false;
    bool m_firstOk = false;
    SecureBuffer m_first;
};

class CCliUi : public IDocumentUi {
public:
    enum class PromptFor { kMaster, kOldFile };

    explicit CCliUi(CSecretSource& secrets) : m_secrets(secrets) {}

    // What the password prompt is for while the next document call runs.
    void SetPromptFor(PromptFor what) { m_promptFor = what; }
    // The new-password dialog reads line 1 (create, import into a new file)
    // or the next line (passwd) from standard input.
    void SetNewPasswordFromFirstLine(bool first) { m_newFromFirstLine = first; }
    // The answer of the next file dialog; empty = Cancel.
    void SetFileAnswer(std::string path) { m_fileAnswer = std::move(path); }
    // The file named in messages.
    void SetSubject(std::string path) { m_subject = std::move(path); }
    // The master password answered last ("" when none was asked for, i.e.
    // the default passphrase opened the file).
    const SecureBuffer& MasterAnswered() const { return m_masterAnswered; }
    void ForgetMasterAnswer() { m_masterAnswered.clear(); }
    // Whether message `id` has been shown.
    bool HasShown(uint32_t id) const;
    bool AnyShown() const { return !m_shown.empty(); }
    // Writes message `id` with its resource text.
    void Report(uint32_t id, const std::string& text);

    bool PromptPassword(SecureBuffer& password) override;
    bool AskYesNo(uint32_t messageId) override;
    void ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) override;
    YesNoCancel AskYesNoCancel(uint32_t messageId) override;
    bool RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer) override;
    bool RunNewPasswordDialog(CNewPasswordDialog& dialog) override;
    bool ConfirmDestroy() override { return false; }
    std::unique_ptr<IProgressWindow> OpenProgressWindow() override;

private:
    CSecretSource& m_secrets;
    PromptFor m_promptFor = PromptFor::kMaster;
    bool m_newFromFirstLine = true;
    std::string m_fileAnswer;
    std::string m_subject;
    SecureBuffer m_masterAnswered;
    std::vector<uint32_t> m_shown;
    // The same message twice in a row without a prompt between them is written once.
    uint32_t m_lastWritten = 0;
};

}  // namespace qk::cli
