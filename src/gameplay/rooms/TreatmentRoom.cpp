/*
 * Runs a room of treatment beds from its model's numbers: bed count, treatment time and whether
 * the room is open. InitRoom locks the beds, subscribes to the button and the model, then opens
 * what is already in use; later level changes come back through UpdateRoomEvent. A visit goes
 * through BookBed, which ties a customer to a free bed, and StartTreatment, which starts a
 * TreatmentRoutine for it. The bed's isAvailable flag links these steps: BookBed clears it and the
 * end of the routine sets it again.
 */
#include "gameplay/rooms/TreatmentRoom.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "platform/content/ContentRegistry.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/GeneratorUI.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<TreatmentRoom>("TreatmentRoom");

float TreatmentRoom::TreatmentDuration() const { return generatorModel ? generatorModel->currentTime : 0.0f; }

double TreatmentRoom::TreatmentGeneration() const { return generatorModel ? generatorModel->currentProduction : 0.0; }

void TreatmentRoom::InitRoom() {
    for (auto& bed : beds) {
        if (!bed) continue;
        // Locking comes before the UpdateRoom call below, which opens only beds that are locked
        // and skips the others.
        bed->SetIsLocked(true);
        bed->InitBed();
    }
    if (interactButton) interactButton->onClick.Add([this] { OnButtonClick(); }, this);
    // Owner-bound: the model is a shared asset that outlives every room built on it.
    if (generatorModel) generatorModel->onLevelChanged.Add([this] { UpdateRoomEvent(); }, this);
    if (CharacterUI::instance) CharacterUI::instance->InitGeneratorUi(generatorModel, uiAnchorIcon.Get());
    UpdateRoom(true);
}

// Opens beds and never locks one, so it can run on every level change: a bed that is no longer
// locked is passed over. Without an unlocked model the closed look stays on and no bed is touched.
void TreatmentRoom::UpdateRoom(bool initialLoad) {
    if (lockedRoot) lockedRoot->SetShown(true);
    if (!generatorModel || !generatorModel->IsUnlocked()) return;
    if (lockedRoot) lockedRoot->SetShown(false);

    // The model may count more beds than the room holds: 5 against a list of 3 gives 3, which
    // keeps the index inside the list.
    const int inUse = std::min(generatorModel->currentBeds, static_cast<int>(beds.size()));
    for (int i = 0; i < inUse; ++i) {
        BaseBed* bed = beds[static_cast<std::size_t>(i)].Get();
        if (!bed || !bed->IsLocked()) continue;
        if (initialLoad) {
            // A location that loads with the room open shows every bed in use at once.
            bed->SetIsLocked(false);
            bed->InitBed();
        } else {
            // A bed that comes into use during play waits for the player to open its box.
            bed->SetAsUnlocked();
        }
    }
}

void TreatmentRoom::UpdateRoomEvent() { UpdateRoom(false); }

void TreatmentRoom::OnButtonClick() {
    // A click that lands on the interface must not also count as a click on the room behind it.
    if (GameHUD::IsMouseOverUI()) return;
    GameConfig* config = GameConfig::Instance();
    if (GameConfig::Sound() && config && config->buttonNormalClick) AudioManager::PlayClip(config->buttonNormalClick);
    if (GameConfig::Vibration() && config) platform::Haptics::Play(config->buttonClickHaptic);
    if (GeneratorUI::instance) GeneratorUI::instance->OnClickRoom(generatorModel, uiAnchorUpgradePopup.Get());
}

// The lowest usable index wins, so beds fill in list order; -1 means that none is both free and
// unlocked.
int TreatmentRoom::GetAvailableAndUnlockedBedIndex() const {
    for (std::size_t i = 0; i < beds.size(); ++i) {
        const BaseBed* bed = beds[i].Get();
        if (bed && bed->isAvailable && !bed->IsLocked()) return static_cast<int>(i);
    }
    return -1;
}

// Finding the bed and marking it taken happen in one call, so two bookings in a row get different
// beds. A null customer still takes the bed.
bool TreatmentRoom::BookBed(Customer* customer) {
    const int i = GetAvailableAndUnlockedBedIndex();
    if (i == -1) return false;
    BaseBed& bed = *beds[static_cast<std::size_t>(i)];
    bed.customer = customer;
    bed.isAvailable = false;
    if (customer) customer->bedId = i;
    return true;
}

// A bad index or an empty reference counts as not occupied, which is how StartTreatment refuses it
// before it dereferences the bed.
bool TreatmentRoom::IsBedOccupied(int bedIndex) const {
    if (bedIndex < 0 || bedIndex >= static_cast<int>(beds.size())) return false;
    const BaseBed* bed = beds[static_cast<std::size_t>(bedIndex)].Get();
    return bed && !bed->isAvailable;
}

// Also false for a bed that does not exist, so false alone does not mean the bed can be used.
bool TreatmentRoom::IsBedLocked(int bedIndex) const {
    if (bedIndex < 0 || bedIndex >= static_cast<int>(beds.size())) return false;
    const BaseBed* bed = beds[static_cast<std::size_t>(bedIndex)].Get();
    return bed && bed->IsLocked();
}

float TreatmentRoom::StartTreatment(int bedIndex) {
    if (!IsBedOccupied(bedIndex)) {
        platform::Log::Error("Cannot start treatment. Bed not occupied.");
        return 0.0f;
    }
    if (IsBedLocked(bedIndex)) {
        platform::Log::Error("Cannot start treatment. Bed is locked.");
        return 0.0f;
    }
    BaseBed& bed = *beds[static_cast<std::size_t>(bedIndex)];
    // Without an assistant the factor 1 keeps the model's full time; 10 seconds with a factor of
    // 1.2 become 8 below.
    const float m = bed.assistant ? bed.assistant->timeMultiple : 1.0f;

    if (bed.assistant && bed.assistantPosition)
        bed.assistant->transform().SetPosition(bed.assistantPosition->Position());
    if (bed.customer) {
        if (bed.customerPosition) bed.customer->transform().SetPosition(bed.customerPosition->Position());
        // The patient figure on the bed stands in for the customer until the end.
        bed.customer->transform().SetLocalScale(glm::vec3(0.0f));
    }
    bed.OnTreatmentStart();
    _onTreatmentStart(bedIndex);

    // A faster player assistant shortens the treatment: ×1.2 leaves 0.8 of the time.
    const float t = TreatmentDuration() * (1.0f - (m - 1.0f));
    StartRoutine(TreatmentRoutine(bedIndex, t));
    return t;
}

// Counts t down by the frame time and tells the bed what is left: 0.05 s at 0.02 s a frame reports
// 0.03, 0.01 and a clamped 0. The bed is tested again after each wait, as it may be gone by then;
// the routine then stops without calling _onTreatmentEnd.
platform::Routine TreatmentRoom::TreatmentRoutine(int bedIndex, float t) {
    platform::Ref<BaseBed> bed = beds[static_cast<std::size_t>(bedIndex)];
    while (t > 0.0f) {
        if (!bed) co_return;
        const float left = t - engine().Time().deltaTime;
        t = left > 0.0f ? left : 0.0f;
        bed->OnBedUpdate(t);
        co_await platform::Wait::NextFrame();
    }
    if (!bed) co_return;
    // Listeners run while the bed still holds its customer and assistant and is not yet open to a
    // new booking.
    _onTreatmentEnd(bedIndex);
    bed->isAvailable = true;
    if (bed->customer) bed->customer->transform().SetLocalScale(glm::vec3(1.0f));
    // Clearing the links is what the waiting customer and assistant look for.
    bed->customer = nullptr;
    bed->assistant = nullptr;
    bed->OnTreatmentEnd();
}

void TreatmentRoom::SetRefs() {
    // Emptied first, so that a second call does not list the beds twice; the order found here
    // becomes the bed index used everywhere else.
    beds.clear();
    for (BaseBed* bed : node().FindAllInTree<BaseBed>(true)) beds.emplace_back(bed);
    interactButton = node().FindInTree<ColliderButton>(true);
    platform::Node* icon = node().Find("GeneratorCore/UIAnchor");
    uiAnchorIcon = icon ? &icon->transform() : nullptr;
    platform::Node* popup = node().Find("GeneratorCore/UpgradePopupAnchor");
    uiAnchorUpgradePopup = popup ? &popup->transform() : nullptr;
}
