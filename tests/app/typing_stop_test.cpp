// Typing stops when the target goes: a long password typed by a quick slot,
// the target killed or another window brought to the front part way. Nothing
// more reaches any window (a Tk window waits behind), the user is told, and
// the program still ends cleanly.

#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

enum class Loss { kTargetKilled, kOtherWindowActivated };

struct StopCase {
    Toolkit target;
    Loss loss;
};

class TypingStop : public CInputTest, public ::testing::WithParamInterface<StopCase> {};

std::string LongPassword() {
    std::string password;
    const std::string pattern = "Kq7mZt2Wx9Rb";
    while (password.size() < 400) password += pattern;
    password.resize(400);
    return password;
}

// What a window received: every key press and every non-empty field text.
QStringList Received(const CTargetProgram& target) {
    QStringList received;
    for (const QString& line : target.Lines())
        if (line.startsWith(QStringLiteral("key ")) ||
            (line.startsWith(QStringLiteral("text ")) && line.count(QLatin1Char(' ')) >= 2 &&
             !line.endsWith(QLatin1Char(' '))))
            received << line;
    return received;
}

TEST_P(TypingStop, NothingMoreIsTypedAnywhereAndTheUserIsTold) {
    const std::string password = LongPassword();
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(GetParam().target, 0, password));
    Prepare(db);
    StartQuillock();
    auto behind = StartTarget(QStringLiteral("behind.txt"), Toolkit::kTk, QStringLiteral("Behind"));
    auto target = StartTarget(QStringLiteral("target.txt"), GetParam().target);
    Activate(target->Window());
    const int before = behind->Lines().size();

    Keys(QStringLiteral("ctrl+shift+F1"));
    ASSERT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")).size() >= 20; }, 30s))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    if (GetParam().loss == Loss::kTargetKilled)
        target->Kill();
    else
        // No --sync: the message comes to the front as soon as the other window has the focus.
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), behind->Window()});

    // The message that typing stopped; the rest of the 400 characters would take 15 s.
    const QString message = WaitForWindow(QStringLiteral("Quillock"));
    ASSERT_FALSE(message.isEmpty()) << "no message";
    const int typed = target->FieldText(QStringLiteral("password")).size();
    EXPECT_LT(typed, 400);
    WaitUntil([] { return false; }, 1s);  // anything still on its way would arrive now
    EXPECT_EQ(Received(*behind).size(), 0) << Received(*behind).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(behind->Lines().mid(before).filter(QStringLiteral("return ")).size(), 0);
    if (GetParam().loss == Loss::kOtherWindowActivated) {
        EXPECT_EQ(target->FieldText(QStringLiteral("password")).size(), typed) << "typing went on";
    }

    PressKeysIn(message, QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).isEmpty(); }));
    EXPECT_EQ(Received(*behind).size(), 0) << "the Return closing the message went to the message only";
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingStop,
                         ::testing::Values(StopCase{Toolkit::kTk, Loss::kTargetKilled},
                                           StopCase{Toolkit::kGtk, Loss::kTargetKilled},
                                           StopCase{Toolkit::kQt, Loss::kOtherWindowActivated}),
                         [](const auto& info) {
                             return std::string(ToolkitName(info.param.target)) +
                                    (info.param.loss == Loss::kTargetKilled ? "Killed" : "OtherWindowActivated");
                         });

}  // namespace
}  // namespace qk::test
