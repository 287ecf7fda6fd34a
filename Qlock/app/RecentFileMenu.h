#pragma once
// The recent-file list in the File menu: every file the document opens or
// saves goes to the top of the options' list (saved at once), and the menu
// shows the four above "Hide to tray" each time it opens. A chosen entry is
// handed to the opener.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "document/DocumentObserver.h"

class QAction;
class QMenu;

namespace qk {
class COptions;
}

namespace qk::app {

class CRecentFileMenu final : public QObject, public IDocumentObserver {
    Q_OBJECT
public:
    using Opener = std::function<void(const std::string& path)>;
    CRecentFileMenu(COptions& options, QMenu& fileMenu, Opener open);

    void OnUpdateAllViews() override {}
    void OnAddToRecentFiles(const std::string& path) override;
    void Remove(const std::string& path);

private:
    void Rebuild();
    void SaveSoon();

    COptions& m_options;
    QMenu& m_menu;
    Opener m_open;
    bool m_savePending = false;
    std::vector<QAction*> m_items;
};

}  // namespace qk::app
