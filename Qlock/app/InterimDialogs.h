#pragma once
// Plain Qt dialogs for the document's and the key engine's questions, used
// until the main view's own dialogs are attached: message boxes, the
// password prompt, file dialogs and a simple progress window.

#include "document/DocumentUi.h"
#include "sender/SenderServices.h"

class QWidget;

namespace qk::app {

class CInterimDocumentUi final : public IDocumentUi {
public:
    explicit CInterimDocumentUi(QWidget** owner) : m_owner(owner) {}
    bool PromptPassword(SecureBuffer& password) override;
    bool AskYesNo(uint32_t messageId) override;
    void ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) override;
    YesNoCancel AskYesNoCancel(uint32_t messageId) override;
    bool RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer) override;
    bool RunNewPasswordDialog(CNewPasswordDialog& dialog) override;
    bool ConfirmDestroy() override;
    std::unique_ptr<IProgressWindow> OpenProgressWindow() override;

private:
    QWidget* Owner() const { return m_owner ? *m_owner : nullptr; }
    QWidget** m_owner;
};

class CInterimSenderUi final : public sender::ISenderUi {
public:
    sender::BoxAnswer MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                 sender::BoxStyle style) override;
    sender::LoginChoice ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselectedId) override;
};

}  // namespace qk::app
