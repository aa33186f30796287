/*
 * Writes wallet changes into the two balance labels, opens the store, and flies copies of an icon
 * from a given point to the header before a reward is credited. OnCreate connects the wallet and
 * both buttons. The two public fly-ins differ just in the icon they pass to FlyIn, a coroutine
 * that spawns copies one after another, leaves their movement and removal to tweens, and calls
 * onComplete when the shared list of live copies is empty.
 */
#include "ui/hud/HeaderUI.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>

#include "core/config/GameConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "ui/hud/GameHUD.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<HeaderUI>("HeaderUI");

void HeaderUI::Describe(platform::Fields<HeaderUI>& f) {
    f.Field("dummyGenIcon", &HeaderUI::dummyGenIcon);
    f.Field("dummyCashIcon", &HeaderUI::dummyCashIcon);
    f.Field("canvasGroup", &HeaderUI::canvasGroup);
    f.Field("storeUIView", &HeaderUI::storeUIView);
    f.Field("moneyText", &HeaderUI::moneyText);
    f.Field("diamondAmountText", &HeaderUI::diamondAmountText);
    f.Field("addMoneyButton", &HeaderUI::addMoneyButton);
    f.Field("addDiamondButton", &HeaderUI::addDiamondButton);
    f.Field("multiplierText", &HeaderUI::multiplierText);
}

void HeaderUI::OnCreate() {
    CurrencyManager::OnUpdateBalance.Add(
        [this](CurrencyType currencyId, double amount) { OnUpdateBalance(currencyId, amount); }, this);
    if (addMoneyButton) addMoneyButton->onClick.Add([this] { OpenStore(); }, this);
    if (addDiamondButton) addDiamondButton->onClick.Add([this] { OpenStore(); }, this);
    SetMultiplier(0.0f);
}

void HeaderUI::OnUpdateBalance(CurrencyType currencyId, double amount) {
    if (currencyId == CurrencyType::Money) {
        if (moneyText) moneyText->SetText(CurrencyFormat::GetShortNotation(amount));
    } else if (currencyId == CurrencyType::Diamond) {
        if (diamondAmountText) diamondAmountText->SetText(CurrencyFormat::GetShortNotation(amount));
    }
}

void HeaderUI::SetMultiplier(float multiplier) {
    if (!multiplierText) return;
    // Up to and including 1 the label is emptied, which is how OnCreate starts it with 0; 1.5
    // reads "x1.5 Boost".
    multiplierText->SetText(multiplier <= 1.0f ? std::string() : fmt::format("x{} Boost", multiplier));
}

void HeaderUI::OpenStore() {
    // A store already on show leaves the HUD and the other views as they are. Otherwise the order
    // counts: HideAll comes before Show, so that it cannot take the store down again.
    if (storeUIView && storeUIView->IsVisible()) return;
    if (GameHUD::Instance) GameHUD::Instance->Hide();
    platform::ViewManager::Current().HideAll(true);
    if (storeUIView) storeUIView->Show(true);
}

platform::Routine HeaderUI::AddCashFromPosition(glm::vec3 startPosition, int count, std::function<void()> onComplete) {
    return FlyIn(dummyCashIcon, startPosition, count, std::move(onComplete));
}

platform::Routine HeaderUI::AddGemFromPosition(glm::vec3 startPosition, int count, std::function<void()> onComplete) {
    return FlyIn(dummyGenIcon, startPosition, count, std::move(onComplete));
}

namespace {

// The settings asset, or a blank one (every fly-in setting 0) when none is published.
const GameConfig& FlyInSettings() {
    static const GameConfig blank;
    const GameConfig* config = GameConfig::Instance();
    return config ? *config : blank;
}

// A flying copy of a header icon: the same picture in the same rectangle, beside the icon.
platform::Node* CopyIcon(platform::Node& icon, glm::vec3 position) {
    platform::Node* copy = icon.GetEngine()->CreateObject(icon.Name(), icon.Parent());
    // Kept hidden while it is built; FlyIn shows it once it is in place and last among its
    // siblings.
    copy->SetShown(false);
    if (const auto* rect = icon.Get<platform::UIRect>()) {
        auto* r = copy->Add<platform::UIRect>();
        r->anchorMin = rect->anchorMin;
        r->anchorMax = rect->anchorMax;
        r->pivot = rect->pivot;
        r->sizeOffset = rect->sizeOffset;
    }
    if (const auto* image = icon.Get<platform::Image>()) {
        auto* i = copy->Add<platform::Image>();
        i->sprite = image->sprite;
        i->colour = image->colour;
        i->pointerTarget = image->pointerTarget;
    }
    copy->transform().SetLocalScale(icon.transform().LocalScale());
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

platform::Tween MoveTo(const platform::Ref<platform::Node>& copy, glm::vec3 end, float seconds, platform::Ease ease) {
    // Both lambdas go through the Ref on each call, so a step that comes after the copy was
    // destroyed reads a zero vector and writes nothing.
    return platform::Tweens::To<glm::vec3>([copy] { return copy ? copy->transform().Position() : glm::vec3(0.0f); },
                                           [copy](glm::vec3 p) {
                                               if (copy) copy->transform().SetPosition(p);
                                           },
                                           end, seconds)
        .Easing(ease)
        .BelongTo(copy.Get());
}

}  // namespace

platform::Routine HeaderUI::FlyIn(platform::Ref<platform::Node> icon, glm::vec3 startPosition, int count,
                                  std::function<void()> onComplete) {
    const GameConfig& settings = FlyInSettings();
    // Holds the count between 0 and gemSpawnMax: with a maximum of 10, a request for 25 flies 10
    // icons and one for -3 flies none. This limits the icons alone; the size of the reward is the
    // business of onComplete.
    count = std::max(0, std::min(count, settings.gemSpawnMax));
    // Shared by this routine and the removal of each copy.
    auto live = std::make_shared<std::vector<platform::Ref<platform::Node>>>();

    // The icon is tested before each copy, since it can be destroyed while the routine waits
    // between spawns. Spawning then ends early, the copies already flying are still waited for,
    // and onComplete still runs.
    for (int i = 0; i < count && icon; ++i) {
        platform::Ref<platform::Node> copy = CopyIcon(*icon, startPosition);
        live->push_back(copy);
        copy->MoveLast();
        copy->SetShown(true);

        const glm::vec3 p = copy->transform().Position();
        const glm::vec2 d = platform::Random::Current().InsideUnitCircle();
        // The drawn point lies inside the unit circle, so the radius setting bounds the scatter:
        // (0.5, -0.2) with a radius of 100 adds 50 to x and takes 20 from y.
        const glm::vec3 scatter(p.x + d.x * settings.gemRandomMoveRadius, p.y + d.y * settings.gemRandomMoveRadius,
                                0.0f);
        MoveTo(copy, scatter, settings.gemRandomMoveTime, settings.gemRandomMoveEase);
        // Starts when the scatter move is due to end, so the two do not pull at the position
        // together. The goal is read here, at the spawn: an icon that moves later is not followed.
        MoveTo(copy, icon->transform().Position(), settings.gemMoveTime, settings.gemMoveEase)
            .StartAfter(settings.gemRandomMoveTime);

        // Removed on a stop as well: a location load stops every tween, and the reward of a
        // fly-in under way is still paid instead of being lost.
        platform::Tweens::CallAfter((settings.gemRandomMoveTime + settings.gemMoveTime) * 1.05f, nullptr)
            .OnEnd([live, copy] {
                // The timer runs 5% past both moves, so 0.4 s and 0.6 s give 1.05 s and the copy
                // has arrived before it goes. Leaving the list is what lets the routine finish, so
                // that is done even when the node itself is already gone.
                auto it = std::find(live->begin(), live->end(), copy);
                if (it != live->end()) live->erase(it);
                if (copy) copy->GetEngine()->Destroy(copy.Get());
            });

        co_await platform::Wait::Seconds(settings.gemSpawnDelay);
    }

    auto allLanded = [live] { return live->empty(); };  // named: see Wait::Until
    // With no icon or a count of 0 the list is empty from the start, and onComplete runs without
    // any flight.
    co_await platform::Wait::Until(allLanded);
    if (onComplete) onComplete();
}
