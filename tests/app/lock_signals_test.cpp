// The screen locking while a database with an unsaved change is open: stand-ins
// for logind and the freedesktop screen saver own their names on the session
// bus and send their signals; the real program closes the database the way
// the inactivity close does (with AutoSave on, the change is saved first; the
// caption and the status bar show it closed).
// A Lock of another session, or one sent by another program, closes nothing,
// and with the setting off no signal does.

#include <QProcess>
#include <gtest/gtest.h>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// The stand-in services (tests/targets/fake_lock_services.py), driven a command a line.
class CLockServices {
public:
    CLockServices() {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), {qEnvironmentVariable("QK_SOURCE_DIR") +
                                                             QStringLiteral("/tests/targets/fake_lock_services.py")});
    }
    ~CLockServices() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool WaitFor(const QString& line) {
        return WaitUntil([&] {
            while (m_process.canReadLine() || m_process.waitForReadyRead(0)) {
                if (!m_process.canReadLine()) break;
                const QString read = QString::fromUtf8(m_process.readLine()).trimmed();
                m_seen << read;
                if (read == line) return true;
            }
            return false;
        });
    }
    // Sends the command and waits for its signal to be on the bus.
    bool Send(const QString& command) {
        m_process.write(command.toUtf8() + '\n');
        return WaitFor(command.startsWith(QStringLiteral("ping")) ? QStringLiteral("pinged") : QStringLiteral("sent"));
    }
    bool Seen(const QString& line) const { return m_seen.contains(line); }
    QString Output() const { return m_seen.join(QLatin1Char('|')); }

private:
    QProcess m_process;
    QStringList m_seen;
};

class LockSignals : public ::testing::Test {
protected:
    void Start(bool autoSave, bool closeOnLock) {
        if (!m_services.Seen(QStringLiteral("ready"))) {
            ASSERT_TRUE(m_services.WaitFor(QStringLiteral("ready"))) << m_services.Output().toStdString();
        }
        CTestDatabase db;
        db.AddNote("Door", "4711");
        m_database = m_folders.Root() + QStringLiteral("/Locked.pwd");
        ASSERT_TRUE(db.Save(m_database));
        m_folders0 = FolderCount(m_database);
        ASSERT_GT(m_folders0, 0);
        OpenAtStart(m_folders, m_database);
        SetSetting(m_folders, "AutoSave", autoSave ? 1u : 0u);
        SetSetting(m_folders, "CloseOnScreenLock", closeOnLock ? 1u : 0u);
        m_app = std::make_unique<CQuillockRun>(m_folders, QStringList(), CQuillockRun::BinFolder(),
                                               QStringList{QStringLiteral("QK_LOGIND_ON_SESSION_BUS=1")});
        ASSERT_TRUE(WaitUntil([&] { return Title().contains(QStringLiteral("Locked.pwd")); }, 30s))
            << m_app->ErrorOutput().toStdString();
        // The program asked logind which session it runs in; the answer has
        // reached its bus connection once the ping after it is answered.
        ASSERT_TRUE(m_services.WaitFor(QStringLiteral("asked %1").arg(m_app->Pid())))
            << m_services.Output().toStdString();
        ASSERT_TRUE(m_services.Send(QStringLiteral("ping %1").arg(m_app->Pid())));

        // An unsaved change: Edit > New folder in the main window; the caption marks it.
        CQuillockRun second(m_folders);  // shows the main window
        ASSERT_EQ(second.WaitExit(), 0);
        QStringList windows;
        ASSERT_TRUE(WaitUntil(
            [&] { return !(windows = VisibleWindows(m_app->Pid(), QStringLiteral("Locked.pwd"))).isEmpty(); }));
        PressKeysIn(windows.first(), QStringLiteral("alt+e"));
        PressKeysIn(windows.first(), QStringLiteral("f"));
        ASSERT_TRUE(WaitUntil([&] { return Title().contains(QLatin1Char('*')); })) << Title().toStdString();
        // The program's event loop has taken the answer since (the second start
        // and the keys went through it) and asked for the session's signals; a
        // ping answered after that request means the bus has it too.
        ASSERT_TRUE(m_services.Send(QStringLiteral("ping %1").arg(m_app->Pid())));
    }
    QString Title() const { return WindowTitle(QString::number(m_folders.SharedAreaWindow())); }
    // Every signal sent so far has been handled by the program: its bus
    // connection has taken them (the ping after them is answered), and the
    // second instance's request after that went through its event loop.
    void Settle() {
        ASSERT_TRUE(m_services.Send(QStringLiteral("ping %1").arg(m_app->Pid())));
        CQuillockRun second(m_folders);
        ASSERT_EQ(second.WaitExit(), 0) << second.ErrorOutput().toStdString() << m_app->ErrorOutput().toStdString();
    }
    int Quit() {
        CQuillockRun quit(m_folders, {QStringLiteral("/u")});
        quit.WaitExit(30s);
        return m_app->WaitExit(30s);
    }

    CLockServices m_services;
    CTestFolders m_folders;
    QString m_database;
    int m_folders0 = 0;
    std::unique_ptr<CQuillockRun> m_app;
};

TEST_F(LockSignals, EitherLockSavesTheChangeAndClosesTheDatabase) {
    for (const QString& lock : {QStringLiteral("lock"), QStringLiteral("active true")}) {
        SCOPED_TRACE(lock.toStdString());
        Start(/*autoSave=*/true, /*closeOnLock=*/true);
        if (lock == QStringLiteral("lock")) {
            // Not this session's lock, the screen saver going off, and a Lock of
            // this session sent by another program than logind: all ignored.
            ASSERT_TRUE(m_services.Send(QStringLiteral("lock-other")));
            ASSERT_TRUE(m_services.Send(QStringLiteral("active false")));
            int code = -1;
            RunTool(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                     QStringLiteral("/org/freedesktop/login1/session/_31"),
                     QStringLiteral("org.freedesktop.login1.Session.Lock")},
                    &code);
            ASSERT_EQ(code, 0);
            Settle();
            EXPECT_TRUE(Title().contains(QStringLiteral("Locked.pwd*"))) << Title().toStdString();
        }
        ASSERT_TRUE(m_services.Send(lock));
        EXPECT_TRUE(WaitUntil([&] { return !Title().contains(QStringLiteral("Locked.pwd")); }, 30s))
            << Title().toStdString();
        // The status bar says so too.
        EXPECT_TRUE(WaitAccessible(m_app->Pid(), QStringLiteral("label"), QStringLiteral("Storage: File - closed")))
            << AccessibleDump(m_app->Pid()).toStdString();
        EXPECT_EQ(FolderCount(m_database), m_folders0 + 1) << "the new folder was not saved";
        EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
        m_app.reset();
    }
}

TEST_F(LockSignals, NothingClosesWithTheSettingOff) {
    Start(/*autoSave=*/true, /*closeOnLock=*/false);
    ASSERT_TRUE(m_services.Send(QStringLiteral("lock")));
    ASSERT_TRUE(m_services.Send(QStringLiteral("active true")));
    Settle();
    EXPECT_TRUE(Title().contains(QStringLiteral("Locked.pwd*"))) << Title().toStdString();
    EXPECT_TRUE(FindAccessible(m_app->Pid(), QStringLiteral("label"), QStringLiteral("Storage: File - open")));
    EXPECT_EQ(FolderCount(m_database), m_folders0) << "saved without a close";
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
