#pragma once
// The login handler's messages and dialogs, owned by the main window.

#include <QPointer>
#include <functional>

#include "app/LoginServices.h"

class QWidget;

namespace qk::app {

class CFrameLoginUi final : public ILoginUi {
public:
    // The login tree dialog (template 171): logins of `kind` with `preselected`
    // chosen; nullopt when cancelled.
    using ChooseLoginFn = std::function<std::optional<uint32_t>(WindowHandle owner, uint32_t kind, uint32_t preselected)>;

    explicit CFrameLoginUi(QWidget* mainWindow) : m_mainWindow(mainWindow) {}
    void SetLoginChooser(ChooseLoginFn chooser) { m_chooser = std::move(chooser); }

    void BringMainWindowForward() override;
    void ShowMessage(uint32_t stringId) override;
    std::optional<uint32_t> ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselected) override;

private:
    QPointer<QWidget> m_mainWindow;
    ChooseLoginFn m_chooser;
};

}  // namespace qk::app
