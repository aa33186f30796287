/*
 * Runs one litter spot through its cycle: Show activates it and reveals one randomly picked piece,
 * and OnClick hides the pieces and pays a reward based on the level's earnings. The active flag
 * ties the two together, so a collection counts once per showing. A stored flag, shared by all
 * spots, decides whether Show also points the guide hand at the litter.
 */
#include "gameplay/level/Trash.h"

#include "core/config/GameConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/random/Random.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/WorldToScreenUIPosition.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Trash>("Trash");

namespace {
constexpr const char* kGuideShownKey = "IsGuideShown";

WorldToScreenUIPosition* GuideHand() {
    GameHUD* hud = GameHUD::Instance;
    return hud ? hud->guideHand.Get() : nullptr;
}
}  // namespace

// A key that was never stored reads as 0, so a new player counts as not yet guided.
bool Trash::IsGuideShown() { return PrefsUtility::GetInt(kGuideShownKey, 0) == 1; }

void Trash::SetIsGuideShown(bool value) { PrefsUtility::SetInt(kGuideShownKey, value ? 1 : 0); }

void Trash::OnEnable() {
    // The id is kept so that OnDisable can remove this very listener; otherwise each further
    // enable would add another one and a tap would call OnClick several times.
    if (colliderButton) _clickListener = colliderButton->onClick.Add([this] { OnClick(); }, this);
}

void Trash::OnDisable() {
    if (colliderButton) colliderButton->onClick.Remove(_clickListener);
    _clickListener = 0;
}

void Trash::Show() {
    SetIsActive(true);
    if (!IsGuideShown()) {
        // Only the first litter a player ever sees is pointed out. The flag waits for a hand
        // to point with: storing it without one would mean the player never sees the guide.
        if (WorldToScreenUIPosition* hand = GuideHand()) {
            SetIsGuideShown(true);
            hand->target = &transform();
            hand->node().SetShown(true);
        }
    }
    // Everything is hidden first, so a repeated Show swaps the visible piece instead of adding a
    // second one.
    for (auto& litter : trashObjects)
        if (litter) litter->SetShown(false);
    if (trashObjects.empty()) return;
    const int pick = platform::Random::Current().Range(0, static_cast<int>(trashObjects.size()));
    if (auto& litter = trashObjects[static_cast<std::size_t>(pick)]) litter->SetShown(true);
}

void Trash::OnClick() {
    // A tap and the janitor can reach the same litter in one frame; the second finds it gone.
    if (!IsActive()) return;
    // Cleared before the reward is worked out, so a second call returns at the check above and
    // pays nothing.
    SetIsActive(false);
    for (auto& litter : trashObjects)
        if (litter) litter->SetShown(false);

    GameConfig* config = GameConfig::Instance();
    const glm::vec2 range = config ? config->trashRewardAmountRange : glm::vec2(0.0f);
    const float factor = platform::Random::Current().Range(range.x, range.y);
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    // Earnings of 50 per second and a drawn factor of 3 pay 150. With 0.2 per second the result is
    // 0.6, below the minimum of 1, and nothing is paid. A missing level or config gives 0 and ends
    // the same way.
    const double amount = (level ? level->EarningsPerSeconds() : 0.0) * static_cast<double>(factor);
    if (amount < 1.0) return;

    CurrencyManager::AddToBalance(CurrencyType::Money, amount);
    if (CharacterUI::instance)
        CharacterUI::instance->ShowCoinEarnUIElement(
            &transform(), CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, amount, false, true));
    WorldToScreenUIPosition* hand = GuideHand();
    if (hand && hand->node().IsShown()) hand->node().SetShown(false);
}

// Takes every direct child as a litter piece and hides it, so a spot starts out empty. The list is
// rebuilt from scratch, which keeps a second call from adding duplicates.
void Trash::SetRefs() {
    trashObjects.clear();
    platform::Node& self = node();
    for (int i = 0; i < self.ChildCount(); ++i) {
        platform::Node* child = self.Child(i);
        child->SetShown(false);
        trashObjects.emplace_back(child);
    }
}

void Trash::Describe(platform::Fields<Trash>& f) {
    f.Field("colliderButton", &Trash::colliderButton);
    f.Field("trashObjects", &Trash::trashObjects);
}
