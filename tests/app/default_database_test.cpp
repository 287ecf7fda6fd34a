// The default database chosen on the settings sheet: the browse dialog of the
// real program picks another existing file (after its question about an
// existing file, which replaces nothing), OK opens that file at once, the
// settings name it, and the next start opens it again.

#include <QCryptographicHash>
#include <QFile>

#include "Accessible.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const QString kSheet = QStringLiteral("Settings");
const QString kBrowseTitle = QStringLiteral("Choose the Default Database");

QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class DefaultDatabase : public CInputTest {
protected:
    void OpenSheet() {
        CQuillockRun second(m_folders);  // shows the main window
        ASSERT_EQ(second.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(Pid()).contains(MainWindow()); }));
        ASSERT_TRUE(Click(Pid(), QStringLiteral("menu item"), QStringLiteral("Tools"))) << Dump();
        ASSERT_TRUE(Click(Pid(), QStringLiteral("menu item"), QStringLiteral("Settings..."))) << Dump();
        ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("page tab"), QStringLiteral("Keyboard"))) << Dump();
    }
    qint64 Pid() const { return m_app->Pid(); }
    std::string Dump() const { return AccessibleDump(m_app->Pid()).toStdString(); }
    std::string Setting(const std::string& name) {
        const auto value = GetSetting(m_folders, name);
        return value ? std::string(value->begin(), std::find(value->begin(), value->end(), 0)) : std::string("<none>");
    }
    void Press(const QString& window, const QString& role, const QString& name) {
        ASSERT_TRUE(ClickIn(Pid(), window, role, name)) << Dump();
    }
    // Edit > New folder in the main window; the caption marks the change.
    void ChangeDatabase() {
        PressKeysIn(MainWindow(), QStringLiteral("alt+e"));
        PressKeysIn(MainWindow(), QStringLiteral("f"));
        ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QLatin1Char('*')); }));
    }
    // The path typed into the sheet's field.
    void TypeDefaultPath(const QString& path) {
        Press(kSheet, QStringLiteral("text"), QStringLiteral("Default database:"));
        Keys(QStringLiteral("ctrl+a"));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), path});
        ASSERT_TRUE(WaitUntil([&] {
            return AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("Default database:")) == path;
        })) << Dump();
    }
};

TEST_F(DefaultDatabase, ChosenFileOpensAtOnceAndAtTheNextStart) {
    CTestDatabase first;
    first.AddNote("First note", "one");
    Prepare(first);
    CTestDatabase other;
    other.AddNote("Other note", "two");
    const QString otherPath = m_folders.Root() + QStringLiteral("/Other.pwd");
    ASSERT_TRUE(other.Save(otherPath));
    const QByteArray otherBefore = FileHash(otherPath);
    StartQuillock();
    OpenSheet();

    // The dialog opens in the current default database's folder; the other file is chosen with the pointer.
    Press(kSheet, QStringLiteral("push button"), QStringLiteral("Browse for the default database"));
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("dialog"), kBrowseTitle)) << Dump();
    Press(kBrowseTitle, QStringLiteral("table cell"), QStringLiteral("Other.pwd"));
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("File name:")) ==
               QStringLiteral("Other.pwd");
    })) << Dump();

    // An existing file: the dialog asks first; No keeps the dialog and the old choice.
    const QString question = QStringLiteral("Other.pwd already exists.\nDo you want to replace it?");
    Press(kBrowseTitle, QStringLiteral("push button"), QStringLiteral("Save"));
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("label"), question)) << Dump();
    ASSERT_TRUE(Click(Pid(), QStringLiteral("push button"), QStringLiteral("No"))) << Dump();
    ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(Pid(), QStringLiteral("label"), question); })) << Dump();
    EXPECT_TRUE(FindAccessible(Pid(), QStringLiteral("dialog"), kBrowseTitle)) << "No closed the dialog";
    EXPECT_EQ(AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("Default database:")), m_database);

    // Yes puts the path into the sheet's field; nothing is written to the file.
    Press(kBrowseTitle, QStringLiteral("push button"), QStringLiteral("Save"));
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("label"), question)) << Dump();
    ASSERT_TRUE(Click(Pid(), QStringLiteral("push button"), QStringLiteral("Yes"))) << Dump();
    ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(Pid(), QStringLiteral("dialog"), kBrowseTitle); })) << Dump();
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("Default database:")) == otherPath;
    })) << Dump();
    EXPECT_EQ(FileHash(otherPath), otherBefore) << "the question's Yes changed the file";

    // OK: the new default database is opened at once and stored.
    Press(kSheet, QStringLiteral("push button"), QStringLiteral("OK"));
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QStringLiteral("Other.pwd")); }))
        << WindowTitle(MainWindow()).toStdString();
    EXPECT_EQ(Setting("DefFilePath"), otherPath.toStdString());
    EXPECT_EQ(FileHash(otherPath), otherBefore);
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();

    // The next start opens it.
    m_app = std::make_unique<CQuillockRun>(m_folders);
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QStringLiteral("Other.pwd")); }))
        << WindowTitle(MainWindow()).toStdString();
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

// The open database has an unsaved change when OK opens another default file:
// the program asks first. Cancel keeps the database open with its change (the
// new path is stored for the next start); Yes saves it, then opens the new one.
TEST_F(DefaultDatabase, AnUnsavedChangeIsAskedForBeforeTheNewDefaultOpens) {
    CTestDatabase first;
    first.AddNote("First note", "one");
    SetSetting(m_folders, "AutoSave", 0u);
    Prepare(first);
    CTestDatabase other;
    const QString otherPath = m_folders.Root() + QStringLiteral("/Other.pwd");
    ASSERT_TRUE(other.Save(otherPath));
    const int folders = FolderCount(m_database);
    const QString question = QStringLiteral("The database has been changed.\nSave the changes?");
    for (const QString& answer : {QStringLiteral("Cancel"), QStringLiteral("Yes")}) {
        SCOPED_TRACE(answer.toStdString());
        OpenAtStart(m_folders, m_database);
        StartQuillock();
        ASSERT_NO_FATAL_FAILURE(OpenSheet());
        Press(kSheet, QStringLiteral("push button"), QStringLiteral("Cancel"));
        ASSERT_NO_FATAL_FAILURE(ChangeDatabase());
        ASSERT_NO_FATAL_FAILURE(OpenSheet());
        ASSERT_NO_FATAL_FAILURE(TypeDefaultPath(otherPath));
        Press(kSheet, QStringLiteral("push button"), QStringLiteral("OK"));
        ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("label"), question)) << Dump();
        ASSERT_TRUE(Click(Pid(), QStringLiteral("push button"), answer)) << Dump();
        EXPECT_EQ(Setting("DefFilePath"), otherPath.toStdString());
        if (answer == QStringLiteral("Cancel")) {
            ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(Pid(), QStringLiteral("label"), question); }));
            EXPECT_TRUE(WindowTitle(MainWindow()).contains(QStringLiteral("Logins.pwd*")))
                << WindowTitle(MainWindow()).toStdString();
            EXPECT_EQ(FolderCount(m_database), folders);
            // The change is still there: the exit asks again; No drops it.
            CQuillockRun quit(m_folders, {QStringLiteral("/u")});
            ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("label"), question)) << Dump();
            ASSERT_TRUE(Click(Pid(), QStringLiteral("push button"), QStringLiteral("No"))) << Dump();
            EXPECT_EQ(m_app->WaitExit(30s), 0) << m_app->ErrorOutput().toStdString();
        } else {
            EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QStringLiteral("Other.pwd")); }))
                << WindowTitle(MainWindow()).toStdString();
            EXPECT_EQ(FolderCount(m_database), folders + 1) << "the change was not saved";
            EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
        }
    }
}

}  // namespace
}  // namespace qk::test
