/*
 * Runs the one popup in which a room is unlocked or raised a level. OnClickRoom opens or closes
 * it, UpdateUpgradeBubble repaints it from the room's GeneratorModel, and OnPurchaseButtonClick
 * charges the player, advances the model and repaints. The selected room is held in
 * _generatorModel, which ClosePopup clears, and a balance change repaints an open popup through
 * UpdateBalance. Each repaint hides the checkpoint banners, so a purchase that reaches a
 * checkpoint shows them a frame later.
 */
#include "ui/hud/GeneratorUI.h"

#include <fmt/format.h>

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "core/currency/StandardFormat.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/device/Culture.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

GeneratorUI* GeneratorUI::instance = nullptr;

static const bool kStatics = platform::Statics::Register(&GeneratorUI::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GeneratorUI>("GeneratorUI");

namespace {

// The tap that opens the popup is released right after; it must not close it again.
constexpr float kCloseGuardSeconds = 0.15f;

float GameTime() { return static_cast<float>(platform::Engine::Current().Time().time); }

void SetShown(const platform::Ref<platform::Node>& object, bool active) {
    if (object) object->SetShown(active);
}

void SetText(const platform::Ref<platform::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetInteractable(const platform::Ref<PointerDownUpHandler>& handler, bool value) {
    if (handler && handler->button()) handler->button()->interactable = value;
}

}  // namespace

void GeneratorUI::Describe(platform::Fields<GeneratorUI>& f) {
    f.Field("isIntractable", &GeneratorUI::isIntractable);
    f.Field("unlockUi", &GeneratorUI::unlockUi);
    f.Field("upgradeUi", &GeneratorUI::upgradeUi);
    f.Field("titleText", &GeneratorUI::titleText);
    f.Field("targetUi", &GeneratorUI::targetUi);
    f.Field("purchaseButton", &GeneratorUI::purchaseButton);
    f.Field("purchaseButtonText", &GeneratorUI::purchaseButtonText);
    f.Field("subTitleText", &GeneratorUI::subTitleText);
    f.Field("checkPointFill", &GeneratorUI::checkPointFill);
    f.Field("checkPointFillBase", &GeneratorUI::checkPointFillBase);
    f.Field("checkpointProgressFill", &GeneratorUI::checkpointProgressFill);
    f.Field("checkpointRewardText", &GeneratorUI::checkpointRewardText);
    f.Field("productionText", &GeneratorUI::productionText);
    f.Field("timeText", &GeneratorUI::timeText);
    f.Field("multipleProfit", &GeneratorUI::multipleProfit);
    f.Field("multipleProfitText", &GeneratorUI::multipleProfitText);
    f.Field("newProductionSlot", &GeneratorUI::newProductionSlot);
}

void GeneratorUI::ResetStatics() { instance = nullptr; }

void GeneratorUI::OnCreate() {
    // The first object created holds the instance; a later one neither takes it over nor is
    // destroyed for it.
    if (!instance) instance = this;
}

void GeneratorUI::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The listener captures this object while the event is static, so the subscription must not
    // outlive the popup.
    CurrencyManager::OnUpdateBalance.Remove(_balanceListener);
}

void GeneratorUI::OnFirstFrame() {
    _upgradeUiShowTime = GameTime();
    if (purchaseButton) purchaseButton->whilePointerPressed.Add([this] { OnPurchaseButtonClick(); }, this);
    // What the player sees is the first child, not this node. Hiding the child closes the popup
    // while this component stays active for updates and balance changes. It has to be found before
    // ClosePopup, which hides it.
    if (node().ChildCount() > 0) _rootGo = node().Child(0);
    ClosePopup();
    _balanceListener = CurrencyManager::OnUpdateBalance.Add(
        [this](CurrencyType currencyId, double balance) { UpdateBalance(currencyId, balance); }, this);
}

// Late, so the release has been seen by every screen element and room first.
void GeneratorUI::OnLateUpdate() {
    if (!platform::Input::PointerReleased(0) || !IsOpen()) return;
    // A popup opened at 10.00 s ignores a release at 10.10 s and closes on one at 10.20 s,
    // provided the pointer is not over a screen element.
    if (GameTime() - _upgradeUiShowTime <= kCloseGuardSeconds) return;
    if (GameHUD::IsMouseOverUI()) return;
    ClosePopup();
}

void GeneratorUI::OnClickRoom(GeneratorModel* model, platform::Transform* anchor) {
    if (!isIntractable) return;
    // A second tap on the room already shown closes the popup. ClosePopup also clears the
    // selection, so a third tap opens it again.
    if (_generatorModel && _generatorModel == model) {
        ClosePopup();
        return;
    }
    _upgradeUiShowTime = GameTime();
    ClosePopup();
    UpdateUpgradeBubble(model, anchor);
}

// Hides every optional part first and then shows only the group that fits the room's state, so
// nothing of the previous room or state stays behind, whichever early return is taken. It also
// shows the root, which makes it the opening step as well as the refresh.
void GeneratorUI::UpdateUpgradeBubble(GeneratorModel* model, platform::Transform* anchor) {
    for (auto& follower : targetUi)
        if (follower) follower->target = anchor;
    SetShown(multipleProfit, false);
    SetShown(newProductionSlot, false);
    SetShown(_rootGo, true);
    for (auto& o : upgradeUi) SetShown(o, false);
    for (auto& o : unlockUi) SetShown(o, false);

    _generatorModel = model;
    if (!model) return;
    // Must precede everything read from the model below. The upgrade cost it leaves there is also
    // the one OnPurchaseButtonClick later checks against the balance and charges.
    model->CalculateStats();

    if (!model->IsUnlocked()) {
        for (auto& o : unlockUi) SetShown(o, true);
        SetText(titleText, "Unlock");
        const Currency& price = model->generatorUnlockCost;
        const bool canBuy = CurrencyManager::CanBuy(price.id, price.value);
        SetInteractable(purchaseButton, canBuy);
        SetText(purchaseButtonText, CurrencyFormat::GetShortNotationWithEmoji(price.id, price.value, !canBuy));
        return;
    }

    for (auto& o : upgradeUi) SetShown(o, true);
    SetText(titleText, fmt::format("Level {}", model->CurrentLevel()));
    SetText(subTitleText, model->generatorName);
    SetText(productionText,
            CurrencyFormat::GetShortNotationWithEmoji(model->productionCurrency, model->currentProduction));
    SetText(timeText, CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Time, model->currentTime) + "s");

    const int checkpoints = static_cast<int>(model->checkpointLevels.size());
    // With 5 images and a room of 3 checkpoints, 2 of them reached, images 0 to 2 are shown, 0 and
    // 1 have their fill enabled, and 3 and 4 are hidden along with their bases. The list of bases
    // may be shorter than that of fills.
    for (std::size_t i = 0; i < checkPointFill.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool used = index < checkpoints;
        if (checkPointFill[i]) {
            checkPointFill[i]->node().SetShown(used);
            checkPointFill[i]->SetEnabled(index < model->currentCheckpoint);
        }
        if (i < checkPointFillBase.size()) SetShown(checkPointFillBase[i], used);
    }
    if (checkpointProgressFill) checkpointProgressFill->SetFillAmount(model->currentCheckpointProgress);

    // Full progress alone does not mean the end: while checkpoints remain, the next price is still
    // offered.
    if (model->currentCheckpointProgress >= 1.0f && model->currentCheckpoint == checkpoints) {
        SetInteractable(purchaseButton, false);
        SetText(purchaseButtonText, "Max");
        SetText(checkpointRewardText, "");
        return;
    }

    // Room data whose checkpoints end before the last level has no next reward to show.
    std::string reward;
    if (model->currentCheckpoint >= 0 && model->currentCheckpoint < checkpoints) {
        const Currency& r = model->checkpointLevels[static_cast<std::size_t>(model->currentCheckpoint)].reward;
        // A reward under 1 leaves the text empty. PayCheckpointReward has its own test and pays
        // anything above 0.
        if (r.value >= 1.0)
            reward = fmt::format("{} <sprite={}>", StandardFormat::GeneralText(r.value, platform::Culture::Current()),
                                 CurrencyFormat::GetEmojiId(r.id));
    }
    SetText(checkpointRewardText, std::move(reward));

    const bool canBuy = CurrencyManager::CanBuy(model->upgradeCurrency, model->currentUpgradeCost);
    SetInteractable(purchaseButton, canBuy);
    SetText(purchaseButtonText,
            CurrencyFormat::GetShortNotationWithEmoji(model->upgradeCurrency, model->currentUpgradeCost, !canBuy));
}

// Both arguments are ignored, since the whole popup is repainted from the model and the current
// balances, whichever currency changed.
void GeneratorUI::UpdateBalance(CurrencyType /*currencyId*/, double /*balance*/) {
    if (!IsOpen() || !_generatorModel) return;
    platform::Transform* anchor = nullptr;
    // The anchor is not stored by itself; it is read back from the first follower, because the
    // repaint writes it to all of them.
    if (!targetUi.empty() && targetUi.front()) anchor = targetUi.front()->target.Get();
    UpdateUpgradeBubble(_generatorModel, anchor);
}

void GeneratorUI::OnPurchaseButtonClick() {
    if (!isIntractable || !_generatorModel) return;
    GeneratorModel* model = _generatorModel;
    platform::Transform* anchor = nullptr;
    if (!targetUi.empty() && targetUi.front()) anchor = targetUi.front()->target.Get();

    if (!model->IsUnlocked()) {
        const Currency price = model->generatorUnlockCost;
        // Tested again at the moment of buying, as the button's state dates from the last repaint.
        if (!CurrencyManager::CanBuy(price.id, price.value)) return;
        CurrencyManager::RemoveFromBalance(price.id, price.value);
        model->SetIsUnlocked(true);
        // Unlocking raises the level event by hand, so its listeners hear of it although no level
        // is set here.
        model->onLevelChanged.Invoke();
        UpdateUpgradeBubble(model, anchor);
        PlayUpgradeFeedback();
        return;
    }

    if (!CurrencyManager::CanBuy(model->upgradeCurrency, model->currentUpgradeCost)) return;
    // Kept for the comparison at the end, which tells whether this level reached a checkpoint.
    const int checkpoint = model->currentCheckpoint;
    const int level = model->CurrentLevel();
    model->SetCurrentLevel(level + 1);
    // The level is raised before the charge, so if the model does not accept the new level,
    // nothing is logged or paid.
    if (model->CurrentLevel() == level) return;
    AnalyticsManager::OnGeneratorLevelUpgrade(model->id, model->CurrentLevel());
    // The price shown is the one charged: the statistics still describe the level just bought.
    CurrencyManager::RemoveFromBalance(model->upgradeCurrency, model->currentUpgradeCost);
    PlayUpgradeFeedback();
    UpdateUpgradeBubble(model, anchor);

    // Has to follow the repaint, which recalculates the model's statistics. When the count of
    // reached checkpoints goes from 2 to 3, index 2 is paid.
    if (model->currentCheckpoint != checkpoint) PayCheckpointReward(*model, model->currentCheckpoint - 1);
}

void GeneratorUI::PayCheckpointReward(GeneratorModel& model, int k) {
    // An index outside the list ends the method before anything is shown, paid or logged.
    if (k < 0 || k >= static_cast<int>(model.checkpointLevels.size())) return;
    const CheckpointModel& checkpoint = model.checkpointLevels[static_cast<std::size_t>(k)];

    // The delayed callbacks hold a reference and test it, because the popup may be destroyed
    // before the next frame.
    platform::Ref<GeneratorUI> self = this;
    platform::RoutineService::RunAfterFrames(1, [self] {
        if (self) self->ShowNewProductionMultipleUi();
    });
    if (checkpoint.unlockArea) {
        platform::RoutineService::RunAfterFrames(1, [self] {
            if (self) self->ShowNewMachineUi();
        });
    }

    // Copied, because the credit callback goes to a routine that may still be running after this
    // method has returned.
    const Currency reward = checkpoint.reward;
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    if (reward.value > 0.0 && header && checkpointRewardText) {
        const glm::vec3 from = checkpointRewardText->node().transform().Position();
        // Only the count given to the header is cut to a whole number; a reward of 2.5 passes 2
        // but credits 2.5.
        const int count = static_cast<int>(reward.value);
        auto credit = [reward] { CurrencyManager::AddToBalance(reward.id, reward.value); };
        platform::RoutineService::Start(reward.id == CurrencyType::Diamond
                                            ? header->AddGemFromPosition(from, count, credit)
                                            : header->AddCashFromPosition(from, count, credit));
    } else if (reward.value > 0.0) {
        // Without a header to fly into, the reward is still the player's.
        CurrencyManager::AddToBalance(reward.id, reward.value);
    }
    AnalyticsManager::OnCheckpointReached(model.id, k);
}

void GeneratorUI::ClosePopup() {
    SetShown(multipleProfit, false);
    SetShown(newProductionSlot, false);
    SetShown(_rootGo, false);
    _generatorModel = nullptr;
}

// Read when shown, so it names the checkpoint the room stands at by then.
void GeneratorUI::ShowNewProductionMultipleUi() {
    if (!IsOpen() || !_generatorModel) return;
    // The model counts the checkpoints reached, so the latest has the index one below; with none
    // reached this is -1 and no banner appears.
    const int k = _generatorModel->currentCheckpoint - 1;
    if (k < 0 || k >= static_cast<int>(_generatorModel->checkpointLevels.size())) return;
    SetText(
        multipleProfitText,
        fmt::format("x{} Profit", _generatorModel->checkpointLevels[static_cast<std::size_t>(k)].productionMultiple));
    SetShown(multipleProfit, true);
}

void GeneratorUI::ShowNewMachineUi() {
    if (!IsOpen() || !_generatorModel) return;
    SetShown(newProductionSlot, true);
}

void GeneratorUI::PlayUpgradeFeedback() {
    GameConfig* config = GameConfig::Instance();
    if (!config) return;
    // Sound and vibration follow separate settings, so a config without a clip can still vibrate.
    if (GameConfig::Sound() && config->buttonUpgradeClick) AudioManager::PlayClip(config->buttonUpgradeClick);
    if (GameConfig::Vibration()) platform::Haptics::Play(config->upgradeHaptic);
}
