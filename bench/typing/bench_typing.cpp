// Typing throughput into qk_target_app: the key engine at SendSpeed 100 beside
// `xdotool type --delay 0`, the same texts (2,000 ASCII characters; 500 mixed
// ones: Latin, Greek, Cyrillic, CJK, symbols and one emoji) into the same
// target in the same run. Each iteration clears the user field, waits until
// the window manager is idle, types, and stops the clock when the target
// reports the whole text (or, when it never does, at the last change it
// reported); then it waits until the window manager is idle again, so that
// the manager's CPU time per run holds all the work the run caused (keymap
// changes make it read the keyboard map again). Reported per run: characters
// per second, exact runs, characters lost or changed, the window manager's CPU
// time and the times it was switched to (QK_WM_PID, exported by the session
// harness), and the keymap changes the X server announced.
//
// Needs an X session and the target program:
//   QK_BIN_DIR=build/bin tests/harness/with-session.sh build/bin/bench_typing
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <memory>
#include <thread>

#include "TargetProcess.h"
#include "keysender/X11KeySender.h"
#include "keyseq/KeyNames.h"
#include "sender/KeyEngine.h"
#include "sender/LoginRecord.h"
#include "sender/SenderFlags.h"
#include "database/EntryKinds.h"
#include "x11/X11WindowSystem.h"

extern char** environ;

namespace {

using namespace qk;
using Clock = std::chrono::steady_clock;

size_t CodePoints(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// 2,000 characters: every printable ASCII sign among words.
std::string AsciiText() {
    const std::string block =
        "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! "
        "0123456789 ~`!@#$%^&*()-_=+[{]}\\|;:'\",<.>/? Pack my box with five dozen liquor jugs; "
        "sphinx of black quartz, judge my vow. ";
    std::string text;
    while (text.size() < 2000) text += block;
    text.resize(2000);
    return text;
}

// 500 characters: Latin, Greek, Cyrillic, CJK and symbols among ASCII, one emoji.
std::string MixedText() {
    const char* const pieces[] = {
        "Gr\xC3\xBC\xC3\x9F"
        "e ",                      // Grüße
        "d\xC3\xA9j\xC3\xA0 vu ",  // déjà vu
        "\xC5\x82\xC3\xB3"
        "d\xC5\xBA ",                                     // łódź
        "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xA9 ",      // αβγδΩ
        "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C ",      // Жизнь
        "\xD1\x89\xD1\x91\xD1\x82\xD0\xBA\xD0\xB0 ",      // щётка
        "\xE4\xB8\xAD\xE6\x96\x87 ",                      // 中文
        "\xE6\xBC\xA2\xE5\xAD\x97 ",                      // 漢字
        "\xE2\x82\xAC\xC2\xA3\xC2\xA5 ",                  // €£¥
        "\xE2\x84\xA2\xC2\xA9\xE2\x88\x9E\xE2\x89\xA0 ",  // ™©∞≠
        "fox 42; ",
    };
    std::string text = "\xF0\x9F\x94\x91 ";  // 🔑, the one emoji
    for (size_t i = 0;; ++i) {
        const std::string piece = pieces[i % std::size(pieces)];
        if (CodePoints(text) + CodePoints(piece) > 500) break;
        text += piece;
    }
    while (CodePoints(text) < 500) text += 'x';
    return text;
}

const std::string kAsciiText = AsciiText();
const std::string kMixed = MixedText();

// CPU time of the window manager so far, in seconds (0 without QK_WM_PID).
double WindowManagerCpu() {
    const char* pid = std::getenv("QK_WM_PID");
    if (!pid || !*pid) return 0;
    // Nanoseconds on the CPU, where the kernel keeps them; clock ticks otherwise.
    std::ifstream sched(std::string("/proc/") + pid + "/schedstat");
    double ns = 0;
    if (sched >> ns) return ns * 1e-9;
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The times the window manager was switched to so far (woken, mostly).
double WindowManagerSwitches() {
    const char* pid = std::getenv("QK_WM_PID");
    if (!pid || !*pid) return 0;
    std::ifstream status(std::string("/proc/") + pid + "/status");
    double switches = 0;
    for (std::string line; std::getline(status, line);)
        if (line.find("ctxt_switches:") != std::string::npos)
            switches += std::atof(line.substr(line.find(':') + 1).c_str());
    return switches;
}

// Waits until the window manager used no CPU for 300 ms (at most a minute).
void WaitWindowManagerIdle() {
    if (!std::getenv("QK_WM_PID")) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    double last = WindowManagerCpu();
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double now = WindowManagerCpu();
        if (now - last < 1e-4) return;
        last = now;
    }
}

// Counts the keymap changes the X server announces (to a keyboard-extension
// client like ours as its map notifications, to others as MappingNotify).
class KeymapChanges {
public:
    KeymapChanges() : m_display(XOpenDisplay(nullptr)) {
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (m_display && XkbQueryExtension(m_display, &opcode, &m_xkbEvent, &error, &major, &minor))
            XkbSelectEvents(m_display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
        else
            m_xkbEvent = -1;
    }
    ~KeymapChanges() {
        if (m_display) XCloseDisplay(m_display);
    }
    // The changes announced since the last call.
    int Take() {
        if (!m_display) return 0;
        XSync(m_display, False);
        int n = 0;
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            n += e.type == MappingNotify ||
                 (e.type == m_xkbEvent && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbMapNotify);
        }
        return n;
    }

private:
    Display* m_display;
    int m_xkbEvent = -1;
};

class NoDialogs final : public sender::ISenderUi {
public:
    sender::BoxAnswer MessageBox(WindowHandle, const std::string&, const std::string&, sender::BoxStyle) override {
        return sender::BoxAnswer::kYes;
    }
    sender::LoginChoice ChooseLogin(WindowHandle, uint32_t, uint32_t id) override { return {true, id}; }
};

class FullSpeed final : public sender::ISenderSettings {
public:
    sender::SenderSettings Current() const override { return {100, false}; }
};

// One target and one engine for the whole run.
struct Bench {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qk-bench-typing-" + std::to_string(getpid()));
    std::unique_ptr<test::TargetProcess> target;
    CX11WindowSystem windows{nullptr};
    CAccessibleFocus accessible;
    keysender::CX11KeySender x11{windows, accessible};
    NoDialogs ui;
    FullSpeed settings;
    std::unique_ptr<sender::CKeyEngine> engineOwner = x11.MakeKeyEngine(ui, settings);
    sender::CKeyEngine& engine = *engineOwner;
    keysender::CX11KeyOutput& keys = x11.Keys();
    keysender::CX11FocusControl& focus = x11.Focus();
    KeymapChanges keymaps;

    Bench() {
        std::filesystem::create_directories(folder);
        target = std::make_unique<test::TargetProcess>(folder);
    }
    ~Bench() {
        target.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static Bench& Get() {
        static Bench bench;
        return bench;
    }
};

bool RunXdotool(const std::string& text) {
    std::vector<std::string> args{"xdotool", "type", "--delay", "0", "--", text};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// kEngine plays the text as a key sequence; kEngineLogin types it as the
// password of a login, as a login is sent: with the check before every key
// that the target still holds the focus (under a server grab).
enum class Typer { kEngine, kEngineLogin, kXdotool };

bool SendAsLogin(Bench& b, const std::string& text) {
    sender::LoginRecord record;
    record.keySequence = "<PASSWORD>";
    record.password = qk::SecureBuffer(text);
    uint32_t id = 1;
    return b.engine.SendLogin(b.target->Window(), record, sender::kCallNoConfirmation, qk::kKindApp, id);
}

void BM_Type(benchmark::State& state, Typer typer, const std::string& text) {
    Bench& b = Bench::Get();
    if (!b.keys.IsConnected() || !b.target->Window()) {
        state.SkipWithError("no X session or no target program");
        return;
    }
    const size_t characters = test::TargetReport::CodePoints(text).size();
    size_t wrong = 0, complete = 0, keymapChanges = 0;
    double wmCpu = 0, wmSwitches = 0;
    for (auto _ : state) {
        b.focus.SetFocus(b.target->Window());
        b.engine.PlaySequence("<CTRL>a<KST><DEL>");
        b.target->WaitFor([](const test::TargetReport& r) { return r.LastText("user").empty(); },
                          std::chrono::seconds(3));
        b.target->WaitQuiet(std::chrono::milliseconds(200));
        WaitWindowManagerIdle();
        b.keymaps.Take();
        const double wmBefore = WindowManagerCpu();
        const double switchesBefore = WindowManagerSwitches();

        const auto start = Clock::now();
        if (typer == Typer::kEngine)
            b.engine.PlaySequence(keyseq::EscapeText(text));
        else if (typer == Typer::kEngineLogin) {
            if (!SendAsLogin(b, text)) {
                state.SkipWithError("the login was not sent");
                return;
            }
        } else if (!RunXdotool(text)) {
            state.SkipWithError("xdotool failed");
            return;
        }
        const bool whole = b.target->WaitFor(
            [&text](const test::TargetReport& r) { return r.LastText("user") == text; }, std::chrono::seconds(20));
        if (!whole) b.target->WaitQuiet(std::chrono::milliseconds(500));
        const auto end = whole ? Clock::now() : b.target->Report().LastChange();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        WaitWindowManagerIdle();
        wmCpu += WindowManagerCpu() - wmBefore;
        wmSwitches += WindowManagerSwitches() - switchesBefore;
        keymapChanges += size_t(b.keymaps.Take());
        const std::string arrived = b.target->Report().LastText("user");
        wrong += test::TargetReport::CharactersWrong(text, arrived);
        complete += whole;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * characters));
    state.counters["chars"] = static_cast<double>(characters);
    state.counters["wrong_per_run"] = static_cast<double>(wrong) / static_cast<double>(state.iterations());
    state.counters["exact_runs"] = static_cast<double>(complete);
    const double runs = static_cast<double>(state.iterations());
    state.counters["wm_cpu_ms_per_run"] = wmCpu * 1e3 / runs;
    state.counters["wm_switches_per_run"] = wmSwitches / runs;
    state.counters["keymap_changes_per_run"] = static_cast<double>(keymapChanges) / runs;
    state.counters["chars_per_s"] =
        benchmark::Counter(static_cast<double>(characters) * runs, benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Type, engine_ascii, Typer::kEngine, kAsciiText)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, login_ascii, Typer::kEngineLogin, kAsciiText)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, xdotool_ascii, Typer::kXdotool, kAsciiText)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, engine_mixed, Typer::kEngine, kMixed)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, login_mixed, Typer::kEngineLogin, kMixed)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, xdotool_mixed, Typer::kXdotool, kMixed)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
