#include "target_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "common/resource_strings.h"
#include "rsc/string_table.h"

extern char** environ;

namespace qk::test {

namespace fs = std::filesystem;

namespace {

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) { out += s[i]; continue; }
        const char c = s[++i];
        if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'r') out += '\r';
        else if (c == 'x' && i + 2 < s.size()) { out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)); i += 2; }
        else out += c;
    }
    return out;
}

std::vector<std::string> Split(const std::string& line, size_t parts) {
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() + 1 < parts) {
        const size_t sp = line.find(' ', at);
        if (sp == std::string::npos) break;
        out.push_back(line.substr(at, sp - at));
        at = sp + 1;
    }
    out.push_back(line.substr(std::min(at, line.size())));
    return out;
}

fs::path BinDir() {
    const char* bin = std::getenv("QK_BIN_DIR");
    return bin ? fs::path(bin) : fs::path(".");
}

}  // namespace

TargetApp::TargetApp(const fs::path& folder, const std::vector<std::string>& args) {
    static int counter = 0;
    m_out = folder / ("target-" + std::to_string(++counter) + ".log");
    const std::string exe = (BinDir() / "qk_target_app").string();
    std::vector<std::string> argv{exe, "--out", m_out.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, cargv.data(), environ) != 0) return;
    m_pid = pid;
    WaitFor([](const TargetApp& t) {
        for (const auto& l : t.Lines())
            if (l.starts_with("ready ")) return true;
        return false;
    });
    for (const auto& l : Lines())
        if (l.starts_with("ready ")) m_window = static_cast<WindowHandle>(std::stoul(Split(l, 3)[1]));
}

TargetApp::~TargetApp() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

std::vector<std::string> TargetApp::Lines() const {
    std::ifstream in(m_out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string TargetApp::LastText(const std::string& field) const {
    std::string text;
    const std::string prefix = "text " + field + " ";
    for (const auto& l : Lines()) {
        if (l.starts_with(prefix)) text = Unescape(l.substr(prefix.size()));
        else if (l == "text " + field) text.clear();
    }
    return text;
}

std::vector<std::string> TargetApp::Keys() const {
    std::vector<std::string> keys;
    for (const auto& l : Lines()) {
        if (!l.starts_with("key ")) continue;
        const auto p = Split(l, 6);  // key field name mods keysym text
        if (p.size() < 4) continue;
        const std::string& name = p[2];
        if (name == "Shift" || name == "Control" || name == "Alt" || name == "Meta" || name == "AltGr") continue;
        keys.push_back(p[3] == "-" ? name : name + "/" + p[3]);
    }
    return keys;
}

bool TargetApp::WaitFor(const std::function<bool(const TargetApp&)>& pred, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred(*this)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pred(*this);
}

void TargetApp::WaitQuiet(std::chrono::milliseconds quiet) const {
    size_t seen = Lines().size();
    auto last = std::chrono::steady_clock::now();
    const auto deadline = last + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const size_t now = Lines().size();
        if (now != seen) { seen = now; last = std::chrono::steady_clock::now(); }
        else if (std::chrono::steady_clock::now() - last >= quiet) return;
    }
}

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
    SetLayout("us");
    m_windows = std::make_unique<CX11WindowSystem>(nullptr);
    ASSERT_TRUE(m_windows->IsConnected());
    m_keys = std::make_unique<keysender::CX11KeyOutput>();
    ASSERT_TRUE(m_keys->IsConnected());
    m_focus = std::make_unique<keysender::CX11FocusControl>(*m_windows);
    m_accessible = std::make_unique<CAccessibleFocus>();
    m_probe = std::make_unique<keysender::CAtspiPasswordProbe>(*m_windows, *m_accessible);
    m_engine = std::make_unique<sender::CKeyEngine>(sender::KeyEngineServices{
        m_windows.get(), m_keys.get(), m_focus.get(), m_probe.get(), &m_ui, &m_sleeper, &m_settings,
        static_cast<uint32_t>(getpid())});
}

void KeySenderTest::TearDown() {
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
    m_target->WaitFor([](const TargetApp& t) {
        for (const auto& l : t.Lines())
            if (l.starts_with("focus ")) return true;
        return false;
    });
    // The window manager settles its own idea of the focus after a window
    // opens (and after the last test's closed): wait until ours holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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
    m_target->WaitQuiet();
    return ok;
}

}  // namespace qk::test
