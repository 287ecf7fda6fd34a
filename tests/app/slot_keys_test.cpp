// The quick-slot keys the program holds: one for each of the nine slots. The
// tenth key of the key set (Ctrl+Shift+F10 by default) is no slot's and goes
// to the window in front, as if the program were not running.

#include "InputFixture.h"

namespace qk::test {
namespace {

class SlotKeys : public CInputTest {};

bool ReceivedKey(const CTargetProgram& target, const QString& name) {
    // "key user F10 ctrl+shift ffc7 " (a GTK window: Tk keeps F10 for its menus)
    for (const QString& line : target.Lines()) {
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() >= 4 && fields[0] == QStringLiteral("key") && fields[2] == name &&
            fields[3] == QStringLiteral("ctrl+shift"))
            return true;
    }
    return false;
}

TEST_F(SlotKeys, TheTenthFunctionKeyReachesTheWindowInFront) {
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(Toolkit::kGtk, 0));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("keys.txt"), Toolkit::kGtk);
    Activate(target->Window());
    // F9 is slot 8's (empty), F10 no slot's, F1 types the login: once the
    // login arrived, the two keys before it have been delivered.
    Keys(QStringLiteral("ctrl+shift+F9"));
    Keys(QStringLiteral("ctrl+shift+F10"));
    Keys(QStringLiteral("ctrl+shift+F1"));
    ASSERT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ReceivedKey(*target, QStringLiteral("F10"))) << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(ReceivedKey(*target, QStringLiteral("F9"))) << "slot 8's key reached the window";
    EXPECT_FALSE(ReceivedKey(*target, QStringLiteral("F1")));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
