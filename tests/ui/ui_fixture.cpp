/*
 * Answers modal dialogs from a queue: OnWindow appends a handler and starts a timer, and each tick
 * looks for the visible top-level widget that the oldest handler not yet run is waiting for. Tests
 * must therefore queue answers before the command that opens the dialogs, in the order these
 * appear, since a handler whose window never comes blocks those behind it. The queue is shared by
 * all tests, so the fixtures clear it in SetUp and check in TearDown that it was used up.
 * ViewAloneTest builds its own document, window and view, ViewTest borrows the program's, and the
 * ViewDriver helpers reach either through Db() and View().
 */
#include "ui_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/resource_strings.h"
#include "rsc/string_table.h"

namespace qk::test {
namespace {

struct Handler {
    QString name;
    std::function<void(QWidget*)> act;
    bool ran = false;
};
std::vector<Handler>& Handlers() {
    static std::vector<Handler> handlers;
    return handlers;
}

// Deals with at most one handler per tick: it skips those that ran, then returns whether or not
// the next one's window was found.
void Poll() {
    for (Handler& h : Handlers()) {
        if (h.ran) continue;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == h.name) {
                // Set before the delayed call, or the next tick, 20 ms later, would start the same
                // handler again within the 50 ms delay. So AllHandlersRan can be true slightly
                // before the action has finished.
                h.ran = true;
                // Let the dialog finish showing before it is driven.
                QPointer<QWidget> target(w);
                // A copy, because the queue may grow or be cleared before the delay is over, which
                // would leave h dangling.
                auto act = h.act;
                QTimer::singleShot(50, w, [target, act] {
                    if (target) act(target);
                });
                return;
            }
        }
        return;  // handlers run in the order they were given
    }
}

// Created on first use, when the application object exists, and kept for the whole run. Its ticks
// also arrive inside the event loop of a modal dialog, which is how Poll gets to run while a test
// is blocked in a command.
QTimer& PollTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, &Poll);
        return t;
    }();
    return *timer;
}

}  // namespace

void OnWindow(const QString& name, std::function<void(QWidget*)> act) {
    Handlers().push_back({name, std::move(act)});
    PollTimer().start();
}

void AnswerMessage(uint32_t messageId, int button) {
    OnWindow(QStringLiteral("message%1").arg(messageId), [button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::StandardButton(button))->click();
    });
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. The wait can overrun the timeout by about one 20 ms step.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

bool AllHandlersRan() {
    for (const Handler& h : Handlers())
        if (!h.ran) return false;
    return true;
}

void ClearHandlers() { Handlers().clear(); }

std::unique_ptr<ResourceLibrary> LoadBuiltResources() {
    auto loaded =
        ResourceLibrary::Load(qEnvironmentVariable("QK_BIN_DIR").toStdString() + "/" + kResourceLibraryFileName);
    EXPECT_NE(loaded.library, nullptr) << loaded.error;
    return std::move(loaded.library);
}

void ViewAloneTest::SetUpTestSuite() { qk::SetResourceStrings(&qk::rsc::LinkedStrings()); }

void ViewAloneTest::SetUp() {
    ClearHandlers();
    m_doc = std::make_unique<CQlkDoc>(m_lock, m_cipher, m_options, m_docUi);
    m_window = std::make_unique<QMainWindow>();
    m_docUi.SetParent(m_window.get());
    RebuildView();
    m_window->resize(760, 420);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

// The old view must leave the document's observers before it is deleted, or the document would
// keep a dangling pointer.
void ViewAloneTest::RebuildView() {
    if (m_view) {
        m_doc->RemoveObserver(m_view);
        delete m_view;
    }
    // The part pointers are dereferenced here, so a test that points one elsewhere sees the effect
    // only after the next RebuildView.
    const ui::ViewContext context(m_lock, *m_doc, m_options, *m_viewSink, *m_viewWindows, m_host, m_viewResources);
    m_view = new ui::CQlkView(context, m_window.get());
    m_doc->AddObserver(m_view);
    // The window takes ownership of the view; m_view is only a borrowed pointer.
    m_window->setCentralWidget(m_view);
}

void ViewAloneTest::TearDown() {
    EXPECT_TRUE(AllHandlersRan()) << "a dialog the test expected never appeared";
    ClearHandlers();
    // m_view is still null when LibraryViewTest::SetUp stopped early. The window then goes before
    // the document, because it deletes the view, which was built over that document.
    if (m_view) m_doc->RemoveObserver(m_view);
    m_window.reset();
    m_doc.reset();
}

// The references and pointers are taken from m_program, so it has to stay declared before them in
// the class.
ViewTest::ViewTest()
    : m_program(m_desktop.Build()),
      m_db(m_program->Database()),
      m_lock(m_program->Lock()),
      m_cipher(m_program->Cipher()),
      m_options(m_program->Options()),
      m_doc(&m_program->Document()),
      m_view(&m_program->View()),
      m_window(&m_program->Frame()) {}

ViewTest::~ViewTest() = default;

void ViewTest::SetUp() {
    ClearHandlers();
    m_program->Start(0);
    m_window->resize(760, 420);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
}

void ViewTest::TearDown() {
    EXPECT_TRUE(AllHandlersRan()) << "a dialog the test expected never appeared";
    ClearHandlers();
}

// The library must be in m_viewResources before the base SetUp builds the view; TearDown releases
// it only after the view is gone.
void LibraryViewTest::SetUp() {
    m_resources = LoadBuiltResources();
    ASSERT_NE(m_resources, nullptr);
    m_viewResources = m_resources.get();
    ViewAloneTest::SetUp();
}

void LibraryViewTest::TearDown() {
    ViewAloneTest::TearDown();
    m_resources.reset();
}

uint32_t ViewDriver::AddFolder(uint32_t kind, const std::string& name, bool expanded) {
    CPwdFolder* folder = Db().CreateFolder(kind, name, true);
    if (expanded) folder->SetFlags(uint16_t(folder->Flags() | qk::kFolderExpanded));
    return folder->Id();
}

// A folderId of 0 means the root folder of the kind, whose id RootFolder writes back into
// folderId. The raw pointer is taken first because the database then owns the entry.
uint32_t ViewDriver::AddEntry(uint32_t kind, uint32_t folderId, const std::string& name) {
    auto entry = CreatePwdEntry(kind);
    entry->SetName(name);
    CPwdItem* raw = entry.get();
    if (!folderId) Db().RootFolder(kind, &folderId);
    EXPECT_TRUE(Db().AddEntry(folderId, std::move(entry)));
    return raw->Id();
}

CPwdItem* ViewDriver::Entry(uint32_t id) { return Db().FindEntry(id); }

CPwdFolder* ViewDriver::Folder(uint32_t kind, uint32_t id) {
    uint32_t mask = kind;
    return Db().FindFolder(id, mask);
}

std::vector<std::string> ViewDriver::EntryNames(uint32_t kind, uint32_t folderId) {
    std::vector<std::string> names;
    CPwdFolder* folder = folderId ? Folder(kind, folderId) : Db().RootFolder(kind);
    for (const auto& e : folder->Entries()) names.push_back(e->Name());
    return names;
}

// The refresh brings in entries the test put directly into the database. The short wait lets the
// layout settle before row positions are used.
ui::CTreeList& ViewDriver::ShowTab(uint32_t kind) {
    View().SelectTab(View().FindTab(kind));
    View().Refresh(qk::kKindMaskAll);
    ui::CTreeList* list = View().ListOfKind(kind);
    QTest::qWait(50);
    return *list;
}

QPoint ViewDriver::RowCenter(ui::CTreeList& list, uint32_t id, int column) {
    ui::ListRow* row = list.FindRow(id);
    EXPECT_NE(row, nullptr);
    QRect rect = list.visualRect(list.Model().IndexOf(row, column));
    // The name's text, right of the icon.
    return column == 0 ? QPoint(rect.left() + 40, rect.center().y()) : rect.center();
}

void ViewDriver::ClickRow(ui::CTreeList& list, uint32_t id, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, RowCenter(list, id));
}

// A toId of 0 drops on the area 5 pixels above the bottom of the list. The pointer travels in five
// equal steps: for a drag 50 pixels down, the moves are at 10, 20, 30, 40 and 50.
void ViewDriver::DragRow(ui::CTreeList& list, uint32_t fromId, uint32_t toId) {
    QPoint from = RowCenter(list, fromId);
    QPoint to = toId ? RowCenter(list, toId) : QPoint(40, list.viewport()->height() - 5);
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 5; ++i) QTest::mouseMove(list.viewport(), from + (to - from) * i / 5, 10);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, to);
}

bool ViewDriver::Enabled(uint32_t command) {
    auto state = View().CommandTable().State(command);
    return state && state->enabled;
}

// Checks only that the command exists, not that it is enabled; tests ask Enabled for that. A
// failed ASSERT leaves this helper, not the calling test.
void ViewDriver::Run(uint32_t command) {
    ASSERT_TRUE(View().CommandTable().Holds(command));
    View().CommandTable().Run(command);
}

}  // namespace qk::test

// Widgets need the application object before any test runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Comes after QApplication, which has by then removed the Qt options it knows from argc and
    // argv.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
