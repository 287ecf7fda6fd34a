// Time to make one password with each method, at the dialog's default length
// (8) and its longest (128).

#include <benchmark/benchmark.h>

#include "generator/PasswordGenerator.h"

namespace {

constexpr uint32_t kAllClasses = qk::kClassDigits | qk::kClassSymbols | qk::kClassUpper | qk::kClassLower;

void BM_Generate(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const int length = static_cast<int>(state.range(1));
    char out[129];
    for (auto _ : state) {
        qk::Generate(out, length, length, kAllClasses, method, "#%&");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Generate)
    ->ArgNames({"method", "length"})
    ->ArgsProduct({{1, 2, 3}, {8, 128}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
