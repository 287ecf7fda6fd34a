#pragma once
// A running qk_target_app and a key engine wired to the real X services.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keysender/X11KeySender.h"
#include "TargetProcess.h"
#include "sender/KeyEngine.h"
#include "x11/AccessibleFocus.h"
#include "x11/X11WindowSystem.h"

namespace qk::test {

// The started target program, with the views of its report the tests use.
class TargetApp : public TargetProcess {
public:
    using TargetProcess::TargetProcess;
    std::vector<std::string> Lines() const { return Report().Lines(); }
    std::string LastText(const std::string& field) const { return Report().LastText(field); }
    // The "key" lines' <key> and <mods> parts, as "Name" or "Name/mods",
    // without the presses of modifier keys themselves.
    std::vector<std::string> Keys() const;
};

class ScriptedUi final : public sender::ISenderUi {
public:
    std::deque<sender::BoxAnswer> answers;
    std::vector<std::string> asked;  // texts of the boxes shown
    sender::BoxAnswer MessageBox(WindowHandle, const std::string& text, const std::string&, sender::BoxStyle) override;
    sender::LoginChoice ChooseLogin(WindowHandle, uint32_t, uint32_t preselected) override {
        return {true, preselected};
    }
};

class FixedSettings final : public sender::ISenderSettings {
public:
    sender::SenderSettings values{100, false};
    sender::SenderSettings Current() const override { return values; }
};

class KeySenderTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts the target and waits until it has the focus.
    TargetApp& StartTarget(const std::vector<std::string>& args = {});
    // A record for the target window with the given sequence, no window check.
    static sender::LoginRecord Record(std::string userName, std::string password, std::string sequence);
    bool Send(const sender::LoginRecord& record, uint32_t callFlags = 0);
    static void SetLayout(const std::string& layout);

    std::filesystem::path m_folder;
    std::unique_ptr<TargetApp> m_target;
    std::unique_ptr<CX11WindowSystem> m_windows;
    std::unique_ptr<CAccessibleFocus> m_accessible;
    std::unique_ptr<keysender::CX11KeySender> m_sender;
    keysender::CX11KeyOutput* m_keys = nullptr;
    keysender::CX11FocusControl* m_focus = nullptr;
    keysender::CAtspiPasswordProbe* m_probe = nullptr;
    ScriptedUi m_ui;
    FixedSettings m_settings;
    std::unique_ptr<sender::CKeyEngine> m_engine;
};

}  // namespace qk::test
