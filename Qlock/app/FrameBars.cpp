/*
 * Builds the main window's tool bar, search bar, status panes and a set of bottom bars for the
 * entry kinds, of which one at a time is current. The buttons are the shared actions of
 * CCommandActions, so a name or icon set here shows wherever else the action is used. The
 * constructor makes the bars once; BuildToolBar fills the main one and can refill it, and
 * ShowKindBar swaps the kind bars. Toggling and restoring then work on the bar in
 * m_currentKindBar.
 */
#include "app/FrameBars.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include "app/CommandActions.h"
#include "common/resource_strings.h"
#include "database/EntryKinds.h"
#include "options/Options.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/dialog_ids.h"
#include "rsc/string_ids.h"

namespace qk::app {

namespace {

// Button layouts; 0 is a separator. The list mode window is narrow, so its
// layout keeps only the everyday commands.
const std::vector<uint32_t> kDetailsLayout = {cmd::kOpenDatabaseToolbar,
                                              cmd::kSaveToolbar,
                                              cmd::kCloseDatabaseAlways,
                                              0,
                                              cmd::kNewEntry,
                                              cmd::kEditEntry,
                                              cmd::kDelete,
                                              0,
                                              cmd::kFillLogin,
                                              cmd::kFillChosenList,
                                              0,
                                              cmd::kFind,
                                              cmd::kDetailedColumns,
                                              0,
                                              cmd::kSettings,
                                              cmd::kHideToTray};
const std::vector<uint32_t> kListLayout = {
    cmd::kOpenDatabaseToolbar, cmd::kSaveToolbar, 0, cmd::kNewEntry, cmd::kFillLogin, 0, cmd::kFind,
    cmd::kDetailedColumns,     cmd::kHideToTray};

// Commands only the tool bar has, and the menu command whose name and tooltip they take.
constexpr std::pair<uint32_t, uint32_t> kToolBarOnly[] = {{cmd::kOpenDatabaseToolbar, cmd::kOpenDatabase},
                                                          {cmd::kSaveToolbar, cmd::kSave},
                                                          {cmd::kCloseDatabaseAlways, cmd::kCloseDatabase}};

constexpr int kPaneFirstWidth = 150;
constexpr int kPaneCountsWidth = 320;
constexpr int kPaneClipboardWidth = 80;

}  // namespace

// Kinds without a bar of their own share kKindBarOther. Each value returned here needs a bar made
// in the CFrameBars constructor, because ShowKindBar relies on finding it in m_kindBars.
uint32_t KindBarTemplate(uint32_t kind) {
    switch (kind) {
    case kKindApp:
        return dlg::kKindBarApp;
    case kKindWeb:
        return dlg::kKindBarWeb;
    case kKindNote:
        return dlg::kKindBarNote;
    default:
        return dlg::kKindBarOther;
    }
}

// Keeps the pointer, not a copy, so the history must outlive the box; a null history leaves the
// drop-down list empty.
CSearchBox::CSearchBox(const std::vector<std::string>* history, QWidget* parent)
    : QComboBox(parent), m_history(history) {
    setEditable(true);
    // Return must not add the typed text to the list, which showPopup fills from the history
    // alone.
    setInsertPolicy(QComboBox::NoInsert);
    setObjectName(QStringLiteral("ctl%1").arg(ctl::kSearchBox));
    setMinimumWidth(160);
}

// Refills the list at each opening, so changes to the history show up without a signal. Clearing
// and refilling an editable box also changes its edit text, so what the user has typed is saved
// first and put back before the list opens.
void CSearchBox::showPopup() {
    const QString text = currentText();
    clear();
    if (m_history)
        for (const std::string& item : *m_history) addItem(QString::fromStdString(item));
    setEditText(text);
    QComboBox::showPopup();
}

CFrameBars::CFrameBars(QMainWindow* frame, CCommandActions& actions, const ResourceLibrary& resources,
                       COptions& options)
    : QObject(frame), m_frame(frame), m_actions(actions), m_resources(resources), m_options(options) {
    m_toolBar = new QToolBar(QStringLiteral("Tool bar"), frame);
    // QMainWindow's saveState and restoreState know a tool bar by its object name; under another
    // name a saved position no longer applies.
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    frame->addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_searchBar = new QToolBar(QStringLiteral("Search bar"), frame);
    m_searchBar->setObjectName(QStringLiteral("dlgbar%1").arg(dlg::kSearchBar));
    m_searchBar->addWidget(new QLabel(QStringLiteral(" Search: "), m_searchBar));
    m_searchBox = new CSearchBox(&options.SearchHistory, m_searchBar);
    m_searchBar->addWidget(m_searchBox);
    m_searchBar->addAction(m_actions.Action(cmd::kQuickSearch, QStringLiteral("Find")));
    m_fillVariant1 = new QCheckBox(QStringLiteral("Password only"), m_searchBar);
    m_fillVariant1->setObjectName(QStringLiteral("ctl%1").arg(ctl::kFillVariant1Box));
    m_searchBar->addWidget(m_fillVariant1);
    m_actions.Action(cmd::kQuickSearch)->setIcon(CommandIcon(cmd::kFind));
    connect(m_searchBox->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit SearchRequested(m_searchBox->currentText()); });
    frame->addToolBarBreak(Qt::TopToolBarArea);
    frame->addToolBar(Qt::TopToolBarArea, m_searchBar);

    MakeKindBar(dlg::kKindBarApp, QStringLiteral("Application logins"),
                {cmd::kFillLogin, cmd::kFillLoginVariant1, cmd::kNewEntry, cmd::kEditEntry, cmd::kEditKeySequence});
    MakeKindBar(dlg::kKindBarWeb, QStringLiteral("Web logins"),
                {cmd::kFillLogin, cmd::kFillLoginVariant1, cmd::kFillLoginVariant2, cmd::kNewEntry, cmd::kEditEntry});
    MakeKindBar(dlg::kKindBarNote, QStringLiteral("Notes"), {cmd::kFillLogin, cmd::kNewEntry, cmd::kEditEntry});
    MakeKindBar(dlg::kKindBarOther, QStringLiteral("Recently used"), {cmd::kFillLogin, cmd::kShowChosenEntry});

    QStatusBar* status = frame->statusBar();
    // The pane widths are what the panes get when the window is wide enough;
    // a narrow window (list mode) cuts their texts instead of overlapping them.
    m_storagePane = new QLabel(status);
    m_storagePane->setMaximumWidth(kPaneFirstWidth);
    m_storagePane->setMinimumWidth(1);
    status->addWidget(m_storagePane, 1);
    for (auto [pane, width] :
         {std::pair{ids::kPaneCounts, kPaneCountsWidth}, {ids::kPaneClipboard, kPaneClipboardWidth}}) {
        auto* label = new QLabel(status);
        label->setObjectName(QStringLiteral("pane%1").arg(pane));
        label->setMaximumWidth(width);
        label->setMinimumWidth(1);
        label->setFrameShape(QFrame::StyledPanel);
        status->addPermanentWidget(label);
        m_panes[pane] = label;
    }
    m_capsPane = new QLabel(QStringLiteral("CAP"), status);
    m_numPane = new QLabel(QStringLiteral("NUM"), status);
    for (QLabel* l : {m_capsPane, m_numPane}) {
        l->setFrameShape(QFrame::StyledPanel);
        status->addPermanentWidget(l);
    }
}

QIcon CFrameBars::CommandIcon(uint32_t command) const {
    const QString path = m_resources.ResourcePath(rsc::ResourceKind::kBitmap, bitmap::ForCommand(command));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

// Actions are asked for without a text, so one that no menu has named yet starts empty and takes
// its name when CCommandActions::Action is later called with one. The bar starts hidden until
// ShowKindBar picks it.
QToolBar* CFrameBars::MakeKindBar(uint32_t templateId, const QString& title, const std::vector<uint32_t>& commands) {
    auto* bar = new QToolBar(title, m_frame);
    bar->setObjectName(QStringLiteral("dlgbar%1").arg(templateId));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(new QLabel(QStringLiteral(" %1: ").arg(title), bar));
    for (uint32_t command : commands) {
        QAction* action = m_actions.Action(command);
        if (action->icon().isNull()) action->setIcon(CommandIcon(command));
        if (command == cmd::kShowChosenEntry && action->text().isEmpty()) {
            // No menu names this command.
            const QString name = QString::fromStdString(LoadString(ids::kShowChosenEntryName));
            action->setText(name);
            action->setToolTip(name);
        }
        bar->addAction(action);
    }
    m_frame->addToolBar(Qt::BottomToolBarArea, bar);
    bar->hide();
    m_kindBars[templateId] = bar;
    return bar;
}

// Does nothing for a command outside kToolBarOnly. If the menu's command has no text yet, the name
// stays empty, and the next BuildToolBar tries again because it calls here for empty texts.
void CFrameBars::NameAfterMenuCommand(uint32_t command, QAction& action) {
    for (auto [own, menu] : kToolBarOnly) {
        if (own != command) continue;
        // "&Open database...\tCtrl+O" names the button "Open database".
        QString name = m_actions.Action(menu)->text().section(QLatin1Char('\t'), 0, 0);
        name.remove(QLatin1Char('&'));
        if (name.endsWith(QStringLiteral("..."))) name.chop(3);
        action.setText(name);
        action.setToolTip(name);
    }
}

void CFrameBars::BuildToolBar(bool details, uint32_t iconSet) {
    // Takes the buttons off the bar only: the actions belong to CCommandActions and are reused
    // below.
    m_toolBar->clear();
    for (uint32_t command : details ? kDetailsLayout : kListLayout) {
        if (command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_actions.Action(command);
        action->setIcon(CommandIcon(command));
        if (action->text().isEmpty()) NameAfterMenuCommand(command, *action);
        m_toolBar->addAction(action);
    }
    // Set 1: small pictures; 2: large pictures; 3: large pictures with their names.
    const int size = iconSet == 1 ? 16 : 24;
    // Every set other than 1 gives 24 pixels and just 3 adds the names, so a value of 0 would look
    // like set 2.
    m_toolBar->setIconSize(QSize(size, size));
    m_toolBar->setToolButtonStyle(iconSet == 3 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

// Puts the bar for the kind in the place of the current one, taking over its area and whether it
// is shown. If the user has moved the application bar to the left and hidden it, the web bar goes
// left and stays hidden too. Two kinds with the same template change nothing. The first call has
// no bar to follow and shows its own at the bottom.
void CFrameBars::ShowKindBar(uint32_t kind) {
    QToolBar* next = m_kindBars[KindBarTemplate(kind)];
    if (next == m_currentKindBar) return;
    // isVisibleTo tells whether the bar would show along with the frame, so a hidden frame does
    // not count as a hidden bar. It must be read before the hide below.
    const bool visible = !m_currentKindBar || m_currentKindBar->isVisibleTo(m_frame);
    Qt::ToolBarArea area = Qt::BottomToolBarArea;
    if (m_currentKindBar) {
        area = m_frame->toolBarArea(m_currentKindBar);
        m_currentKindBar->hide();
    }
    if (m_frame->toolBarArea(next) != area) m_frame->addToolBar(area, next);
    next->setVisible(visible);
    m_currentKindBar = next;
}

// A restored window layout may show other kind bars than the current one. The last visible bar
// found lends its area to the current bar, which is then shown, and the others are hidden. With no
// visible bar the current one stays hidden; with no current bar all are hidden.
void CFrameBars::AdoptRestoredKindBar() {
    QToolBar* restored = nullptr;
    for (auto& [id, bar] : m_kindBars)
        if (bar->isVisibleTo(m_frame)) restored = bar;
    for (auto& [id, bar] : m_kindBars)
        if (bar != m_currentKindBar) bar->hide();
    if (!m_currentKindBar || !restored || restored == m_currentKindBar) return;
    const Qt::ToolBarArea area = m_frame->toolBarArea(restored);
    if (m_frame->toolBarArea(m_currentKindBar) != area) m_frame->addToolBar(area, m_currentKindBar);
    m_currentKindBar->show();
}

// A bar outside the bottom area returns there when shown: moved to the left and then hidden, it
// comes back at the bottom. Before the first ShowKindBar there is nothing to toggle.
void CFrameBars::ToggleKindBar() {
    if (!m_currentKindBar) return;
    const bool show = !m_currentKindBar->isVisibleTo(m_frame);
    if (show && m_frame->toolBarArea(m_currentKindBar) != Qt::BottomToolBarArea)
        m_frame->addToolBar(Qt::BottomToolBarArea, m_currentKindBar);
    m_currentKindBar->setVisible(show);
}

void CFrameBars::ToggleSearchBar() {
    const bool show = !m_searchBar->isVisibleTo(m_frame);
    if (show && m_frame->toolBarArea(m_searchBar) != Qt::TopToolBarArea)
        m_frame->addToolBar(Qt::TopToolBarArea, m_searchBar);
    m_searchBar->setVisible(show);
}

bool CFrameBars::KindBarVisible() const { return m_currentKindBar && m_currentKindBar->isVisibleTo(m_frame); }
bool CFrameBars::FillVariant1() const { return m_fillVariant1->isChecked(); }

bool CFrameBars::SearchBarVisible() const { return m_searchBar->isVisibleTo(m_frame); }

// A floating bar is a window of its own. Hiding it leaves m_currentKindBar unchanged, so
// ToggleKindBar can bring it back.
void CFrameBars::HideFloatingBars() {
    for (auto& [id, bar] : m_kindBars)
        if (bar->isFloating()) bar->hide();
    if (m_toolBar->isFloating()) m_toolBar->hide();
}

// Pane 0 is the storage pane; other numbers are looked up among the panes made in the constructor,
// and an unknown one is ignored.
void CFrameBars::SetPaneText(uint32_t pane, const QString& text) {
    if (pane == 0)
        m_storagePane->setText(text);
    else if (auto it = m_panes.find(pane); it != m_panes.end())
        it->second->setText(text);
}

// The labels keep their place and are only greyed, so the status bar's layout does not shift.
void CFrameBars::SetLockIndicators(bool caps, bool num) {
    m_capsPane->setEnabled(caps);
    m_numPane->setEnabled(num);
}

}  // namespace qk::app
