// One accessibility question (the focused control of a window, as the input
// path and the password-field check ask it) to qk_target_app, through the
// worker thread and its private bus connection; and a question to a process
// that is not on the bus (the whole list of applications is walked).
//
// Needs an X session with the accessibility bus and the target program:
//   QK_BIN_DIR=build/bin tests/harness/with-session.sh build/bin/bench_accessibility
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "TargetProcess.h"
#include "x11/AccessibleFocus.h"

namespace {

using namespace qk;

struct Bench {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qk-bench-a11y-" + std::to_string(getpid()));
    std::unique_ptr<test::TargetProcess> target;
    CAccessibleFocus accessible;

    Bench() {
        std::filesystem::create_directories(folder);
        target = std::make_unique<test::TargetProcess>(folder, std::vector<std::string>{"--focus", "password"});
        // The first answers come once the target's bridge has registered.
        for (int i = 0; i < 100 && !accessible.FocusedObject(target->Pid(), "Quillock Test Target"); ++i) usleep(50000);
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

void BM_FocusedObjectOfQtWindow(benchmark::State& state) {
    Bench& b = Bench::Get();
    int answered = 0;
    for (auto _ : state) {
        const auto focused = b.accessible.FocusedObject(b.target->Pid(), "Quillock Test Target");
        answered += focused && focused->roleName == "password text";
        benchmark::DoNotOptimize(focused);
    }
    if (answered != state.iterations()) state.SkipWithError("the password field was not reported every time");
}
BENCHMARK(BM_FocusedObjectOfQtWindow)->Unit(benchmark::kMillisecond);

void BM_ProcessNotOnTheBus(benchmark::State& state) {
    Bench& b = Bench::Get();
    for (auto _ : state) benchmark::DoNotOptimize(b.accessible.FocusedObject(static_cast<uint32_t>(getpid()), ""));
}
BENCHMARK(BM_ProcessNotOnTheBus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
