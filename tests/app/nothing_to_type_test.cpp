// A login hot key with nothing to type says so beside the tray icon: no
// database open, or no login in the quick slot; one note per press.

#include <gtest/gtest.h>

#include "Accessible.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Presses a slot hot key in a GTK target window and polls the program's accessible labels until
// the note about the missing login turns up. Both tests wait for the tray icon before the key
// press, since the note belongs beside it, and end by uninstalling.
class NothingToType : public CInputTest {
protected:
    void WaitForTrayIcon() {
        ASSERT_TRUE(WaitUntil([&] { return !TrayIconWindow(m_app->Pid()).isEmpty(); }));
    }
    // Returns the first matching label, or an empty string while none shows, so callers can poll
    // it.
    QString NoteText() {
        for (const QString& name : AccessibleNames(m_app->Pid(), QStringLiteral("label")))
            if (name.contains(QStringLiteral("no login")) || name.contains(QStringLiteral("holds no login")))
                return name;
        return {};
    }
};

TEST_F(NothingToType, SlotKeyWithoutADatabaseSaysSo) {
    // Started directly rather than through Prepare, so no database is set up for this run.
    m_app = std::make_unique<CQuillockRun>(m_folders);
    ASSERT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << m_app->ErrorOutput().toStdString();
    WaitForTrayIcon();
    auto target = StartTarget(QStringLiteral("none.txt"), Toolkit::kGtk);
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F1"));
    QString note;
    EXPECT_TRUE(WaitUntil([&] { return !(note = NoteText()).isEmpty(); }))
        << AccessibleDump(m_app->Pid()).toStdString();
    // NoteText only finds labels containing "no login", so this note must carry those words after
    // its opening too.
    EXPECT_TRUE(note.startsWith(QStringLiteral("No database is open"))) << note.toStdString();
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(NothingToType, EmptyQuickSlotSaysSo) {
    CTestDatabase db;
    // The database does hold a login, so the note has to come from the empty slot.
    db.AddAppLogin(ToolkitLogin(Toolkit::kGtk, 0));
    Prepare(db);
    StartQuillock();
    WaitForTrayIcon();
    auto target = StartTarget(QStringLiteral("slot.txt"), Toolkit::kGtk);
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F2"));  // slot 2 holds nothing
    QString note;
    EXPECT_TRUE(WaitUntil([&] { return !(note = NoteText()).isEmpty(); }))
        << AccessibleDump(m_app->Pid()).toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Ctrl+Shift+F2"))) << note.toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("password")), QString()) << "nothing was typed";
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
