// The accessibility bus stops answering while the program runs (its daemon
// stopped or hung): a login's password-field question gets no answer, so the
// program asks the user, and it still ends when told to, as at a logout.

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

QString Command(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QList<qint64> ChildrenOf(qint64 parent) {
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent) children << pid;
    }
    return children;
}

// The bus daemon of this test session's accessibility bus: the session
// harness (our parent) started its launcher, which runs the daemon.
QList<qint64> AccessibilityBusDaemons() {
    QList<qint64> daemons;
    for (qint64 launcher : ChildrenOf(getppid()))
        if (Command(launcher).startsWith(QStringLiteral("at-spi-bus-laun")))
            for (qint64 child : ChildrenOf(launcher))
                if (Command(child).startsWith(QStringLiteral("dbus-"))) daemons << child;
    return daemons;
}

// Stopped while it lives, so that the session's end finds them running again.
class CStoppedProcesses {
public:
    explicit CStoppedProcesses(QList<qint64> pids) : m_pids(std::move(pids)) {
        for (qint64 pid : m_pids) ::kill(static_cast<pid_t>(pid), SIGSTOP);
    }
    ~CStoppedProcesses() {
        for (qint64 pid : m_pids) ::kill(static_cast<pid_t>(pid), SIGCONT);
    }
    bool Empty() const { return m_pids.isEmpty(); }

private:
    QList<qint64> m_pids;
};

class StoppedAccessibilityBus : public CInputTest {};

TEST_F(StoppedAccessibilityBus, TheQuestionGoesToTheUserAndTheProgramStillEnds) {
    CTestDatabase db;
    AppLogin login = ToolkitLogin(Toolkit::kTk, 0);
    login.flags = 0;  // the password-field check is on
    db.AddAppLogin(login);
    Prepare(db);
    SetSetting(m_folders, "SendAlwChkPwdField", 1u);  // also for quick slots
    StartQuillock();
    auto target = StartTarget(QStringLiteral("stopped.txt"), Toolkit::kTk);
    const CStoppedProcesses stopped(AccessibilityBusDaemons());
    ASSERT_FALSE(stopped.Empty()) << "no accessibility bus in this session";

    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F1"));
    QStringList box;
    ASSERT_TRUE(
        WaitUntil([&] { return !(box = VisibleWindows(m_app->Pid(), QStringLiteral("^Quillock$"))).isEmpty(); }, 30s))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    PressKeysIn(box.first(), QStringLiteral("alt+n"));
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).isEmpty(); }, 30s));
    EXPECT_TRUE(target->FieldText(QStringLiteral("password")).isEmpty());

    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    quit.WaitExit(120s);
    EXPECT_EQ(m_app->WaitExit(120s), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
