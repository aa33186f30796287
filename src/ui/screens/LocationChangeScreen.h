#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class View;
}  // namespace platform
class LevelCard;
class LevelConfig;

// Every location of the game as a card, and the purchase of the next one (GamePlay/LocationChange).
class LocationChangeScreen : public platform::Component {
public:
    platform::Ref<platform::View> view;
    platform::Ref<platform::Button> backButton;
    std::vector<platform::Ref<LevelCard>> levelCards;

    void OnFirstFrame() override;

    void SetData(LevelConfig* activeLevel);
    void OnShow();
    void OnHide();
    void OnBackButtonClicked();

    static void Describe(platform::Fields<LocationChangeScreen>& f);
};
