#include "app/RecentFileMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include "options/Options.h"
#include "options/RecentFiles.h"
#include "rsc/command_ids.h"

namespace qk::app {

CRecentFileMenu::CRecentFileMenu(COptions& options, QMenu& fileMenu, Opener open)
    : m_options(options), m_menu(fileMenu), m_open(std::move(open)) {
    connect(&m_menu, &QMenu::aboutToShow, this, &CRecentFileMenu::Rebuild);
    Rebuild();
}

void CRecentFileMenu::OnAddToRecentFiles(const std::string& path) {
    const std::string list = WithRecentFile(m_options.RecentFiles, path);
    if (list == m_options.RecentFiles) return;
    m_options.RecentFiles = list;
    SaveSoon();
}

void CRecentFileMenu::SaveSoon() {
    // Written from the event loop, not inside the open that reported the file:
    // at start-up the open runs before the hot keys and the tray's login menu
    // are set up, and writing every setting there only delays them.
    if (m_savePending) return;
    m_savePending = true;
    QTimer::singleShot(0, this, [this] {
        m_savePending = false;
        m_options.SaveSettings(kSaveGeneral);
    });
}

void CRecentFileMenu::Remove(const std::string& path) {
    m_options.RecentFiles = WithoutRecentFile(m_options.RecentFiles, path);
    SaveSoon();
}

void CRecentFileMenu::Rebuild() {
    for (QAction* item : m_items) delete item;
    m_items.clear();
    // The usual place: after the file commands, before "Hide to tray".
    QAction* before = nullptr;
    for (QAction* action : m_menu.actions())
        if (action->data().toUInt() == cmd::kHideToTray) before = action;
    int number = 1;
    for (const std::string& path : RecentFileList(m_options.RecentFiles)) {
        const QString shown = QDir::toNativeSeparators(QString::fromStdString(path));
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(shown), &m_menu);
        connect(item, &QAction::triggered, this, [this, path] { m_open(path); });
        m_menu.insertAction(before, item);
        m_items.push_back(item);
    }
    if (!m_items.empty()) {
        QAction* separator = new QAction(&m_menu);
        separator->setSeparator(true);
        m_menu.insertAction(before, separator);
        m_items.push_back(separator);
    }
}

}  // namespace qk::app
