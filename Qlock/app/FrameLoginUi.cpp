#include "app/FrameLoginUi.h"

#include <QMessageBox>
#include <QWidget>

#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::app {

void CFrameLoginUi::BringMainWindowForward()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->showNormal();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void CFrameLoginUi::ShowMessage(uint32_t stringId)
{
    const std::string title = LoadString(ids::kAppTitle);
    QMessageBox::warning(m_mainWindow, QString::fromStdString(title.substr(0, title.find('\n'))),
                         QString::fromStdString(LoadString(stringId)));
}

std::optional<uint32_t> CFrameLoginUi::ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselected)
{
    // Until the main view's login tree dialog is attached, the login asked
    // for is taken as chosen.
    if (!m_chooser)
        return preselected;
    return m_chooser(owner, kind, preselected);
}

}  // namespace qk::app
