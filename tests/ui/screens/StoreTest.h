/*
 * Gives store tests a headless world where purchases and analytics end in scripted objects owned
 * by the fixture. SetUp fills the price list and installs both services before it creates the
 * IAPManager. Events then pile up in the recorder, stored with the diamond balance at that moment,
 * and tests read them back by name. TearDown unhooks the purchase service before the base world
 * goes.
 */
#pragma once
#include <string>
#include <vector>

#include "core/clock/TimeManager.h"
#include "core/currency/CurrencyManager.h"
#include "platform/services/analytics/AnalyticsServices.h"
#include "ScriptedPurchaseService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "services/iap/IAPManager.h"
#include "ui/hud/HudTest.h"
#include "ui/hud/ViewId.h"

namespace pellmora::test {

// Keeps the events sent to the second analytics service, with the diamond balance at the time.
struct AnalyticsRecorder : platform::SecondAnalyticsService {
    struct Sent {
        std::string name;
        platform::AnalyticsParameters parameters;
        double diamonds;
    };
    std::vector<Sent> sent;

    // Forwards with empty parameters, so events of both forms land in the same list in sending
    // order.
    void ReportEvent(const std::string& name) override { ReportEvent(name, {}); }
    void ReportEvent(const std::string& name, const platform::AnalyticsParameters& p) override {
        // The balance is read during the call, so a test can tell whether diamonds were credited
        // before or after the event.
        sent.push_back({name, p, CurrencyManager::GetBalance(CurrencyType::Diamond)});
    }
    void SendBufferedEvents() override {}
};

// A headless world with a game clock, a scripted purchase service that lists all eight
// products, an IAPManager and a recording analytics service.
class StoreWorldTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine->CreateObject("TimeManager")->Add<TimeManager>();
        // The price is a dollar sign plus the id from its thirteenth character on. An id shorter
        // than 12 characters would make substr throw.
        for (const char* id : {IAPManager::GoldenEntrance, IAPManager::DiamondPackOne, IAPManager::DiamondPackTwo,
                               IAPManager::DiamondPackThree, IAPManager::DiamondPackFour, IAPManager::DiamondPackFive,
                               IAPManager::DiamondPackSix, IAPManager::Janitor})
            purchases.prices[id] = "$" + std::string(id).substr(12);
        platform::purchases::PurchaseService::Use(&purchases);
        platform::AnalyticsServices::Set(nullptr, nullptr, &analytics);
        engine->CreateObject("IAP")->Add<IAPManager>();
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it must not outlast it.
        platform::purchases::PurchaseService::Use(nullptr);
        HudTest::TearDown();
    }

    platform::Label* AddLabel(platform::Node& parent, const std::string& name) {
        return parent.AddChild(Element(name))->Add<platform::Label>();
    }
    platform::Button* AddButton(platform::Node& parent, const std::string& name) {
        platform::Node* o = parent.AddChild(Element(name));
        o->Add<platform::Image>();
        return o->Add<platform::Button>();
    }
    platform::View* AddView(platform::Node& parent, const std::string& name, int id) {
        platform::Node* o = parent.AddChild(Element(name, {0, 0}, {1080, 1920}));
        auto* view = o->Add<platform::View>();
        view->category = platform::ViewCategory::GamePlay;
        view->id = id;
        view->startHidden = true;
        return view;
    }

    // Repeated names stay in the list, so comparing it also checks how often an event went out.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const auto& s : analytics.sent) names.push_back(s.name);
        return names;
    }

    platform::purchases::ScriptedPurchaseService purchases;
    AnalyticsRecorder analytics;
};

}  // namespace pellmora::test
