#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

class GameConfig;
class CharacterSkinConfig;
namespace platform {
class View;
class Image;
}  // namespace platform

// The boot scene's one component: publishes the two settings assets, refuses to go on without
// a network, loads "Main" behind the splash and hides the splash once the first location exists.
class InitGame : public platform::Component {
public:
    static InitGame* Instance;

    platform::Ref<platform::View> splashView;
    platform::Ref<platform::Image> progressBar;
    platform::Ref<platform::View> noNetworkPopup;
    float lerpSpeed = 1.0f;
    GameConfig* gameConfig = nullptr;
    CharacterSkinConfig* characterSkinConfig = nullptr;

    void Hide();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static void Describe(platform::Fields<InitGame>& f);
    static void ResetStatics();

private:
    platform::Routine BootSequence();

    float _progress = 0.0f;
    platform::Tween _progressAnimation;
};
