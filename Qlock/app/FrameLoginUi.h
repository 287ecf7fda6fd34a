#pragma once
// The login handler's messages and dialogs, owned by the main window.

#include <QPointer>
#include <functional>

#include "app/LoginServices.h"
#include "app/LoginTreeChooser.h"

class QWidget;

namespace qk::app {

class CFrameLoginUi final : public ILoginUi {
public:
    CFrameLoginUi(QWidget* mainWindow, const CLoginTreeChooser& chooser)
        : m_mainWindow(mainWindow), m_chooser(chooser) {}

    void BringMainWindowForward() override;
    void ShowMessage(uint32_t stringId) override;
    std::optional<uint32_t> ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselected) override;

private:
    QPointer<QWidget> m_mainWindow;
    const CLoginTreeChooser& m_chooser;
};

}  // namespace qk::app
