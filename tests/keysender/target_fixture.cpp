/*
 * Runs the key sender against a live X session and a freshly started target program, so a test can
 * send a login and read back what arrived. SetUp connects to X and builds the engine, whose
 * questions go to ScriptedUi. StartTarget then launches the program and holds the focus on it,
 * which must happen before Send, since Send takes its destination window from m_target. Results
 * come back through the target's report, which TearDown prints if the test failed.
 */
#include "target_fixture.h"

#include <unistd.h>

#include <iostream>
#include <thread>

#include "common/resource_strings.h"
#include "rsc/string_table.h"

namespace qk::test {

namespace fs = std::filesystem;

// Cuts out two columns by their spaces: in "key user X ctrl+alt ..." the name starts at 9 and the
// modifiers at 11, which gives "X/ctrl+alt".
std::vector<std::string> TargetApp::Keys() const {
    std::vector<std::string> keys;
    for (const auto& l : Lines()) {
        // key <field> <name> <mods> <keysym> <text>
        if (!l.starts_with("key ")) continue;
        const size_t name = l.find(' ', 4) + 1;
        const size_t mods = l.find(' ', name) + 1;
        const size_t end = l.find(' ', mods);
        // A missing space makes find return npos, and npos + 1 wraps to 0, so 0 means the line
        // ends before that column.
        if (name == 0 || mods == 0 || end == std::string::npos) continue;
        const std::string n = l.substr(name, mods - 1 - name), m = l.substr(mods, end - mods);
        if (n == "Shift" || n == "Control" || n == "Alt" || n == "Meta" || n == "AltGr") continue;
        keys.push_back(m == "-" ? n : n + "/" + m);
    }
    return keys;
}

// Uses up one scripted answer per box, in order. Once they run out the answer is no, so a question
// the test did not plan for is declined.
sender::BoxAnswer ScriptedUi::MessageBox(WindowHandle, const std::string& text, const std::string&, sender::BoxStyle) {
    asked.push_back(text);
    if (answers.empty()) return sender::BoxAnswer::kNo;
    const auto a = answers.front();
    answers.pop_front();
    return a;
}

void KeySenderTest::SetUpTestSuite() { qk::SetResourceStrings(&qk::rsc::LinkedStrings()); }

void KeySenderTest::SetLayout(const std::string& layout) {
    const std::string cmd = "setxkbmap -layout " + layout;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

void KeySenderTest::SetUp() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tests/harness/with-session.sh";
    m_folder = fs::temp_directory_path() / ("qk-keysender-" + std::to_string(getpid()));
    fs::create_directories(m_folder);
    // The layout belongs to the X server and outlives a test, so each test sets it back to US.
    SetLayout("us");
    m_windows = std::make_unique<CX11WindowSystem>(nullptr);
    ASSERT_TRUE(m_windows->IsConnected());
    m_accessible = std::make_unique<CAccessibleFocus>();
    m_sender = std::make_unique<keysender::CX11KeySender>(*m_windows, *m_accessible);
    ASSERT_TRUE(m_sender->IsConnected());
    // These three pointers are borrowed from m_sender and are valid only while it lives.
    m_keys = &m_sender->Keys();
    m_focus = &m_sender->Focus();
    m_probe = &m_sender->PasswordProbe();
    m_engine = m_sender->MakeKeyEngine(m_ui, m_settings);
}

void KeySenderTest::TearDown() {
    // Has to run before the reset below, as it reads the target's window and report; m_target is
    // null if no target was started.
    if (HasFailure() && m_target) {
        // What arrived, and where the focus is, for the failure's reader.
        const WindowHandle focus = m_windows->FocusWindow();
        std::cerr << "target window " << m_target->Window() << ", focus " << focus << " ("
                  << m_windows->ClassName(focus) << ", pid " << m_windows->ProcessId(focus) << "), foreground "
                  << m_windows->ForegroundWindow() << "\n";
        const auto lines = m_target->Lines();
        for (size_t i = 0; i < lines.size() && i < 40; ++i) std::cerr << "  report: " << lines[i] << "\n";
    }
    m_target.reset();
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

TargetApp& KeySenderTest::StartTarget(const std::vector<std::string>& args) {
    m_target = std::make_unique<TargetApp>(m_folder, args);
    EXPECT_NE(m_target->Window(), 0u) << "target did not start";
    m_target->WaitFor([](const TargetReport& r) {
        for (const auto& l : r.Lines())
            if (l.starts_with("focus ")) return true;
        return false;
    });
    // The window manager settles its own idea of the focus after a window
    // opens (and after the last test's closed): wait until ours holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Start of the current unbroken spell of focus. Each loss takes the focus back and restarts
    // the spell, so the loop ends after 400 ms of steady focus or at the deadline.
    auto heldSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        if (m_windows->TopLevelWindow(m_windows->FocusWindow()) != m_target->Window()) {
            m_focus->SetFocus(m_target->Window());
            heldSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - heldSince >= std::chrono::milliseconds(400)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(m_windows->TopLevelWindow(m_windows->FocusWindow()), m_target->Window()) << "target has no focus";
    return *m_target;
}

sender::LoginRecord KeySenderTest::Record(std::string userName, std::string password, std::string sequence) {
    sender::LoginRecord r;
    r.userName = std::move(userName);
    r.password = qk::SecureBuffer(std::string_view(password));
    r.keySequence = std::move(sequence);
    return r;
}

bool KeySenderTest::Send(const sender::LoginRecord& record, uint32_t callFlags) {
    uint32_t id = 1;
    const bool ok = m_engine->SendLogin(m_target->Window(), record, callFlags, 256, id);
    // Keys may still be arriving when SendLogin returns, so the report is left to settle before
    // the test reads it.
    m_target->WaitQuiet();
    return ok;
}

}  // namespace qk::test
