/*
 * Carries out the login handler's user interface requests on the main window, which is held by a
 * QPointer and so reads as null once destroyed.
 */
#include "app/FrameLoginUi.h"

#include <QMessageBox>
#include <QWidget>

#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::app {

void CFrameLoginUi::BringMainWindowForward() {
    if (!m_mainWindow) return;
    // Leaves the minimized state first, since raising alone would not restore the window.
    m_mainWindow->showNormal();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void CFrameLoginUi::ShowMessage(uint32_t stringId) {
    const std::string title = LoadString(ids::kAppTitle);
    QMessageBox::warning(m_mainWindow, QString::fromStdString(title.substr(0, title.find('\n'))),
                         QString::fromStdString(LoadString(stringId)));
}

// The owner handle is ignored; the chooser is always parented to the main window.
std::optional<uint32_t> CFrameLoginUi::ChooseLogin(WindowHandle, uint32_t kind, uint32_t preselected) {
    return m_chooser.Choose(m_mainWindow, kind, preselected);
}

}  // namespace qk::app
