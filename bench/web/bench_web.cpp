// Full read and full fill of a page with 500 form elements spread over three
// documents: the top page, a same-site frame and a cross-site frame (a
// separate renderer reached through its own session). Headless Chromium,
// pages served from 127.0.0.1 by the benchmark itself.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

#include "BrowserConnection.h"
#include "DevToolsAutomation.h"
#include "TestHttpServer.h"
#include "iesupport/IeFillFlags.h"
#include "iesupport/IeSupport.h"

namespace {

// A form of n elements: mostly text inputs, with passwords, check boxes and
// selection lists among them, as large forms have.
std::string Form(const std::string& prefix, int n) {
    std::string html = "<form>";
    for (int i = 0; i < n; ++i) {
        const std::string name = prefix + std::to_string(i);
        switch (i % 10) {
        case 3: html += "<input type=\"password\" name=\"" + name + "\">"; break;
        case 5: html += "<input type=\"checkbox\" name=\"" + name + "\">"; break;
        case 7:
            html += "<select name=\"" + name + "\"><option>a</option><option>b</option><option>c</option></select>";
            break;
        default: html += "<input name=\"" + name + "\">"; break;
        }
    }
    return html + "</form>";
}

struct BenchPage {
    TestHttpServer server;
    ie::WndHandle window = 0;
    std::unique_ptr<CIePageInfo> stored;

    BenchPage() {
        server.AddPage("/big", "<html><head><title>Big</title></head><body>" + Form("t", 100) +
                                   "<iframe src=\"/same\"></iframe>"
                                   "<iframe src=\"http://localhost:{PORT}/cross\"></iframe></body></html>");
        server.AddPage("/same", "<html><body>" + Form("s", 200) + "</body></html>");
        server.AddPage("/cross", "<html><body>" + Form("c", 200) + "</body></html>");
        ie::BrowserLaunchOptions options = ie::BrowserOptionsFromEnvironment();
        options.headless = true;
        ie::BrowserConnection::Instance().SetLaunchOptions(options);
        ie::IeSetAutomation(&ie::DevToolsAutomation::Instance());
        window = IEOpenExplorer(server.Url("/big"), 0, 30);
        stored = std::make_unique<CIePageInfo>();
        if (!window || !IEGetPageInfo(window, stored.get(), false)) return;
        for (const auto& e : stored->Elements()) {
            if (e->Type() == ie::kElText || e->Type() == ie::kElPassword) e->SetText("value-" + e->Name());
            if (e->Type() == ie::kElCheckBox) e->SetChecked(1);
            if (e->Type() == ie::kElSelect) e->Sel()->SetSelIndex(2);
        }
    }
};

BenchPage& Page() {
    static BenchPage page;
    return page;
}

void BM_FullRead(benchmark::State& state) {
    BenchPage& p = Page();
    if (!p.window || p.stored->ElementCount() != 500) {
        state.SkipWithError("the page did not load with 500 elements");
        return;
    }
    for (auto _ : state) {
        CIePageInfo page;
        if (!IEGetPageInfo(p.window, &page, false) || page.ElementCount() != 500) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(page.ElementCount());
    }
}
BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_FullFill(benchmark::State& state) {
    BenchPage& p = Page();
    if (!p.window || p.stored->ElementCount() != 500) {
        state.SkipWithError("the page did not load with 500 elements");
        return;
    }
    for (auto _ : state) {
        uint32_t options = ie::kFillCheckTitle | ie::kFillCheckAddress | ie::kFillCheckComplete | ie::kFillCheckOrder;
        if (!IeSetPageContent(p.window, *p.stored, options, nullptr)) state.SkipWithError("fill failed");
    }
}
BENCHMARK(BM_FullFill)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ie::BrowserConnection::Instance().Shutdown();
    return 0;
}
