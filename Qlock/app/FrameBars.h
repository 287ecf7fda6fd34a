#pragma once
// The main window's bars: the tool bar (three picture sets, two button
// layouts), the search bar (dialog bar 268 with search box 1146), one kind
// bar per entry kind, and the status bar panes.

#include <QComboBox>
#include <QObject>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMainWindow;
class QToolBar;

namespace qk {
class ResourceLibrary;
}

namespace qk {
class COptions;
}

namespace qk::app {

class CCommandActions;

// The search box: its list is filled from the search history just before it
// opens, most recent first.
class CSearchBox final : public QComboBox {
    Q_OBJECT
public:
    explicit CSearchBox(const std::vector<std::string>* history, QWidget* parent = nullptr);
    void showPopup() override;

private:
    const std::vector<std::string>* m_history;
};

class CFrameBars final : public QObject {
    Q_OBJECT
public:
    CFrameBars(QMainWindow* frame, CCommandActions& actions, const ResourceLibrary& resources, COptions& options);

    // Fills the tool bar for `details` with picture set `iconSet` (1, 2 or 3).
    void BuildToolBar(bool details, uint32_t iconSet);
    // Shows the kind bar of `kind` in the place of the one shown before.
    void ShowKindBar(uint32_t kind);
    void ToggleKindBar();
    // After a restored layout: the current kind's bar takes the place and
    // the visibility of the kind bar the layout shows, the others hide.
    void AdoptRestoredKindBar();
    void ToggleSearchBar();
    bool KindBarVisible() const;
    bool SearchBarVisible() const;
    // Hides the bars that float (before the window hides).
    void HideFloatingBars();
    QToolBar* ToolBar() const { return m_toolBar; }
    CSearchBox* SearchBox() const { return m_searchBox; }
    // Check box 1151 of the search bar: fill logins with the password only.
    bool FillVariant1() const;
    void SetPaneText(uint32_t pane, const QString& text);
    void SetLockIndicators(bool caps, bool num);

signals:
    // Enter in the search box, with its text.
    void SearchRequested(const QString& text);

private:
    QToolBar* MakeKindBar(uint32_t templateId, const QString& title, const std::vector<uint32_t>& commands);
    QIcon CommandIcon(uint32_t command) const;
    // A tool-bar-only command's button: the name and tooltip of its menu command.
    void NameAfterMenuCommand(uint32_t command, QAction& action);

    QMainWindow* m_frame;
    CCommandActions& m_actions;
    const ResourceLibrary& m_resources;
    COptions& m_options;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_searchBar = nullptr;
    CSearchBox* m_searchBox = nullptr;
    QCheckBox* m_fillVariant1 = nullptr;
    std::map<uint32_t, QToolBar*> m_kindBars;  // by dialog bar template
    QToolBar* m_currentKindBar = nullptr;
    QLabel* m_storagePane = nullptr;
    std::map<uint32_t, QLabel*> m_panes;
    QLabel* m_capsPane = nullptr;
    QLabel* m_numPane = nullptr;
};

// The dialog bar template of a kind's bar: 260 for 256, 146 for 512, 263 for 1024, 261 otherwise.
uint32_t KindBarTemplate(uint32_t kind);

}  // namespace qk::app
