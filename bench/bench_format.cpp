// Short notation speed: CurrencyFormat::GetShortNotation over amounts from 0 to 1e308 against a
// bare snprintf("%.2f") of the same amounts (goal: within 3x of it). The ratio is printed last.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/currency/CurrencyFormat.h"
#include "platform/device/Culture.h"

namespace {

// 1000 amounts log-spaced from 1 to 1e308, plus 100 below 1000 where most balances start.
std::vector<double> Amounts() {
    std::vector<double> amounts;
    for (int i = 0; i < 1000; ++i) amounts.push_back(std::pow(10.0, 308.0 * i / 999));
    for (int i = 0; i < 100; ++i) amounts.push_back(i * 9.99 + 0.25 * (i % 4));
    return amounts;
}

const std::vector<double> kAmounts = Amounts();

void BM_GetShortNotation(benchmark::State& state) {
    platform::Culture::SetOverride(platform::NumberCulture{".", ","});
    for (auto _ : state) {
        for (double amount : kAmounts) {
            std::string text = CurrencyFormat::GetShortNotation(amount);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kAmounts.size()));
}
BENCHMARK(BM_GetShortNotation);

void BM_SnprintfFixed2(benchmark::State& state) {
    char buffer[400];
    for (auto _ : state) {
        for (double amount : kAmounts) {
            std::snprintf(buffer, sizeof buffer, "%.2f", amount);
            benchmark::DoNotOptimize(buffer);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kAmounts.size()));
}
BENCHMARK(BM_SnprintfFixed2);

// Keeps each benchmark's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto format = reporter.times.find("BM_GetShortNotation");
    const auto snprintf = reporter.times.find("BM_SnprintfFixed2");
    if (format != reporter.times.end() && snprintf != reporter.times.end() && snprintf->second > 0) {
        std::printf("GetShortNotation / snprintf(\"%%.2f\") = %.2fx (goal: at most 3x)\n",
                    format->second / snprintf->second);
    }
    return 0;
}
