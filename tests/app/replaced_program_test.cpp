// A program whose file was replaced while it runs (what every package
// upgrade does) is still known by its path: the automatic login logs in.

#include <QDir>
#include <QFile>

#include "InputFixture.h"

namespace qk::test {
namespace {

constexpr uint16_t kAutoLogin = 0x0001;

class ReplacedProgram : public CInputTest {};

TEST_F(ReplacedProgram, AutomaticLoginKnowsARunningProgramWhoseFileWasReplaced) {
    CTestDatabase db;
    AppLogin login = ToolkitLogin(Toolkit::kQt, -1);
    login.flags |= kAutoLogin;
    db.AddAppLogin(login);
    Prepare(db);
    StartQuillock();

    // A copy of the target program, started, then its file renamed over by a new copy.
    const QString folder = m_folders.Root() + QStringLiteral("/upgraded");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/qk_target_app");
    const QString built = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/qk_target_app");
    ASSERT_TRUE(QFile::copy(built, program));
    auto other = StartTarget(QStringLiteral("other.txt"), Toolkit::kTk, QStringLiteral("Somewhere else"));
    CTargetProgram target(m_folders.Root() + QStringLiteral("/target.txt"), QStringLiteral("Quillock Test Target"),
                          Toolkit::kQt, program);
    ASSERT_FALSE(target.WaitReady().isEmpty());
    ASSERT_TRUE(QFile::copy(built, program + QStringLiteral(".new")));
    ASSERT_EQ(
        std::rename((program + QStringLiteral(".new")).toLocal8Bit().constData(), program.toLocal8Bit().constData()),
        0);
    ASSERT_TRUE(
        QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(target.Pid())).endsWith(QStringLiteral(" (deleted)")));

    Activate(other->Window());
    Activate(target.Window());
    EXPECT_TRUE(WaitUntil([&] { return target.FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target.Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target.FieldText(QStringLiteral("user")), QStringLiteral("alice"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
