#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"

class LevelConfig;
class TutorialHint;
namespace platform {
class Button;
class Canvas;
class UIRect;
class View;
}  // namespace platform

// Leads a new player through the first minutes of play in five stored steps: first room and
// bed, first upgrade, level 15 and the location button, the second location, the store and the
// first box. It changes no game state itself: it shows hints, lifts the HUD button to press
// above them and waits for what the player does. The stored step only grows, so a restarted
// game resumes where it stopped.
class TutorialManager : public platform::Component {
public:
    static constexpr const char* kTutorialStepKey = "TutorialStep";
    static constexpr int kFinished = 5;

    // The tutorial is finished; false when the program starts.
    static bool isDone;
    std::vector<platform::Ref<platform::Node>> tutorialObjects;
    // Raised with the step number whenever a step is stored.
    static platform::Event<int> OnStepChanged;
    LevelConfig* firstAidModel = nullptr;
    platform::Ref<platform::Node> upgradeButton;
    platform::Ref<platform::View> upgradeView;
    platform::Ref<platform::Node> upgradeFinger;
    platform::Ref<platform::Button> locationButton;
    LevelConfig* walkInClinic = nullptr;
    platform::Ref<platform::Button> storeButton;
    platform::Ref<platform::View> storeView;
    platform::Ref<platform::View> smallBoxScreen;
    platform::Ref<platform::View> shopView;
    platform::Ref<platform::View> dailyReward;
    platform::Ref<platform::Canvas> boxCanvas;

    // 0 to 4: the step in progress; 5 or more: finished. A lower value than the stored one is
    // ignored; any other is stored and announced, also when it does not change.
    static int TutorialStep();
    static void SetTutorialStep(int value);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override { UpdateHints(); }

    static void Describe(platform::Fields<TutorialManager>& f);
    static void ResetStatics();

private:
    platform::Routine Run();
    // The hints on show say what to do at this moment of their step: the first room's hint
    // turns from the room to its price and then to its first bed's box, the upgrades hint from
    // the button to the first upgrade, and the store's box offer is pointed out while the
    // tutorial lifts it.
    void UpdateHints();
    TutorialHint* ShownHint(int index);
    static TutorialHint* HintOn(platform::Ref<TutorialHint>& kept, platform::Node* node);
    // The screen that owns a view: its component sits on the view's parent.
    template <class Screen>
    static Screen* ScreenOf(const platform::Ref<platform::View>& view);
    void Hint(int index, bool on);
    static void Raise(platform::Node* element);
    static void Lower(platform::Node* element);
    static bool FullyVisible(const platform::Ref<platform::View>& view);

    platform::Ref<TutorialHint> _boxHint;             // the hint on boxCanvas's object
    std::vector<platform::Ref<TutorialHint>> _hints;  // the hints on tutorialObjects' objects
};
