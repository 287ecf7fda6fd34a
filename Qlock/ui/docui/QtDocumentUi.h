#pragma once
// The document's user interface in Qt: password prompt (168), message boxes,
// questions, the file dialogs, the new-password dialog (169), the destroy
// confirmation (211) and its progress window (208).

#include <QPointer>
#include <QWidget>

#include "document/DocumentUi.h"

namespace qk::ui {

class CQtDocumentUi final : public IDocumentUi {
public:
    // Dialogs are owned by `parent` (the main window; may be null).
    explicit CQtDocumentUi(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    bool PromptPassword(qk::SecureBuffer& password) override;
    bool AskYesNo(uint32_t messageId) override;
    void ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) override;
    YesNoCancel AskYesNoCancel(uint32_t messageId) override;
    bool RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer) override;
    bool RunNewPasswordDialog(CNewPasswordDialog& dialog) override;
    bool ConfirmDestroy() override;
    std::unique_ptr<IProgressWindow> OpenProgressWindow() override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace qk::ui
