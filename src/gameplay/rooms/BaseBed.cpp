/*
 * Switches a bed between its hidden, boxed and unlocked looks and plays the visible side of a
 * treatment. InitBed draws the look from the lock state, SetAsUnlocked offers the box on a bed
 * that is still locked, and a tap on the box unlocks it and runs InitBed again. Changes to the
 * walkable floor are followed by a path graph update one frame later. During a treatment, a
 * patient figure wearing the customer's look is shown, and listeners are told of the start and the
 * end.
 */
#include "gameplay/rooms/BaseBed.h"

#include "core/audio/AudioManager.h"
#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "gameplay/characters/Customer.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/routine/RoutineScheduler.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<BaseBed>("BaseBed");

namespace {
// Looked up once for the class; the id of a name never changes.
const int kTreatmentTime = platform::Animator::ParameterId("TreatmentTime");

void SetShown(const platform::Ref<platform::Node>& object, bool active) {
    if (object) object->SetShown(active);
}

// The result points into the shared config's own list, so it is not the caller's to free. It is
// null when there is no config or no pool has exactly this name.
const CharacterTypePool* FindPool(const std::string& name) {
    CharacterSkinConfig* config = CharacterSkinConfig::Instance();
    if (!config) return nullptr;
    for (const CharacterTypePool& pool : config->characterPool)
        if (pool.characterPoolType == name) return &pool;
    return nullptr;
}

// The graph is rebuilt a frame later, once the floor area's activation has taken effect; the
// bed may be gone by then with its location.
void ScheduleGraphUpdate(BaseBed* bed) {
    platform::RoutineService::RunAfterFrames(1, [bed = platform::Ref<BaseBed>(bed)] {
        if (bed) bed->UpdateGraph();
    });
}
}  // namespace

// Only the step from locked to unlocked schedules a graph update; setting the same value again
// does nothing, and locking leaves the graph alone.
void BaseBed::SetIsLocked(bool value) {
    if (value == _isLocked) return;
    if (_isLocked && !value) ScheduleGraphUpdate(this);
    _isLocked = value;
}

void BaseBed::OnFirstFrame() {
    if (unlockedBoxButton) unlockedBoxButton->onClick.Add([this] { OnClickUnlockBox(); }, this);
}

// Makes the scene match the lock state and always hides the box and the patient figure. A bed that
// should offer its box therefore needs SetAsUnlocked after this call, not before it.
void BaseBed::InitBed() {
    SetShown(rootMesh, !_isLocked);
    SetShown(unlockBoxRoot, false);
    SetShown(groundArea, !_isLocked);
    if (!_isLocked) {
        // A new doctor at every call: the look is drawn, not remembered.
        if (const CharacterTypePool* pool = FindPool(characterPool)) {
            if (doctorCharacter) doctorCharacter->SetSkin(pool->GetCharacter(), false);
        } else {
            platform::Log::Warning("No look pool named " + characterPool + " for the doctor of " + node().Name());
        }
    }
    ResetBed();
}

// Despite the name, the lock flag stays set: the floor and the box appear, while the model stays
// as InitBed left it. The bed is really unlocked in OnClickUnlockBox.
void BaseBed::SetAsUnlocked() {
    SetShown(groundArea, true);
    SetShown(unlockBoxRoot, true);
    ScheduleGraphUpdate(this);
}

void BaseBed::OnClickUnlockBox() {
    SetShown(unlockBoxRoot, false);
    // Must come before InitBed, which reads the flag to decide whether model, floor and doctor
    // appear. The graph update scheduled here runs a frame later, when InitBed has already shown
    // the floor.
    SetIsLocked(false);
    InitBed();
    if (boxClickVfx.Valid()) {
        if (auto vfx = boxClickVfx.Clone()) {
            if (unlockBoxRoot) vfx->transform().SetPosition(unlockBoxRoot->transform().Position());
            // The w part comes first, so this is the identity: the effect plays unrotated,
            // whatever way the bed faces.
            vfx->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            engine().Adopt(std::move(vfx));
        }
    }
    GameConfig* config = GameConfig::Instance();
    if (GameConfig::Sound() && config && config->generatorUnlockMusic)
        AudioManager::PlayClip(config->generatorUnlockMusic);
}

void BaseBed::ResetBed() {
    if (dummyCharacter) dummyCharacter->node().SetShown(false);
}

// Refreshes the graph just within the bounds of this bed's floor colliders, leaving out those that
// no longer exist.
void BaseBed::UpdateGraph() {
    for (const auto& collider : areaCollider)
        if (collider) platform::NavMesh::Current().UpdateBounds(collider->WorldBounds());
}

// Hands the remaining time to the animator, so the caller's countdown feeds the animation and no
// second timer is kept here.
void BaseBed::OnBedUpdate(float timeLeft) {
    if (animator) animator->SetFloat(kTreatmentTime, timeLeft);
}

void BaseBed::OnTreatmentStart() {
    if (dummyCharacter) {
        // The figure is dressed before it is shown. With no customer or no skin to copy, it
        // appears in the look it already has.
        if (customer && customer->characterSkin) dummyCharacter->SetSkin(customer->characterSkin->GetSkinData(), false);
        dummyCharacter->node().SetShown(true);
    }
    if (animator) animator->Play(animator->CurrentState());
    onTreatmentStart.Invoke();
}

// The figure is gone before the listeners run. The customer, the assistant and isAvailable are not
// touched here, so ending the treatment does not by itself free the bed.
void BaseBed::OnTreatmentEnd() {
    ResetBed();
    onTreatmentEnd.Invoke();
}

// Fills the references from children with fixed names, so renaming one in the template leaves its
// field empty. The methods above check for empty references and skip that part.
void BaseBed::SetRefs() {
    platform::Node& self = node();
    groundArea = self.Find("GroundArea");
    areaCollider.clear();
    if (groundArea)
        for (auto* collider : groundArea->FindAllInTree<platform::Collider>(true)) areaCollider.emplace_back(collider);
    rootMesh = self.Find("Visual");
    unlockBoxRoot = self.Find("UnlockBox");
    unlockedBoxButton = unlockBoxRoot ? unlockBoxRoot->FindInTree<ColliderButton>(true) : nullptr;
    platform::Node* customerSpot = self.Find("CustomerPosition");
    customerPosition = customerSpot ? &customerSpot->transform() : nullptr;
    platform::Node* assistantSpot = self.Find("AssistantPosition");
    assistantPosition = assistantSpot ? &assistantSpot->transform() : nullptr;
}

// The lock state, availability, customer and assistant are not listed, as they are decided while
// the game runs.
void BaseBed::Describe(platform::Fields<BaseBed>& f) {
    f.Field("characterPool", &BaseBed::characterPool);
    f.Field("animator", &BaseBed::animator);
    f.Field("dummyCharacter", &BaseBed::dummyCharacter);
    f.Field("doctorCharacter", &BaseBed::doctorCharacter);
    f.Field("boxClickVfx", &BaseBed::boxClickVfx);
    f.Field("groundArea", &BaseBed::groundArea);
    f.Field("areaCollider", &BaseBed::areaCollider);
    f.Field("rootMesh", &BaseBed::rootMesh);
    f.Field("unlockBoxRoot", &BaseBed::unlockBoxRoot);
    f.Field("unlockedBoxButton", &BaseBed::unlockedBoxButton);
    f.Field("customerPosition", &BaseBed::customerPosition);
    f.Field("assistantPosition", &BaseBed::assistantPosition);
}
