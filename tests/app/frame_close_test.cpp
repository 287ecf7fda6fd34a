// The frame's close rules and its login-request plumbing, on a real frame
// with a scripted document: Cancel in the save prompt keeps the window, any
// other answer hides it to the tray; the exit command ends only after both
// prompts; a login request whose size is not 20 does nothing.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "MemorySettingsStore.h"
#include "app/FrameDocument.h"
#include "app/InactivityClock.h"
#include "app/LoginMenu.h"
#include "app/LoginServices.h"
#include "app/LoginTreeChooser.h"
#include "sender/SenderServices.h"
#include "../ui/fake_windows.h"
#include "app/MainFrame.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "options/Options.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"

namespace qk::app {
namespace {

class CScriptedDocument final : public IFrameDocument {
public:
    const CCommandTable& Commands() const override { return commands; }
    bool SaveModifiedPrompt(int flags) override {
        prompts.push_back(flags);
        return answer;
    }
    void CloseDatabase(int flags) override { closes.push_back(flags); }
    bool IsDatabaseOpen() const override { return open; }
    void NewDocument() override {}
    void OpenDocumentFile(const std::string&) override {}
    void RefreshViews() override {}
    void RaiseBusy() override { ++busy; }
    void LowerBusy() override { --busy; }

    CCommandTable commands;
    bool answer = true;  // false: the user cancelled
    bool open = true;
    int busy = 0;
    std::vector<int> prompts, closes;
};

// The frame's other parts, which these tests never reach.
class CNoKeys final : public ILoginSender, public sender::IKeyOutput, public keyseq::IKeyboardLayout {
public:
    bool SendLogin(WindowHandle, const sender::LoginRecord&, uint32_t, uint32_t, uint32_t&) override { return false; }
    void BeginTyping(std::span<const std::string_view>) override {}
    void EndTyping() override {}
    void PressKey(uint32_t, bool, bool, bool) override {}
    void TypeCharacter(uint32_t) override {}
    bool KeysReleased() override { return true; }
    const keyseq::IKeyboardLayout& Layout() const override { return *this; }
    std::optional<keyseq::LayoutKey> CharToKey(uint32_t) const override { return std::nullopt; }
    uint32_t KeyToChar(uint32_t) const override { return 0; }
};

class CNoHandledWindows final : public IHandledWindows {
public:
    bool Contains(WindowHandle) override { return false; }
    void Record(WindowHandle, const std::string&) override {}
};

class CNoStarter final : public IProgramStarter {
public:
    bool Open(const std::string&) override { return false; }
    void Sleep(uint32_t) override {}
};

class CManualClock final : public IClock {
public:
    int64_t NowSeconds() const override { return now; }
    int64_t now = 1000;
};

class FrameClose : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = ResourceLibrary::Load(qEnvironmentVariable("QK_BIN_DIR").toStdString() + "/libQkoRscEN.so");
        ASSERT_TRUE(loaded.library) << loaded.error;
        m_resources = std::move(loaded.library);
        m_resources->InstallAsStringSource();
        m_lock.SetDatabase(&m_db);
        m_frame = std::make_unique<CMainFrame>(m_options, m_lock, m_document, m_appCommands, m_windows, *m_resources,
                                               m_clock, m_loginMenu, m_keys, m_keys, m_handled, nullptr, m_starter,
                                               m_chooser, CMainFrame::LockIndicators());
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void TearDown() override { m_frame.reset(); }

    std::unique_ptr<ResourceLibrary> m_resources;
    CPwdDatabase m_db;
    CDbLock m_lock;
    CMemorySettingsStore m_settings;
    COptions m_options{m_settings};
    CScriptedDocument m_document;
    CManualClock m_clock;
    CLoginTreeChooser m_chooser{m_lock};
    CCommandTable m_appCommands;
    test::FakeWindows m_windows;
    CLoginMenu m_loginMenu{MenuNode{}, CLoginMenu::KindIcons{}};
    CNoKeys m_keys;
    CNoHandledWindows m_handled;
    CNoStarter m_starter;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(FrameClose, CancelInTheSavePromptKeepsTheWindow) {
    m_document.answer = false;
    m_frame->close();
    QTest::qWait(100);
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_document.prompts, std::vector<int>{kPromptPlain});
}

TEST_F(FrameClose, AnsweredPromptHidesToTheTray) {
    m_frame->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->isHidden(); }));
    EXPECT_EQ(m_document.prompts, std::vector<int>{kPromptPlain});
}

TEST_F(FrameClose, ExitCancelledInItsFirstPromptDoesNothing) {
    m_document.answer = false;
    m_frame->SendCommand(cmd::kExit);
    QTest::qWait(100);
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_document.prompts, std::vector<int>{kPromptExit});
}

TEST_F(FrameClose, InactivityClosesWithPromptFlagFourOnce) {
    m_options.WaitInactiveToClose = 1;
    m_clock.now += 60;
    m_frame->OnTimerTick();
    EXPECT_TRUE(m_document.closes.empty()) << "exactly 60 s is not yet more than a minute";
    m_clock.now += 1;
    m_frame->OnTimerTick();
    EXPECT_EQ(m_document.closes, std::vector<int>{kPromptInactivity});
    m_frame->OnActivity();
    m_frame->OnTimerTick();
    EXPECT_EQ(m_document.closes.size(), 1u);
}

TEST_F(FrameClose, LoginRequestOfAnotherSizeIsDroppedWithoutAction) {
    auto request = login::MakeLoginRequest(0, kKindNote, 99, login::kReqBusyRaised);
    request->size = 24;
    m_frame->PostLoginRequest(std::move(request));
    QTest::qWait(50);
    EXPECT_EQ(m_document.busy, 0);
    // A proper request for an entry that is not there still lowers the busy counter.
    m_document.busy = 1;
    m_frame->PostLoginRequest(login::MakeLoginRequest(0, kKindNote, 99, login::kReqBusyRaised));
    QTest::qWait(50);
    EXPECT_EQ(m_document.busy, 0);
}

}  // namespace
}  // namespace qk::app

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
