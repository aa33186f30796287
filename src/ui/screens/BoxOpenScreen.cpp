#include "ui/screens/BoxOpenScreen.h"

#include "core/audio/AudioManager.h"
#include "core/config/BoxOpener.h"
#include "core/config/GameConfig.h"
#include "core/config/ShopData.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/ViewId.h"
#include "ui/shop/ShopItemCard.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<BoxOpenScreen>("BoxOpenScreen");

void BoxOpenScreen::Describe(platform::Fields<BoxOpenScreen>& f) {
    f.Field("view", &BoxOpenScreen::view);
    f.Field("shopItemCards", &BoxOpenScreen::shopItemCards);
    f.Field("boxRoot", &BoxOpenScreen::boxRoot);
    f.Field("normalBoxAnimator", &BoxOpenScreen::normalBoxAnimator);
    f.Field("rareBoxAnimator", &BoxOpenScreen::rareBoxAnimator);
    f.Field("nextItemOpenDelay", &BoxOpenScreen::nextItemOpenDelay);
    f.Field("itemMoveTime", &BoxOpenScreen::itemMoveTime);
    f.Field("itemScaleTime", &BoxOpenScreen::itemScaleTime);
    f.Field("boxOpenTime", &BoxOpenScreen::boxOpenTime);
}

int BoxOpenScreen::Open() {
    static const int id = platform::Animator::ParameterId("Open");
    return id;
}

namespace {

void ShowGamePlayView(ViewId::GamePlay id, bool show) {
    auto& views = platform::ViewManager::Current();
    show ? views.Show(ViewId::CategoryOf(id), id, true) : views.Hide(ViewId::CategoryOf(id), id, true);
}

platform::CanvasGroup* HeaderGroup() {
    GameHUD* hud = GameHUD::Instance;
    HeaderUI* header = hud ? hud->headerUI.Get() : nullptr;
    return header ? header->canvasGroup.Get() : nullptr;
}

}  // namespace

void BoxOpenScreen::OnFirstFrame() {
    if (!view) return;
    view->onShowStarted.Add([this] { OnShow(); }, this);
    view->onHideStarted.Add([this] { OnHide(); }, this);
}

void BoxOpenScreen::OnShow() {
    AdManager::HideBanner();
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
}

void BoxOpenScreen::OnHide() {
    AdManager::ShowBanner(true);
    if (view) GameManager::RemoveActiveView(view.Get());
}

// One opening at a time: a new box stops the last one wherever it stands. That box is used up
// and what it already marked as owned stays owned.
void BoxOpenScreen::OpenBox(bool gold) {
    if (_screenHandle.InProgress()) platform::RoutineService::Stop(_screenHandle);
    if (view) view->Show(true);
    _isGold = gold;
    _screenHandle = platform::RoutineService::Start(ShowItems());
}

void BoxOpenScreen::ResetScreen() {
    for (const auto& animator : {normalBoxAnimator, rareBoxAnimator})
        if (animator) animator->SetBool(Open(), false);
    const glm::vec3 box = boxRoot ? boxRoot->transform().Position() : glm::vec3(0.0f);
    for (const auto& card : shopItemCards) {
        if (!card) continue;
        card->gameObject().SetActive(false);
        card->transform().SetPosition(box);
        card->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }
}

platform::Routine BoxOpenScreen::ShowItems() {
    if (GameHUD::Instance) GameHUD::Instance->Hide();
    if (platform::CanvasGroup* header = HeaderGroup()) header->alpha = 0.0f;
    ResetScreen();
    if (normalBoxAnimator) normalBoxAnimator->gameObject().SetActive(!_isGold);
    if (rareBoxAnimator) rareBoxAnimator->gameObject().SetActive(_isGold);

    co_await platform::Wait::Seconds(0.15);
    // A fresh press only: the finger that tapped the store's button may still be down.
    auto pressed = [] { return platform::Input::PointerPressed(0); };
    co_await platform::Wait::Until(pressed);

    ShowGamePlayView(ViewId::GamePlay::Store, false);
    for (const auto& animator : {normalBoxAnimator, rareBoxAnimator})
        if (animator) animator->SetBool(Open(), true);

    ShopData* data = GameManager::instance ? GameManager::instance->shopData : nullptr;
    std::vector<PlayerShopModel*> draw;
    if (data) {
        std::vector<PlayerShopModel*> candidates;
        for (PlayerShopModel* item : data->playerShopItems)
            if (item && !item->IsUnlocked()) candidates.push_back(item);
        draw = BoxOpener(candidates, data->boxConfigurations).OpenBox(_isGold ? BoxType::Gold : BoxType::Regular);
    }
    AnalyticsManager::OnBoxOpen(_isGold ? BoxType::Gold : BoxType::Regular);

    for (const auto& card : shopItemCards)
        if (card && card->gameObject().Parent()) card->gameObject().Parent()->SetActive(false);
    // Owned from here on, before they are shown: leaving the screen does not take them back.
    for (std::size_t i = 0; i < draw.size() && i < shopItemCards.size(); ++i) {
        if (draw[i]) draw[i]->SetIsUnlocked(true);
        ShopItemCard* card = shopItemCards[i].Get();
        if (!card) continue;
        if (card->gameObject().Parent()) card->gameObject().Parent()->SetActive(true);
        card->SetData(draw[i]);
    }

    co_await platform::Wait::Seconds(boxOpenTime);
    const GameConfig* config = GameConfig::Instance();
    if (GameConfig::Sound() && config && config->boxOpenMusic) AudioManager::PlayClip(config->boxOpenMusic, true);

    for (std::size_t i = 0; i < draw.size(); ++i) {
        co_await platform::Wait::Seconds(nextItemOpenDelay * static_cast<float>(i));
        ShopItemCard* card = i < shopItemCards.size() ? shopItemCards[i].Get() : nullptr;
        if (!card) continue;
        if (auto* rect = card->gameObject().GetComponent<platform::UIRect>())
            platform::UiTweens::AnchoredPosition(rect, {0.0f, 0.0f}, itemMoveTime);
        platform::Ref<platform::GameObject> object(&card->gameObject());
        platform::Tweens::To<glm::vec3>(
            [object] { return object ? object->transform().LocalScale() : glm::vec3(1.0f); },
            [object](glm::vec3 s) {
                if (object) object->transform().SetLocalScale(s);
            },
            glm::vec3(1.0f), itemScaleTime)
            .SetTarget(&card->transform());
    }

    co_await platform::Wait::Seconds(2.0);
    if (platform::CanvasGroup* header = HeaderGroup()) header->alpha = 1.0f;
    if (normalBoxAnimator) normalBoxAnimator->Play("Idle");
    ShowGamePlayView(ViewId::GamePlay::Shop, true);
    if (view) view->Hide(true);
}
