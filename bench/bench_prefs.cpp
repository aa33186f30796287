// Preference store speed: every write is a committed SQLite transaction (goal under 50 µs),
// every read is answered from memory (goal under 2 µs).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

using platform::PreferenceStore;

constexpr int kOperations = 100000;
constexpr int kKeys = 64;

// The store is opened in a fresh folder under the temp folder (TMPDIR picks another disk).
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        _folder = pattern;
        store = std::make_unique<platform::SqlitePreferenceStore>(_folder);
    }
    ~TempStore() {
        store.reset();
        std::filesystem::remove_all(_folder);
    }
    std::unique_ptr<platform::SqlitePreferenceStore> store;

private:
    std::filesystem::path _folder;
};

// Keys shaped like the game's own, some of them composite.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("GeneratorModel_room" + std::to_string(i) + "CurrentLevel");
    return keys;
}

void Fill(PreferenceStore& store, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
    store.SetString("Money", "123456789.123457");
}

void BM_SqliteSetInt(benchmark::State& state) {
    TempStore temp;
    std::vector<std::string> keys = Keys();
    int i = 0;
    for (auto _ : state) {
        temp.store->SetInt(keys[i % kKeys], i);
        ++i;
    }
}
BENCHMARK(BM_SqliteSetInt)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// The wallet writes its balance as text on every change.
void BM_SqliteSetString(benchmark::State& state) {
    TempStore temp;
    std::string money = "123456789.123457";
    for (auto _ : state) {
        money.back() = static_cast<char>('0' + (money.back() - '0' + 1) % 10);
        temp.store->SetString("Money", money);
    }
}
BENCHMARK(BM_SqliteSetString)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
    TempStore temp;
    std::vector<std::string> keys = Keys();
    Fill(*temp.store, keys);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt(keys[i++ % kKeys], 1));
}
BENCHMARK(BM_SqliteGetInt)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetString(benchmark::State& state) {
    TempStore temp;
    Fill(*temp.store, Keys());
    const std::string key = "Money", fallback = "0";
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetString(key, fallback));
}
BENCHMARK(BM_SqliteGetString)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// A start's open: the check of the file, the read of the table and the backup copy.
void BM_SqliteOpen(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path folder = pattern;
    {
        platform::SqlitePreferenceStore store(folder);
        Fill(store, Keys());
    }
    for (auto _ : state) platform::SqlitePreferenceStore store(folder);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SqliteOpen)->Iterations(200)->Unit(benchmark::kMillisecond);

// The first run's name and money together, in one transaction.
void BM_SqliteTransactionOfTwo(benchmark::State& state) {
    TempStore temp;
    int i = 0;
    for (auto _ : state) {
        temp.store->Transaction([&] {
            temp.store->SetString("UserName", "Player_" + std::to_string(i++));
            temp.store->SetString("Money", "120");
        });
    }
}
BENCHMARK(BM_SqliteTransactionOfTwo)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_MemoryGetInt(benchmark::State& state) {
    platform::MemoryPreferenceStore store;
    std::vector<std::string> keys = Keys();
    Fill(store, keys);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % kKeys], 1));
}
BENCHMARK(BM_MemoryGetInt)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
