// The tree list with many rows, as a small hostile database gives it (65,535
// folders from a few bytes): filling it, and what every command-state pass
// asks of it (the selected rows, their position, a row by id).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "treelist/TreeList.h"

namespace {

using qk::ui::CTreeList;

void Fill(CTreeList& list, int folders) {
    list.DeleteAllRows();
    for (int i = 0; i < folders; ++i)
        list.AddRow(QStringLiteral("Folder %1").arg(i), uint32_t(i + 1), qk::ui::kRowGroup);
}

void BM_FillList(benchmark::State& state) {
    CTreeList list;
    list.SetColumns({QStringLiteral("Name")}, 200);
    for (auto _ : state) Fill(list, int(state.range(0)));
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_FillList)->Arg(4096)->Arg(16384)->Arg(65535)->Unit(benchmark::kMillisecond);

// One row selected in the middle, as after a click.
void BM_SelectedRows(benchmark::State& state) {
    CTreeList list;
    list.SetColumns({QStringLiteral("Name")}, 200);
    Fill(list, int(state.range(0)));
    list.SelectRowOf(uint32_t(state.range(0) / 2), true, true);
    for (auto _ : state) benchmark::DoNotOptimize(list.SelectedRows());
}
BENCHMARK(BM_SelectedRows)->Arg(4096)->Arg(16384)->Arg(65535)->Unit(benchmark::kMicrosecond);

// A command-state pass asks about 40 commands; each looks at the selection
// and its position.
void BM_CommandStatePass(benchmark::State& state) {
    CTreeList list;
    list.SetColumns({QStringLiteral("Name")}, 200);
    Fill(list, int(state.range(0)));
    list.SelectRowOf(uint32_t(state.range(0) / 2), true, true);
    for (auto _ : state) {
        for (int command = 0; command < 40; ++command) {
            const auto rows = list.SelectedRows();
            if (!rows.empty()) benchmark::DoNotOptimize(list.ShownIndex(rows.front()));
            benchmark::DoNotOptimize(list.FindRow(uint32_t(command + 1)));
        }
    }
}
BENCHMARK(BM_CommandStatePass)->Arg(4096)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
