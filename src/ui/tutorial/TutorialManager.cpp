/*
 * Leads a new player through the first rooms, upgrades, locations and store, one saved step at a
 * time. Run is a coroutine that waits for game conditions, switches hint objects on and off, lifts
 * the button to press and stores the next step. UpdateHints works beside it: it reads the game's
 * current state to choose the stage and target of whichever hints are showing. The two meet in the
 * hints' shown state and in boxCanvas's ownDrawOrder flag, so a change to either affects both.
 */
#include "ui/tutorial/TutorialManager.h"

#include <functional>

#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyManager.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "ui/hud/GeneratorUI.h"
#include "ui/screens/StoreScreen.h"
#include "ui/screens/UpgradeItem.h"
#include "ui/screens/UpgradeScreen.h"
#include "ui/tutorial/TutorialHint.h"

// Not saved itself: Run sets it when the stored step is already finished or when the last step
// completes.
bool TutorialManager::isDone = false;
platform::Event<int> TutorialManager::OnStepChanged;

static const bool kStatics = platform::Statics::Register(&TutorialManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<TutorialManager>("TutorialManager");

using platform::Wait;

void TutorialManager::Describe(platform::Fields<TutorialManager>& f) {
    f.Field("tutorialObjects", &TutorialManager::tutorialObjects);
    f.Field("firstAidModel", &TutorialManager::firstAidModel);
    f.Field("upgradeButton", &TutorialManager::upgradeButton);
    f.Field("upgradeView", &TutorialManager::upgradeView);
    f.Field("upgradeFinger", &TutorialManager::upgradeFinger);
    f.Field("locationButton", &TutorialManager::locationButton);
    f.Field("walkInClinic", &TutorialManager::walkInClinic);
    f.Field("storeButton", &TutorialManager::storeButton);
    f.Field("storeView", &TutorialManager::storeView);
    f.Field("smallBoxScreen", &TutorialManager::smallBoxScreen);
    f.Field("shopView", &TutorialManager::shopView);
    f.Field("dailyReward", &TutorialManager::dailyReward);
    f.Field("boxCanvas", &TutorialManager::boxCanvas);
}

void TutorialManager::ResetStatics() {
    isDone = false;
    OnStepChanged.Clear();
}

int TutorialManager::TutorialStep() { return PrefsUtility::GetInt(kTutorialStepKey, 0); }

void TutorialManager::SetTutorialStep(int value) {
    // Steps never go back. An equal value passes, which OnCreate relies on.
    if (value < TutorialStep()) return;
    // Stored before the event, so a listener that reads TutorialStep() sees the new step.
    PrefsUtility::SetInt(kTutorialStepKey, value);
    OnStepChanged.Invoke(value);
}

// Writes the saved step back unchanged, so that listeners already subscribed are told the current
// step.
void TutorialManager::OnCreate() { SetTutorialStep(TutorialStep()); }

void TutorialManager::OnFirstFrame() { StartRoutine(Run()); }

void TutorialManager::Hint(int index, bool on) {
    // Indexes past the end are ignored: with five objects, Hint(5, true) does nothing.
    if (index < static_cast<int>(tutorialObjects.size()) && tutorialObjects[index])
        tutorialObjects[index]->SetShown(on);
}

void TutorialManager::Raise(platform::Node* element) {
    if (!element) return;
    // An element without a canvas of its own cannot be lifted and is left as it is.
    if (auto* canvas = element->Get<platform::Canvas>()) {
        canvas->ownDrawOrder = true;
        canvas->drawOrder = 3;
    }
}

void TutorialManager::Lower(platform::Node* element) {
    if (!element) return;
    // Clears the flag but leaves drawOrder at 3; Raise sets both again.
    if (auto* canvas = element->Get<platform::Canvas>()) canvas->ownDrawOrder = false;
}

bool TutorialManager::FullyVisible(const platform::Ref<platform::View>& view) {
    // A view in the middle of its show or hide animation does not count. A wait for this to become
    // false can therefore end as soon as hiding starts, before the view is gone.
    return view && view->IsVisible() && !view->IsShowing() && !view->IsHiding();
}

// The hints are asked for every frame of the whole game: each is looked up on its object once.
TutorialHint* TutorialManager::HintOn(platform::Ref<TutorialHint>& kept, platform::Node* node) {
    if (!node) return nullptr;
    // Looks the component up when nothing is kept or when the kept one sits on another node. A
    // node without a TutorialHint is searched again on each call, as null is not remembered.
    if (!kept || &kept->node() != node) kept = node->Get<TutorialHint>();
    return kept.Get();
}

TutorialHint* TutorialManager::ShownHint(int index) {
    if (index >= static_cast<int>(tutorialObjects.size())) return nullptr;
    const platform::Ref<platform::Node>& hint = tutorialObjects[static_cast<std::size_t>(index)];
    // A hidden hint gives null, so UpdateHints skips the work of finding its target.
    if (!hint || !hint->IsShown()) return nullptr;
    // The cache runs parallel to tutorialObjects, so the same index serves both.
    if (_hints.size() < tutorialObjects.size()) _hints.resize(tutorialObjects.size());
    return HintOn(_hints[static_cast<std::size_t>(index)], hint.Get());
}

template <class Screen>
Screen* TutorialManager::ScreenOf(const platform::Ref<platform::View>& view) {
    // The screen component is expected on the direct parent of the view's node; anywhere else
    // gives null.
    platform::Node* owner = view ? view->node().Parent() : nullptr;
    return owner ? owner->Get<Screen>() : nullptr;
}

namespace {

// Passes null through, so callers can hand over an optional button without testing it first.
platform::UIRect* RectOf(const platform::Component* c) { return c ? c->node().Get<platform::UIRect>() : nullptr; }

}  // namespace

void TutorialManager::UpdateHints() {
    // The room hint follows the state of the game: stage 0 points at the locked room, stage 1 at
    // the purchase button once that room's popup is open, stage 2 at the box on the unlocked bed.
    // Closing the popup without buying returns it to stage 0.
    if (TutorialHint* hint = ShownHint(0)) {
        GeneratorModel* model =
            firstAidModel && !firstAidModel->generators.empty() ? firstAidModel->generators.front() : nullptr;
        Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
        TreatmentRoom* room = level && !level->treatmentRooms.empty() ? level->treatmentRooms.front().Get() : nullptr;
        BaseBed* bed = room && !room->beds.empty() ? room->beds.front().Get() : nullptr;
        const GeneratorUI* popup = GeneratorUI::instance;
        // NOLINTNEXTLINE(bugprone-branch-clone): no hint before the room is there, nor after its box is opened
        if (!model || !room || room->generatorModel != model) {
            hint->Show(-1);
        } else if (!model->IsUnlocked()) {
            if (popup && popup->IsOpen() && popup->Shown() == model)
                hint->Show(1, nullptr, popup->purchaseButton ? RectOf(popup->purchaseButton->button()) : nullptr);
            else hint->Show(0, &room->transform());
        } else if (bed && bed->unlockBoxRoot && bed->unlockBoxRoot->IsShownInTree()) {
            hint->Show(2, &bed->unlockBoxRoot->transform());
        } else {
            hint->Show(-1);
        }
    }
    if (TutorialHint* hint = ShownHint(1)) {
        const UpgradeScreen* screen = FullyVisible(upgradeView) ? ScreenOf<UpgradeScreen>(upgradeView) : nullptr;
        // Points at the first item's button once the screen has settled; until then stage 0 is
        // shown without a target.
        if (screen && !screen->upgradeItems.empty() && screen->upgradeItems.front())
            hint->Show(1, nullptr, RectOf(screen->upgradeItems.front()->purchaseButton.Get()));
        else hint->Show(0);
    }
    // The store is looked for only while the tutorial lifts its box offer.
    if (TutorialHint* hint = HintOn(_boxHint, boxCanvas ? &boxCanvas->node() : nullptr)) {
        // The draw order flag doubles as a signal: Run sets it when the store is fully visible and
        // clears it when the box screen is.
        const StoreScreen* store = boxCanvas->ownDrawOrder ? ScreenOf<StoreScreen>(storeView) : nullptr;
        if (store) hint->Show(0, nullptr, RectOf(store->boxSmallButton.Get()));
        else if (hint->Shown() >= 0) hint->Show(-1);
    }
}

platform::Routine TutorialManager::Run() {
    // Each block below tests the stored step again. A new game falls through from one block to the
    // next, while a game saved at step 2 skips the first two and waits for the level.
    if (TutorialStep() >= kFinished) {
        isDone = true;
        co_return;
    }
    // Ends the routine before any hint is switched on and leaves the saved step alone.
    if (const GameConfig* config = GameConfig::Instance(); config && config->playModdedVersion) co_return;
    co_await Wait::Seconds(0.5f);
    Hint(0, true);

    // The conditions are named before their waits: g++ 12 destroys a capturing lambda written
    // inside a co_await expression twice.
    GeneratorModel* firstRoom =
        firstAidModel && !firstAidModel->generators.empty() ? firstAidModel->generators.front() : nullptr;

    if (TutorialStep() == 0) {
        platform::Log::Info("Waiting for unlock");
        // Without a first generator this is never true, and the routine stays at this wait.
        const std::function<bool()> roomOpen = [firstRoom] { return firstRoom && firstRoom->IsUnlocked(); };
        co_await Wait::Until(roomOpen);
        // The bed is looked up again on every test: a location load replaces it.
        const std::function<BaseBed*()> firstBed = []() -> BaseBed* {
            Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
            if (!level || level->treatmentRooms.empty() || !level->treatmentRooms.front()) return nullptr;
            const auto& beds = level->treatmentRooms.front()->beds;
            return beds.empty() ? nullptr : beds.front().Get();
        };
        co_await Wait::NextFrame();
        // Captures the lookup, not a bed, so a level loaded during the wait is picked up at the
        // next test.
        const std::function<bool()> bedOpen = [firstBed] {
            BaseBed* bed = firstBed();
            return bed && !bed->IsLocked();
        };
        co_await Wait::Until(bedOpen);
        co_await Wait::NextFrame();
        const std::function<bool()> boxGone = [firstBed] {
            BaseBed* bed = firstBed();
            // A missing bed means keep waiting, while a bed that has no box counts as opened.
            return bed && (!bed->unlockBoxRoot || !bed->unlockBoxRoot->IsShown());
        };
        co_await Wait::Until(boxGone);
        platform::Log::Info("Bed is available");
        // Saved before the pause, so a game closed during that second resumes at step 1.
        SetTutorialStep(1);
        co_await Wait::Seconds(1.0f);
    }

    if (TutorialStep() == 1) {
        Hint(0, false);
        Hint(1, true);
        Raise(upgradeButton.Get());
        const platform::Ref<platform::View> upgrades = upgradeView;
        const std::function<bool()> upgradesShown = [upgrades] { return FullyVisible(upgrades); };
        co_await Wait::Until(upgradesShown);
        // The finger leads to the upgrade screen and is done once that is open; hint 1 stays on
        // until the purchase.
        if (upgradeFinger) upgradeFinger->SetShown(false);
        platform::Log::Info("Waiting for upgrade");
        PrestigeUpgrades* list = firstAidModel ? firstAidModel->upgrades : nullptr;
        // Tests the upgrade itself and not a tap, so one that is already bought ends the wait at
        // once.
        const std::function<bool()> bought = [list] {
            return list && !list->upgrades.empty() && list->upgrades.front().IsUnlocked();
        };
        co_await Wait::Until(bought);
        platform::Log::Info("upgrade done");
        Lower(upgradeButton.Get());
        Hint(1, false);
        SetTutorialStep(2);
    }

    if (TutorialStep() == 2) {
        Hint(0, false);
        Hint(1, false);
        // Level 14 still waits; 15 or higher passes.
        const std::function<bool()> level15 = [firstRoom] { return firstRoom && firstRoom->CurrentLevel() > 14; };
        co_await Wait::Until(level15);
        co_await Wait::Seconds(1.0f);
        platform::Log::Info("Level 15 done");
        Hint(2, true);
        platform::Node* button = locationButton ? &locationButton->node() : nullptr;
        Raise(button);
        // The listener is added without an owner and is not removed here, so it can outlast this
        // step. Shared ownership keeps the flag valid for a later tap on the button.
        auto clicked = std::make_shared<bool>(false);
        if (locationButton) locationButton->onClick.Add([clicked] { *clicked = true; });
        const std::function<bool()> pressed = [clicked] { return *clicked; };
        co_await Wait::Until(pressed);
        Lower(button);
        Hint(2, false);
        SetTutorialStep(3);
        co_await Wait::Seconds(1.0f);
    }

    if (TutorialStep() == 3) {
        LevelConfig* first = firstAidModel;
        const std::function<bool()> maxed = [first] { return first && first->MaxUpgrades(); };
        co_await Wait::Until(maxed);
        LevelConfig* second = walkInClinic;
        const std::function<bool()> affordable = [second] {
            return second && CurrencyManager::CanBuy(CurrencyType::Money, second->unlockCost.value);
        };
        // Tested after the first location is maxed out, not together with it: money at hand
        // earlier counts only if it is still there now.
        co_await Wait::Until(affordable);
        co_await Wait::Seconds(1.0f);
        platform::Log::Info("Maxed out");
        // Clears the earlier hints, so that hint 4 appears alone.
        for (int i = 0; i <= 3; ++i) Hint(i, false);
        Hint(4, true);
        platform::Node* button = locationButton ? &locationButton->node() : nullptr;
        Raise(button);
        // Needs a flag of its own: the one from step 2 is already true and would end this wait
        // immediately.
        auto clicked = std::make_shared<bool>(false);
        if (locationButton) locationButton->onClick.Add([clicked] { *clicked = true; });
        const std::function<bool()> pressed = [clicked] { return *clicked; };
        co_await Wait::Until(pressed);
        Hint(4, false);
        Lower(button);
        const std::function<bool()> bought = [second] { return second && second->IsUnlocked(); };
        // The tap alone does not complete the step. Until the second location is unlocked, a
        // restart begins again at step 3.
        co_await Wait::Until(bought);
        SetTutorialStep(4);
    }

    Hint(3, true);
    co_await Wait::NextFrame();
    Hint(3, false);

    if (TutorialStep() == 4) {
        co_await Wait::Seconds(1.0f);
        for (int i = 0; i <= 4; ++i) Hint(i, false);
        Hint(5, true);
        platform::Node* button = storeButton ? &storeButton->node() : nullptr;
        Raise(button);
        const platform::Ref<platform::View> store = storeView;
        const std::function<bool()> storeShown = [store] { return FullyVisible(store); };
        co_await Wait::Until(storeShown);
        // Sets the flag without choosing an order, so the canvas uses the drawOrder it already
        // has. UpdateHints starts pointing at the small box button from here on.
        if (boxCanvas) boxCanvas->ownDrawOrder = true;
        platform::Log::Info("store is active");
        Hint(5, false);
        Lower(button);
        const platform::Ref<platform::View> box = smallBoxScreen;
        const std::function<bool()> boxShown = [box] { return FullyVisible(box); };
        co_await Wait::Until(boxShown);
        // Ends the lift, and with it the condition under which UpdateHints points at the box
        // button.
        if (boxCanvas) boxCanvas->ownDrawOrder = false;
        Hint(6, true);
        co_await Wait::NextFrame();
        // True as soon as the box screen starts to hide, so hint 6 goes away with the closing
        // animation.
        const std::function<bool()> boxClosed = [box] { return !FullyVisible(box); };
        co_await Wait::Until(boxClosed);
        Hint(6, false);
        // Saved before the waits that follow; a run that starts from step 5 does not enter this
        // block again.
        SetTutorialStep(5);
        co_await Wait::Seconds(1.0f);
        const platform::Ref<platform::View> wardrobe = shopView;
        // A wardrobe that is not open also counts as closed, so this holds the daily reward back
        // only if the wardrobe is fully visible when the one-second pause ends.
        const std::function<bool()> wardrobeClosed = [wardrobe] { return !FullyVisible(wardrobe); };
        co_await Wait::Until(wardrobeClosed);
        if (dailyReward) dailyReward->Show(true);
        isDone = true;
        co_await Wait::NextFrame();
    }
}
