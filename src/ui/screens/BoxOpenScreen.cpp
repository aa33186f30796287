/*
 * Draws the contents of a box, makes them the player's at once, and then plays the opening as a
 * show of what is already owned. OpenBox stores the result together with a record of it, and
 * Reveal shows the view and starts ShowItems, which waits for a tap, reveals the cards and deletes
 * the record at its end. A record still there at the next start sends ShowUnseenOpening through
 * the same Reveal. _screenHandle holds the routine in progress, so that a new box can stop it.
 */
#include "ui/screens/BoxOpenScreen.h"

#include "core/audio/AudioManager.h"
#include "core/config/BoxOpener.h"
#include "core/config/GameConfig.h"
#include "core/config/ShopData.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/KillSwitch.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ElementGroup.h"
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
    f.Field("tapText", &BoxOpenScreen::tapText);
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

// Looked up at each use and null when the HUD, its header or the group is missing, so callers must
// test it.
platform::ElementGroup* HeaderGroup() {
    GameHUD* hud = GameHUD::Instance;
    HeaderUI* header = hud ? hud->headerUI.Get() : nullptr;
    return header ? header->canvasGroup.Get() : nullptr;
}

}  // namespace

void BoxOpenScreen::OnFirstFrame() {
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHideStarted.Add([this] { OnHide(); }, this);
    }
    // Kept in _screenHandle like a normal opening, so a box opened while this one still waits for
    // its turn stops it.
    if (PrefsUtility::HasKey(kUnseenOpeningKey)) _screenHandle = platform::RoutineService::Start(ShowUnseenOpening());
}

void BoxOpenScreen::OnShow() {
    AdManager::HideBanner();
    // The entry added here is taken out again by OnHide, so the list follows the view's show and
    // hide events.
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
}

void BoxOpenScreen::OnHide() {
    AdManager::ShowBanner(true);
    if (view) GameManager::RemoveActiveView(view.Get());
}

// Offers the opener just the items that are still locked, so a box cannot win something already
// owned. Without shop data the draw is empty, and callers have to cope with that as well as with
// null entries.
std::vector<PlayerShopModel*> BoxOpenScreen::Draw(bool gold) const {
    ShopData* data = GameManager::instance ? GameManager::instance->shopData : nullptr;
    if (!data) return {};
    std::vector<PlayerShopModel*> candidates;
    for (PlayerShopModel* item : data->playerShopItems)
        if (item && !item->IsUnlocked()) candidates.push_back(item);
    return BoxOpener(candidates, data->boxConfigurations).OpenBox(gold ? BoxType::Gold : BoxType::Regular);
}

// One opening at a time: a new box stops the last one wherever it stands. That box is used up
// and what it won stays owned.
void BoxOpenScreen::OpenBox(bool gold, const std::function<void()>& takeBox) {
    if (_screenHandle.InProgress()) platform::RoutineService::Stop(_screenHandle);
    std::vector<PlayerShopModel*> draw;
    // Taking the box, unlocking the items and writing the record belong in one transaction. Split
    // up, a stop in between could cost a box without a prize, or leave a record that names items
    // the player does not own.
    PrefsUtility::Transaction([&] {
        if (takeBox) takeBox();
        platform::KillSwitch::At("box-taken");
        draw = Draw(gold);
        // The first number is the kind of box, the rest are item ids in draw order with -1 for an
        // empty entry: a gold box with item 12 and one empty entry is stored as 1, 12, -1. Even an
        // empty draw leaves one number, so its opening is still shown later. ShowUnseenOpening
        // relies on this layout.
        std::vector<int> record{gold ? 1 : 0};
        for (PlayerShopModel* item : draw) {
            if (item) item->SetIsUnlocked(true);
            record.push_back(item ? item->id : -1);
        }
        PrefsUtility::SetObject(kUnseenOpeningKey, record);
    });
    platform::KillSwitch::At("box-drawn");
    Reveal(gold, std::move(draw));
}

// Unlocks nothing and writes no record, which is why both a new box and a stored one can come
// through here. _isGold must be set before ShowItems starts, since that picks the box by it.
void BoxOpenScreen::Reveal(bool gold, std::vector<PlayerShopModel*> draw) {
    if (view) view->Show(true);
    _isGold = gold;
    _screenHandle = platform::RoutineService::Start(ShowItems(std::move(draw)));
}

// An opening a quit or a kill kept from the player: shown once the game is up, as the popups
// that open by themselves are. Its items are owned already.
platform::Routine BoxOpenScreen::ShowUnseenOpening() {
    std::vector<int> record;
    try {
        record = PrefsUtility::GetObject<std::vector<int>>(kUnseenOpeningKey, {});
    } catch (const std::exception& e) {
        // A record that cannot be read is set aside and the local one stays empty, so the routine
        // ends below without showing anything.
        PrefsUtility::Quarantine(kUnseenOpeningKey, std::string("an opening that cannot be read: ") + e.what());
    }
    if (record.empty()) co_return;
    const platform::Ref<BoxOpenScreen> self = this;
    co_await GameManager::ShowUiView(view);
    // The wait can last long enough for the screen to be destroyed, so no member is touched before
    // this test.
    if (!self) co_return;
    ShopData* data = GameManager::instance ? GameManager::instance->shopData : nullptr;
    std::vector<PlayerShopModel*> draw;
    for (std::size_t i = 1; i < record.size(); ++i) {
        // An id that no shop item has any more stays in the draw as null, which keeps the later
        // items on their own cards.
        PlayerShopModel* found = nullptr;
        if (data)
            for (PlayerShopModel* item : data->playerShopItems)
                if (item && item->id == record[i]) found = item;
        draw.push_back(found);
    }
    Reveal(record[0] == 1, std::move(draw));
}

// Puts both boxes back to closed and gathers the cards, hidden and at scale 0, at the box's
// position. ShowItems counts on this start: its tweens take each card from there to its slot at
// full size.
void BoxOpenScreen::ResetScreen() {
    for (const auto& animator : {normalBoxAnimator, rareBoxAnimator})
        if (animator) animator->SetBool(Open(), false);
    const glm::vec3 box = boxRoot ? boxRoot->transform().Position() : glm::vec3(0.0f);
    for (const auto& card : shopItemCards) {
        if (!card) continue;
        card->node().SetShown(false);
        card->transform().SetPosition(box);
        card->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }
}

// The draw is taken by value, so the coroutine owns the list across its waits, after the caller's
// vector is gone. The HUD and header are put out of sight first; the header comes back at the end
// of the routine.
platform::Routine BoxOpenScreen::ShowItems(std::vector<PlayerShopModel*> draw) {
    if (GameHUD::Instance) GameHUD::Instance->Hide();
    if (platform::ElementGroup* header = HeaderGroup()) header->alpha = 0.0f;
    ResetScreen();
    if (normalBoxAnimator) normalBoxAnimator->node().SetShown(!_isGold);
    if (rareBoxAnimator) rareBoxAnimator->node().SetShown(_isGold);
    if (tapText) tapText->SetShown(true);

    co_await platform::Wait::Seconds(0.15);
    // A fresh press only: the finger that tapped the store's button may still be down.
    auto pressed = [] { return platform::Input::PointerPressed(0); };
    co_await platform::Wait::Until(pressed);
    platform::KillSwitch::At("box-tapped");

    if (tapText) tapText->SetShown(false);
    ShowGamePlayView(ViewId::GamePlay::Store, false);
    for (const auto& animator : {normalBoxAnimator, rareBoxAnimator})
        if (animator) animator->SetBool(Open(), true);
    AnalyticsManager::OnBoxOpen(_isGold ? BoxType::Gold : BoxType::Regular);

    // All slots are hidden first and then just those with a drawn item are shown, so a draw of 2
    // on 3 cards leaves no empty slot from an earlier box.
    for (const auto& card : shopItemCards)
        if (card && card->node().Parent()) card->node().Parent()->SetShown(false);
    // Owned since the draw: the cards only show what the player has.
    for (std::size_t i = 0; i < draw.size() && i < shopItemCards.size(); ++i) {
        ShopItemCard* card = shopItemCards[i].Get();
        if (!card) continue;
        if (card->node().Parent()) card->node().Parent()->SetShown(true);
        card->SetData(draw[i]);
    }

    co_await platform::Wait::Seconds(boxOpenTime);
    const GameConfig* config = GameConfig::Instance();
    if (GameConfig::Sound() && config && config->boxOpenMusic) AudioManager::PlayClip(config->boxOpenMusic, true);

    for (std::size_t i = 0; i < draw.size(); ++i) {
        // The wait grows with the index and adds up: with a delay of 0.2 s the waits are 0, 0.2
        // and 0.4 s, so the cards start at 0, 0.2 and 0.6 s. Items beyond the number of cards are
        // waited for but not shown; they are owned all the same.
        co_await platform::Wait::Seconds(nextItemOpenDelay * static_cast<float>(i));
        ShopItemCard* card = i < shopItemCards.size() ? shopItemCards[i].Get() : nullptr;
        if (!card) continue;
        // Anchored position 0 is the card's place in its own slot, so the card flies there from
        // the box while the second tween grows it to full size.
        if (auto* rect = card->node().Get<platform::UIRect>())
            platform::UiTweens::AnchoredPosition(rect, {0.0f, 0.0f}, itemMoveTime);
        platform::Ref<platform::Node> object(&card->node());
        platform::Tweens::To<glm::vec3>(
            [object] { return object ? object->transform().LocalScale() : glm::vec3(1.0f); },
            [object](glm::vec3 s) {
                if (object) object->transform().SetLocalScale(s);
            },
            glm::vec3(1.0f), itemScaleTime)
            .BelongTo(&card->transform());
    }

    co_await platform::Wait::Seconds(2.0);
    // Deleted after the cards have had their time on show. A quit at any earlier point leaves the
    // record, and the whole opening is played again at the next start.
    PrefsUtility::DeleteKey(kUnseenOpeningKey);
    if (platform::ElementGroup* header = HeaderGroup()) header->alpha = 1.0f;
    if (normalBoxAnimator) normalBoxAnimator->Play("Idle");
    ShowGamePlayView(ViewId::GamePlay::Shop, true);
    if (view) view->Hide(true);
}
