#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedAdService.h"
#include "platform/services/analytics/AnalyticsServices.h"
#include "platform/ui/View.h"
#include "services/ads/AdManager.h"
#include "ui/hud/HudTest.h"
#include "ui/hud/ViewId.h"

namespace pellmora::test {

// A first analytics service that keeps its design events and serves remote values from a map
// once `ready` is set.
class FakeFirstAnalytics : public platform::FirstAnalyticsService {
public:
    struct Sent {
        std::string name;
        platform::AnalyticsParameters parameters;
    };
    std::vector<Sent> events;
    bool ready = false;
    std::map<std::string, std::string> values;

    void Initialize() override {}
    void DesignEvent(const std::string& name, const platform::AnalyticsParameters& parameters, bool) override {
        events.push_back({name, parameters});
    }
    bool IsRemoteConfigReady() const override { return ready; }
    std::string GetRemoteValue(const std::string& key, const std::string& defaultValue) const override {
        auto it = values.find(key);
        return ready && it != values.end() ? it->second : defaultValue;
    }
};

// A world with the scripted advert service, the no-adverts view (hidden) and a live AdManager
// whose first frame has not yet run.
class AdsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (withService)
            service = static_cast<platform::ScriptedAdService*>(
                &platform::AdService::Install(*engine, std::make_unique<platform::ScriptedAdService>()));
        auto o = Element("NoAds", {0, 0}, {600, 600});
        noAds = o->Add<platform::View>();
        noAds->category = platform::ViewCategory::Common;
        noAds->id = static_cast<int>(ViewId::Common::NoAds);
        noAds->startHidden = true;
        engine->Adopt(std::move(o), canvas);
        platform::AnalyticsServices::Set(nullptr, &analytics, nullptr);
        manager = engine->CreateObject("AdManager")->Add<AdManager>();
    }

    // Shows an advert and records every answer its callback gets.
    void Ask(std::vector<bool>& answers) {
        AdManager::instance->ShowRewardedAd(Placement::InvestorReward, [&answers](bool ok) { answers.push_back(ok); });
    }

    bool withService = true;
    FakeFirstAnalytics analytics;
    platform::ScriptedAdService* service = nullptr;
    platform::View* noAds = nullptr;
    AdManager* manager = nullptr;
};

}  // namespace pellmora::test
