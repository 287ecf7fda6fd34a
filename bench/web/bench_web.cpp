// Full read and full fill of a page with 500 form elements spread over three
// documents: the top page, a same-site frame and a cross-site frame (a
// separate renderer reached through its own session). Headless Chromium,
// pages served from 127.0.0.1 by the benchmark itself. Each operation reports
// the protocol round trips it waited for. BM_BesidePlainScript runs
// plain_devtools.py (one Runtime.evaluate per document, the same Chromium
// binary and command line, the same pipe transport) on the same page and
// reports, per iteration side by side, how many times slower our read and fill are.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BrowserConnection.h"
#include "DevToolsAutomation.h"
#include "TestHttpServer.h"
#include "iesupport/IeFillFlags.h"
#include "iesupport/IeSupport.h"

namespace qk {

namespace {

// A form of n elements: mostly text inputs, with passwords, check boxes and
// selection lists among them, as large forms have.
std::string Form(const std::string& prefix, int n) {
    std::string html = "<form>";
    for (int i = 0; i < n; ++i) {
        const std::string name = prefix + std::to_string(i);
        switch (i % 10) {
        case 3:
            html += "<input type=\"password\" name=\"" + name + "\">";
            break;
        case 5:
            html += "<input type=\"checkbox\" name=\"" + name + "\">";
            break;
        case 7:
            html += "<select name=\"" + name + "\"><option>a</option><option>b</option><option>c</option></select>";
            break;
        default:
            html += "<input name=\"" + name + "\">";
            break;
        }
    }
    return html + "</form>";
}

ie::BrowserLaunchOptions HeadlessBrowser() {
    ie::BrowserLaunchOptions options = ie::BrowserOptionsFromEnvironment();
    options.headless = true;
    return options;
}

struct BenchPage {
    ie::BrowserConnection browser{HeadlessBrowser()};
    ie::DevToolsAutomation automation{browser};
    TestHttpServer server;
    ie::WndHandle window = 0;
    std::unique_ptr<CIePageInfo> stored;

    BenchPage() {
        server.AddPage("/big", "<html><head><title>Big</title></head><body>" + Form("t", 100) +
                                   "<iframe src=\"/same\"></iframe>"
                                   "<iframe src=\"http://localhost:{PORT}/cross\"></iframe></body></html>");
        server.AddPage("/same", "<html><body>" + Form("s", 200) + "</body></html>");
        server.AddPage("/cross", "<html><body>" + Form("c", 200) + "</body></html>");
        window = IEOpenExplorer(automation, server.Url("/big"), 0, 30);
        stored = std::make_unique<CIePageInfo>();
        if (!window || !IEGetPageInfo(automation, window, stored.get(), false)) return;
        for (const auto& e : stored->Elements()) {
            if (e->Type() == ie::kElText || e->Type() == ie::kElPassword) e->SetText("value-" + e->Name());
            if (e->Type() == ie::kElCheckBox) e->SetChecked(1);
            if (e->Type() == ie::kElSelect) e->Sel()->SetSelIndex(2);
        }
    }
};

std::unique_ptr<BenchPage>& MadePage() {
    static std::unique_ptr<BenchPage> page;
    return page;
}

BenchPage& Page() {
    if (!MadePage()) MadePage() = std::make_unique<BenchPage>();
    return *MadePage();
}

void CountRoundTrips(benchmark::State& state, long before) {
    const long trips = Page().browser.RoundTrips() - before;
    state.counters["round_trips"] = double(trips) / double(std::max<int64_t>(1, int64_t(state.iterations())));
}

void BM_FullRead(benchmark::State& state) {
    BenchPage& p = Page();
    if (!p.window || p.stored->ElementCount() != 500) {
        state.SkipWithError("the page did not load with 500 elements");
        return;
    }
    const long before = Page().browser.RoundTrips();
    for (auto _ : state) {
        CIePageInfo page;
        if (!IEGetPageInfo(p.automation, p.window, &page, false) || page.ElementCount() != 500)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(page.ElementCount());
    }
    CountRoundTrips(state, before);
}
BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_FullFill(benchmark::State& state) {
    BenchPage& p = Page();
    if (!p.window || p.stored->ElementCount() != 500) {
        state.SkipWithError("the page did not load with 500 elements");
        return;
    }
    const long before = Page().browser.RoundTrips();
    for (auto _ : state) {
        uint32_t options = ie::kFillCheckTitle | ie::kFillCheckAddress | ie::kFillCheckComplete | ie::kFillCheckOrder;
        if (!IeSetPageContent(p.automation, p.window, *p.stored, options, nullptr)) state.SkipWithError("fill failed");
    }
    CountRoundTrips(state, before);
}
BENCHMARK(BM_FullFill)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The plain script, started on the same page with a profile of its own.
class PlainScript {
public:
    explicit PlainScript(const std::string& url) {
        ie::BrowserLaunchOptions options = ie::BrowserOptionsFromEnvironment();
        options.headless = true;
        QStringList args{QStringLiteral(QK_PLAIN_DEVTOOLS_SCRIPT), QString::fromStdString(url),
                         QString::fromStdString(ie::FindChromiumBinary(options.binary))};
        for (const auto& a : ie::ChromiumArguments(options, m_profile.path().toStdString()))
            args << QString::fromStdString(a);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"), args);
        m_ready = m_process.waitForStarted(10000) && ReadLine(60000).startsWith("ready 3");
    }
    ~PlainScript() {
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(15000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Ready() const { return m_ready; }
    // The seconds the script measured for the operation; negative on failure.
    double Run(const char* command, int expectedElements) {
        m_process.write(QByteArray(command) + "\n");
        const QList<QByteArray> answer = ReadLine(30000).split(' ');
        if (answer.size() != 2 || answer[1].toInt() != expectedElements) return -1;
        return answer[0].toDouble();
    }

private:
    QByteArray ReadLine(int timeoutMs) {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(timeoutMs)) return {};
        return m_process.readLine().trimmed();
    }
    QTemporaryDir m_profile;
    QProcess m_process;
    bool m_ready = false;
};

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Our read, the script's read, our fill, the script's fill, in each iteration;
// the time shown is ours (read + fill), the counters are medians.
void BM_BesidePlainScript(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchPage& p = Page();
    if (!p.window || p.stored->ElementCount() != 500) {
        state.SkipWithError("the page did not load with 500 elements");
        return;
    }
    PlainScript script(p.server.Url("/big"));
    if (!script.Ready()) {
        state.SkipWithError("plain_devtools.py did not start (python3 and the browser needed)");
        return;
    }
    const uint32_t fillOptions =
        ie::kFillCheckTitle | ie::kFillCheckAddress | ie::kFillCheckComplete | ie::kFillCheckOrder;
    std::vector<double> read, fill, plainRead, plainFill, readRatio, fillRatio;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CIePageInfo page;
        if (!IEGetPageInfo(p.automation, p.window, &page, false) || page.ElementCount() != 500)
            state.SkipWithError("read failed");
        const auto t1 = Clock::now();
        const double sr = script.Run("read", 500);
        const auto t2 = Clock::now();
        uint32_t options = fillOptions;  // the fill reports through it
        if (!IeSetPageContent(p.automation, p.window, *p.stored, options, nullptr)) state.SkipWithError("fill failed");
        const auto t3 = Clock::now();
        const double sf = script.Run("fill", 500);
        if (sr <= 0 || sf <= 0) {
            state.SkipWithError("plain_devtools.py failed");
            break;
        }
        read.push_back(std::chrono::duration<double>(t1 - t0).count());
        fill.push_back(std::chrono::duration<double>(t3 - t2).count());
        plainRead.push_back(sr);
        plainFill.push_back(sf);
        readRatio.push_back(read.back() / sr);
        fillRatio.push_back(fill.back() / sf);
        state.SetIterationTime(read.back() + fill.back());
    }
    state.counters["read_ms"] = Median(read) * 1e3;
    state.counters["plain_read_ms"] = Median(plainRead) * 1e3;
    state.counters["fill_ms"] = Median(fill) * 1e3;
    state.counters["plain_fill_ms"] = Median(plainFill) * 1e3;
    state.counters["read_x_plain"] = Median(readRatio);
    state.counters["fill_x_plain"] = Median(fillRatio);
}
BENCHMARK(BM_BesidePlainScript)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qk

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The browser closes and the page server goes while the application object exists.
    qk::MadePage().reset();
    return 0;
}
