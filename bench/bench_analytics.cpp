// One analytics event stored in full by the three local back-ends: a line appended to the
// attribution file, to the first service's file, and (after "send buffered events") to the
// second's, as AnalyticsManager sends it. Goal: under 20 µs an event.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/analytics/LocalAnalytics.h"

namespace {

void BM_StoreOneEventInThreeLocalServices(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path folder = pattern;
    {
        platform::AnalyticsSettings settings;  // the authored rotation size, no collector
        platform::LocalAnalytics analytics(folder / "analytics", settings, nullptr);
        const platform::AnalyticsParameters parameters = {
            {"generator_id", "reception"}, {"checkpoint", "3"}, {"session", "12"}, {"timer", "59"}};
        for (auto _ : state) {
            analytics.Attribution().SendEvent("generator_checkpoint", parameters);
            analytics.First().DesignEvent("generator_checkpoint", parameters, false);
            analytics.Second().ReportEvent("generator_checkpoint", parameters);
            analytics.Second().SendBufferedEvents();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreOneEventInThreeLocalServices);

}  // namespace

BENCHMARK_MAIN();
