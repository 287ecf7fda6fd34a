// The commands that post login requests, with the flags each sends, and the
// window picker tip's description of an application window.

#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>

#include "database/PwdAppItem.h"
#include "database/PwdRecentItem.h"
#include "dialogs/WndInfoTip.h"
#include "fake_windows.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

using namespace qk::cmd;
constexpr WindowHandle kLastTarget = 0x4400001;

class LoginCommandTest : public ViewAloneTest {
protected:
    void SetUp() override {
        m_windows.windows[kLastTarget] = {"Terminal", "/usr/bin/xterm", 99};
        // The fake windows and the last target are in place before the base SetUp runs, so
        // whatever it builds can already use them.
        m_viewWindows = &m_windows;
        m_host.lastTarget = kLastTarget;
        ViewAloneTest::SetUp();
    }
    // Gives the newest request, so each check has to follow its own command directly.
    const login::LoginRequest& Last() {
        EXPECT_FALSE(m_sink.requests.empty());
        return m_sink.requests.back();
    }
    FakeWindows m_windows;
};

TEST_F(LoginCommandTest, QuickSlotRecentAndMarkedLoginsGoToTheLastTarget) {
    uint32_t app = AddEntry(qk::kKindApp, 0, "Shell");
    uint32_t note = AddEntry(qk::kKindNote, 0, "Motto");
    ASSERT_TRUE(m_db.AssignQuickSlot(app, 4, false));
    Entry(note)->SetFlag(qk::kEntryMarked, true);

    // The command id is the first id of the range plus the slot number, so this is slot 3 and the
    // next one slot 4.
    Run(kFillQuickSlotFirst + 3);
    EXPECT_TRUE(m_sink.requests.empty()) << "slot 3 is free";
    Run(kFillQuickSlotFirst + 4);
    EXPECT_EQ(Last().target, kLastTarget);
    EXPECT_EQ(Last().id, app);
    EXPECT_EQ(Last().flags, 0x6Cu);
    EXPECT_EQ(m_db.RootFolder(qk::kKindRecent)->EntryCount(), 1) << "the use was recorded";

    // This works only after the quick slot was used: that use put the entry into the recent list.
    Run(kFillRecentFirst);
    EXPECT_EQ(Last().id, app);
    EXPECT_EQ(Last().flags, 0x20u);

    Run(kFillMarkedFirst);
    EXPECT_EQ(Last().kind, qk::kKindNote);
    EXPECT_EQ(Last().id, note);
    // The flags are those of the quick slot plus one more bit: 0x6C | 0x80 = 0xEC.
    EXPECT_EQ(Last().flags, 0xECu);
    // Three requests have been posted by now, yet the count stands at one, so not every request
    // raises it.
    EXPECT_EQ(m_doc->BusyCount(), 1u) << "raised for the receiver to lower";

    // Without a last target window nothing is posted.
    m_windows.windows.clear();
    size_t before = m_sink.requests.size();
    Run(kFillQuickSlotFirst + 4);
    EXPECT_EQ(m_sink.requests.size(), before);
    EXPECT_FALSE(Enabled(kFillChosenTree));
}

TEST_F(LoginCommandTest, OpenStartsAProgramOnlyFromAFullPath) {
    uint32_t id = AddEntry(qk::kKindApp, 0, "Editor");
    auto* app = static_cast<CPwdAppItem*>(Entry(id));
    app->SetMatchFlags(CPwdAppItem::kMatchProgramPath);
    app->SetProgramPath("gedit");
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, id);
    EXPECT_FALSE(Enabled(kOpenEntry));
    // The selection isn't touched between the two checks, so whether Open is enabled must be
    // worked out from the entry's current path.
    app->SetProgramPath("/usr/bin/gedit");
    EXPECT_TRUE(Enabled(kOpenEntry));
    QTest::keyClick(&list, Qt::Key_Return);  // Enter posts Open to the view
    ASSERT_TRUE(WaitUntil([this] { return !m_sink.requests.empty(); }));
    // A program about to be started has no window yet, hence the zero target.
    EXPECT_EQ(Last().target, 0u);
    EXPECT_EQ(Last().flags, 0x40u);

    uint32_t web = AddEntry(qk::kKindWeb, 0, "Shop");
    auto& webs = ShowTab(qk::kKindWeb);
    ClickRow(webs, web);
    Run(kOpenEntryBar);
    EXPECT_EQ(Last().kind, qk::kKindWeb);
    EXPECT_EQ(Last().flags, 0x10u);
}

TEST_F(LoginCommandTest, FillLoginPostsForThePickedWindowWithTheVariantFlags) {
    const WindowHandle picked = 0x5500002;
    m_windows.windows[picked] = {"Login", "/opt/app/bin/client", 77};
    // The fake gives this handle for every point, so the place where the mouse is released below
    // doesn't matter.
    m_windows.underPointer = picked;
    uint32_t id = AddEntry(qk::kKindApp, 0, "Client");
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, id);
    OnWindow(QStringLiteral("dialog157"), [this](QWidget* w) {
        EXPECT_EQ(m_doc->BusyCount(), 1u) << "raised while the picker is open";
        EXPECT_FALSE(m_window->isVisible()) << "the main window makes way";
        // The press on the control starts the picking, while the release goes to the dialog
        // itself, which has to take the mouse over in between.
        QTest::mousePress(w->findChild<QWidget*>(QStringLiteral("control1118")), Qt::LeftButton);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    Run(kFillLoginVariant2);
    ASSERT_EQ(m_sink.requests.size(), 1u);
    EXPECT_EQ(Last().target, picked);
    // The variant adds its own bit to the flags: 0x2C | 0x02 = 0x2E.
    EXPECT_EQ(Last().flags, 0x2Cu | 0x02u);
    EXPECT_EQ(m_windows.foreground, picked);
    // The count raised for the picker is lowered again before the command returns, unlike the one
    // a marked login leaves for the receiver.
    EXPECT_EQ(m_doc->BusyCount(), 0u);
    EXPECT_TRUE(m_window->isVisible());

    // Released over nothing: Cancel, no request.
    m_windows.underPointer = 0;
    OnWindow(QStringLiteral("dialog157"), [](QWidget* w) {
        QTest::mousePress(w->findChild<QWidget*>(QStringLiteral("control1118")), Qt::LeftButton);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    Run(kFillLogin);
    // The total is still one, so the cancelled pick posted nothing.
    EXPECT_EQ(m_sink.requests.size(), 1u);
}

TEST_F(LoginCommandTest, ChosenLoginsFromTheTreeAndTheListDialogs) {
    uint32_t app = AddEntry(qk::kKindApp, 0, "Shell");
    uint32_t web = AddEntry(qk::kKindWeb, 0, "Shop");
    OnWindow(QStringLiteral("dialog265"), [web](QWidget* w) {
        auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("logins"));
        // The search is recursive because a login may sit below another item of the tree.
        for (QTreeWidgetItem* item : tree->findItems(QStringLiteral("Shop"), Qt::MatchRecursive))
            tree->setCurrentItem(item);
        // The item keeps the entry's id in its own data role, so the choice doesn't depend on the
        // name shown.
        EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole + 2).toUInt(), web);
        static_cast<QDialog*>(w)->accept();
    });
    Run(kFillChosenTree);
    EXPECT_EQ(Last().target, kLastTarget);
    EXPECT_EQ(Last().id, web);
    EXPECT_EQ(Last().flags, 0x6Cu);

    OnWindow(QStringLiteral("dialog267"), [](QWidget* w) {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("logins"));
        list->setCurrentItem(list->findItems(QStringLiteral("Shell"), Qt::MatchExactly).front());
        w->findChild<QRadioButton*>(QStringLiteral("send1"))->setChecked(true);
        static_cast<QDialog*>(w)->accept();
    });
    Run(kFillChosenList);
    EXPECT_EQ(Last().id, app);
    // The second way of sending adds its bit to the flags of a plain choice: 0x6C | 0x01 = 0x6D.
    EXPECT_EQ(Last().flags, 0x6Cu | 0x01u);

    // The remembered choice comes first the next time.
    OnWindow(QStringLiteral("dialog267"), [](QWidget* w) {
        EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("logins"))->currentItem()->text(), QStringLiteral("Shell"));
        static_cast<QDialog*>(w)->reject();
    });
    Run(kFillChosenList);
    // The rejected dialog posts nothing, which leaves the two requests from the accepted ones.
    EXPECT_EQ(m_sink.requests.size(), 2u);
}

TEST(WndInfoTipTest, DescribesTheWindowUnderThePointerButNeverTheMainWindow) {
    FakeWindows windows;
    windows.windows[0x100] = {"Mail - Inbox", "/usr/bin/mailer", 55};
    windows.windows[0x200] = {"Quillock", "/opt/quillock", 56};
    // The second argument is the main window's handle, which the tip must refuse to pick even
    // though the map holds it with a title and a program.
    ui::CWndInfoTip tip(windows, 0x200, nullptr);
    tip.Start();
    windows.underPointer = 0x100;
    tip.Describe(QPoint(10, 10));
    EXPECT_EQ(tip.Picked(), 0x100u);
    // The last line joins the control's id, padded to four digits (7 gives 0007), its class and
    // the window's class.
    EXPECT_EQ(tip.TipText(), QStringLiteral("Mail - Inbox\nExe:/usr/bin/mailer\nInput ID: 0007/Edit/FakeClass"));
    windows.underPointer = 0x200;
    tip.Describe(QPoint(10, 10));
    EXPECT_EQ(tip.Picked(), 0u);
    EXPECT_EQ(tip.TipText(), QStringLiteral("???"));
    // It waits 250 ms for the pointer to rest before it shows itself.
    windows.underPointer = 0x100;
    tip.Follow(QPoint(300, 300));
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return tip.isVisible(); }, 2000));
    // The tip stands 20 pixels below the pointer, so it doesn't cover the spot being pointed at.
    EXPECT_EQ(tip.pos(), QPoint(300, 320));
    tip.Stop();
    EXPECT_FALSE(tip.isVisible());
}

}  // namespace
}  // namespace qk::test
