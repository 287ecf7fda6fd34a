// Typing throughput into qk_target_app: the key engine at SendSpeed 100 beside
// `xdotool type --delay 0`, the same texts into the same target in the same
// run. Each iteration clears the user field, types, and stops the clock when
// the target reports the whole text (or, when it never does, at the last
// change it reported); the characters lost or changed are counted for both.
//
// Needs an X session and the target program:
//   QK_BIN_DIR=build/bin tests/harness/with-session.sh build/bin/bench_typing
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "MixedText.h"
#include "TargetProcess.h"
#include "keysender/X11KeySender.h"
#include "keyseq/KeyNames.h"
#include "sender/KeyEngine.h"
#include "x11/X11WindowSystem.h"

extern char** environ;

namespace {

using namespace qk;
using Clock = std::chrono::steady_clock;

const std::string kAsciiText =
    "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! "
    "0123456789 ~`!@#$%^&*()-_=+[{]}\\|;:'\",<.>/? Pack my box with five dozen liquor jugs; "
    "sphinx of black quartz, judge my vow.";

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
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qk-bench-typing-" + std::to_string(getpid()));
    std::unique_ptr<test::TargetProcess> target;
    CX11WindowSystem windows{nullptr};
    CAccessibleFocus accessible;
    keysender::CX11KeySender x11{windows, accessible};
    NoDialogs ui;
    FullSpeed settings;
    sender::CKeyEngine engine{x11.Services(ui, settings)};
    keysender::CX11KeyOutput& keys = x11.Keys();
    keysender::CX11FocusControl& focus = x11.Focus();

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

enum class Typer { kEngine, kXdotool };

void BM_Type(benchmark::State& state, Typer typer, const std::string& text) {
    Bench& b = Bench::Get();
    if (!b.keys.IsConnected() || !b.target->Window()) {
        state.SkipWithError("no X session or no target program");
        return;
    }
    const size_t characters = test::TargetReport::CodePoints(text).size();
    size_t wrong = 0, complete = 0;
    for (auto _ : state) {
        b.focus.SetFocus(b.target->Window());
        b.engine.PlaySequence("<CTRL>a<KST><DEL>");
        b.target->WaitFor([](const test::TargetReport& r) { return r.LastText("user").empty(); }, std::chrono::seconds(3));
        b.target->WaitQuiet(std::chrono::milliseconds(200));

        const auto start = Clock::now();
        if (typer == Typer::kEngine) b.engine.PlaySequence(keyseq::EscapeText(text));
        else if (!RunXdotool(text)) { state.SkipWithError("xdotool failed"); return; }
        const bool whole = b.target->WaitFor([&text](const test::TargetReport& r) { return r.LastText("user") == text; },
                                             std::chrono::seconds(20));
        if (!whole) b.target->WaitQuiet(std::chrono::milliseconds(500));
        const auto end = whole ? Clock::now() : b.target->Report().LastChange();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        const std::string arrived = b.target->Report().LastText("user");
        wrong += test::TargetReport::CharactersWrong(text, arrived);
        complete += whole;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * characters));
    state.counters["chars"] = static_cast<double>(characters);
    state.counters["wrong_per_run"] = static_cast<double>(wrong) / static_cast<double>(state.iterations());
    state.counters["exact_runs"] = static_cast<double>(complete);
}

BENCHMARK_CAPTURE(BM_Type, engine_ascii, Typer::kEngine, kAsciiText)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, xdotool_ascii, Typer::kXdotool, kAsciiText)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, engine_mixed, Typer::kEngine, test::kMixedText)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Type, xdotool_mixed, Typer::kXdotool, test::kMixedText)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
