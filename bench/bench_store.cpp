// The store's speed: one repaint of every button and price with all eight price look-ups
// answered (goal under 50 µs), and one purchase on the local store from initiate to granted,
// its ledger writes included (goal under 100 µs).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config/GameConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/services/purchases/LocalStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"
#include "services/iap/IAPManager.h"
#include "ui/screens/StoreScreen.h"

namespace {

namespace purchases = platform::purchases;
constexpr float kFrame = 1.0f / 40.0f;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellmora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

purchases::LocalStoreCatalogue Catalogue() {
    purchases::LocalStoreCatalogue c;
    for (const char* id : {IAPManager::GoldenEntrance, IAPManager::DiamondPackOne, IAPManager::DiamondPackTwo,
                           IAPManager::DiamondPackThree, IAPManager::DiamondPackFour, IAPManager::DiamondPackFive,
                           IAPManager::DiamondPackSix, IAPManager::Janitor})
        c.products.push_back({id, id, "", "$0.99"});
    return c;
}

// A headless engine with an initialized IAPManager on a local store that approves at once.
struct World {
    World() {
        platform::Statics::ResetAll();
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        GameConfig::SetInstance(&config);
        config.smallBoxCost = {CurrencyType::Diamond, 50};
        config.goldBoxCost = {CurrencyType::Diamond, 150};
        store = std::make_unique<purchases::LocalStore>(folder.path, Catalogue(), purchases::Confirmation::Approve);
        purchases::PurchaseService::Use(store.get());
        platform::EngineOptions options;
        options.seed = 1;
        options.manualClock = &clock;
        engine = std::make_unique<platform::Engine>(options);
        platform::InstallUi(*engine);
        engine->CreateObject("IAP")->Add<IAPManager>();
        engine->RunFrames(2, kFrame);
    }
    ~World() {
        engine.reset();
        purchases::PurchaseService::Use(nullptr);
        store.reset();
        platform::Statics::ResetAll();
    }

    TempFolder folder;
    GameConfig config;
    platform::ManualClock clock;
    std::unique_ptr<purchases::LocalStore> store;
    std::unique_ptr<platform::Engine> engine;
};

template <class T>
T* Add(platform::Node& parent, const char* name) {
    platform::Node* o = parent.GetEngine()->CreateObject(name, &parent);
    o->Add<platform::UIRect>();
    return o->Add<T>();
}

StoreScreen* MakeStore(platform::Engine& engine) {
    platform::Node* root = engine.CreateObject("Store");
    root->Add<platform::UIRect>();
    auto* s = root->Add<StoreScreen>();
    using B = platform::Button;
    using L = platform::Label;
    s->goldenEntranceButton = Add<B>(*root, "b");
    s->goldenEntrancePriceText = Add<L>(*root, "l");
    s->janitorButton = Add<B>(*root, "b");
    s->janitorAmountText = Add<L>(*root, "l");
    s->giftBonusButton = Add<B>(*root, "b");
    s->giftBonusItemText = Add<L>(*root, "l");
    s->giftBonusAmountText = Add<L>(*root, "l");
    s->money2XBoostButton = Add<B>(*root, "b");
    s->money2XBoostCostText = Add<L>(*root, "l");
    s->money5XBoostButton = Add<B>(*root, "b");
    s->money5XBoostCostText = Add<L>(*root, "l");
    s->boxSmallButton = Add<B>(*root, "b");
    s->boxSmallPriceText = Add<L>(*root, "l");
    s->boxSmallCountText = Add<L>(*root->CreateChild("badge"), "l");
    s->boxLargeButton = Add<B>(*root, "b");
    s->boxLargePriceText = Add<L>(*root, "l");
    s->boxLargeCountText = Add<L>(*root->CreateChild("badge"), "l");
    for (auto* button : {&s->gemsOneButton, &s->gemsTwoButton, &s->gemsThreeButton, &s->gemsFourButton,
                         &s->gemsFiveButton, &s->gemsSixButton})
        *button = Add<B>(*root, "b");
    for (auto* label : {&s->gemsOnePriceText, &s->gemsTwoPriceText, &s->gemsThreePriceText, &s->gemsFourPriceText,
                        &s->gemsFivePriceText, &s->gemsSixPriceText})
        *label = Add<L>(*root, "l");
    return s;
}

// The repaint itself, and the three frames in which its eight look-ups answer (one condition
// wait a frame); the engine holds nothing but the store and the purchase manager.
void BM_StoreRepaintWithPricesAnswered(benchmark::State& state) {
    World world;
    StoreScreen* store = MakeStore(*world.engine);
    world.engine->RunFrames(1, kFrame);
    for (auto _ : state) {
        store->UpdateText();
        world.engine->RunFrames(3, kFrame);
    }
    if (store->gemsSixPriceText->Text() != "$0.99") state.SkipWithError("the look-ups did not answer");
}
BENCHMARK(BM_StoreRepaintWithPricesAnswered)->Unit(benchmark::kMicrosecond);

// The repaint alone: the labels, the interactable flags and the eight look-ups started.
void BM_StoreRepaintCall(benchmark::State& state) {
    World world;
    StoreScreen* store = MakeStore(*world.engine);
    world.engine->RunFrames(1, kFrame);
    for (auto _ : state) {
        store->UpdateText();
        state.PauseTiming();
        world.engine->RunFrames(3, kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreRepaintCall)->Unit(benchmark::kMicrosecond);

// StartPurchase, the frame in which the local store answers, the ledger's delivered and
// finished writes, and the grant listener.
void BM_LocalPurchaseInitiateToGranted(benchmark::State& state) {
    World world;
    int granted = 0;
    IAPManager::PurchaseSuccess.Add([&granted](const IAPManager::Product&) { ++granted; });
    for (auto _ : state) {
        IAPManager::StartPurchase(IAPManager::DiamondPackOne);
        world.engine->Frame(kFrame);
    }
    if (granted != static_cast<int>(state.iterations())) state.SkipWithError("a purchase was not granted");
}
BENCHMARK(BM_LocalPurchaseInitiateToGranted)->Unit(benchmark::kMicrosecond);

// The two ledger writes of a purchase alone.
void BM_LedgerDeliverAndFinish(benchmark::State& state) {
    TempFolder folder;
    purchases::PurchaseLedger ledger(folder.path);
    for (auto _ : state) ledger.Finish(ledger.Deliver(IAPManager::DiamondPackOne));
}
BENCHMARK(BM_LedgerDeliverAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
