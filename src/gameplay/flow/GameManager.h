#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"

class Level;
class LevelConfig;
class ShopData;
namespace platform {
class View;
}

// The manager of the game scene: guards against a start without the boot scene, sets up a
// first run, applies the energy-saver display settings, loads locations, keeps the list of open
// views and queues popups behind it.
class GameManager : public platform::Component {
public:
    // The live manager; the newest wins.
    static GameManager* instance;

    float masterMultiplier = 0.0f;
    ShopData* shopData = nullptr;
    std::vector<LevelConfig*> levelConfigs;
    // Raised first in every location load.
    static platform::Event<> GameReset;
    // The open screens and popups; a view may stand in it twice, removal takes out one entry.
    static std::vector<platform::Ref<platform::View>> ActiveViews;

    // The live location; empty before the first load and while one location replaces another.
    Level* CurrentLevel() const;

    static bool CanShowPopup();
    void LoadLevel();
    // The popup queue: start it on the routine service.
    static platform::Routine ShowUiView(platform::Ref<platform::View> view);
    bool IsNextLocationAvailable() const;

    // Removes one entry of the view from ActiveViews, if it is there.
    static void RemoveActiveView(const platform::View* view);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    static void Describe(platform::Fields<GameManager>& f);
    static void ResetStatics();

private:
    friend class GameManagerTestAccess;
    void FirstTimeOpen();
    static void EnergySaverStateUpdate();
    // The game does not call it yet.
    void DummyHaptic();
    platform::Routine LoadLevelThread();

    platform::Ref<Level> _currentLevel;
    bool _guarded = false;  // started without the boot scene: nothing is set up
    int _energySaverListener = 0;
};
