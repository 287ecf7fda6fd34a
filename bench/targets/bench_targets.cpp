// The cost of recognising a window: the fingerprint fold, and the automatic
// login's walk over every application login on a focus change.

#include <benchmark/benchmark.h>

#include <memory>

#include "FakeWindowSystem.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "targets/AutoLogin.h"
#include "targets/TargetBlock.h"

namespace qk {

namespace {

// Times two parts of recognising a window: folding a target block into a fingerprint, and an
// automatic-login pass over a database where no entry matches. The pass runs against a fake window
// system, with stubs for the document and the request sink, so it needs no desktop session. All of
// these are set up before the timed loop, which then repeats the same activation.
void BM_Fingerprint(benchmark::State& state) {
    const auto block = qk::BuildTargetBlock(qk::kMatchAll, "/usr/lib/firefox/firefox", "Sign in - Mail",
                                            "0001/filler>password text/firefox");
    for (auto _ : state) benchmark::DoNotOptimize(qk::Fingerprint(qk::kMatchAll, block));
}
BENCHMARK(BM_Fingerprint);

// Reports itself neither paused nor busy, and ignores RaiseBusy, so its answers are the same in
// every iteration.
class CNoDocument : public qk::IAutoLoginDocument {
public:
    bool AutoLoginPaused() const override { return false; }
    int BusyCount() const override { return 0; }
    void RaiseBusy() override {}
};

// Takes ownership of a request and destroys it on return.
class CDropRequests : public qk::login::ILoginRequestSink {
public:
    void PostLoginRequest(std::unique_ptr<qk::login::LoginRequest>) override {}
};

// One focus change into a window that none of `range(0)` automatic logins matches.
void BM_AutoLoginWalk(benchmark::State& state) {
    CPwdDatabase db;
    CDbLock lock(&db);
    uint32_t root = 0;
    db.RootFolder(qk::kKindApp, &root);
    for (int i = 0; i < state.range(0); ++i) {
        auto item = std::make_unique<CPwdAppItem>();
        item->SetFlags(qk::kEntryAutoLogin);
        item->SetMatchFlags(qk::kMatchAll);
        // Program and title carry the entry's number, as in program3 and Window title 3, and so
        // differ from those of the windows below.
        item->SetTargetBlock(qk::BuildTargetBlock(qk::kMatchAll, "program" + std::to_string(i),
                                                  "Window title " + std::to_string(i), "0001/filler>text/App"));
        db.AddEntry(root, std::move(item));
    }
    CFakeWindowSystem ws;
    ws.windows[100] = {0, "Unrelated window", "Other", 0, "", "/usr/bin/other", false};
    ws.windows[101] = {100, "", "", 1, "filler>text", "", false};
    CNoDocument document;
    CDropRequests requests;
    qk::CNoWebPageSource web;
    qk::CHandledWindows handled(ws);
    // The last argument receives a duration and returns at once, so a wait made through it adds
    // nothing to the measured time.
    qk::CAutoLogin autoLogin(ws, &web, lock, document, handled, requests, nullptr, 10, {},
                             [](std::chrono::milliseconds) {});
    for (auto _ : state) autoLogin.TargetActivated(101);
    // Counts logins, not activations: 10 iterations over 1000 logins are 10,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoLoginWalk)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qk

BENCHMARK_MAIN();
