#pragma once
#include "platform/core/Component.h"

// Gives the UI button on its object the click sound and the click haptic. No scene or template places it yet.
class ButtonClickSound : public platform::Component {
public:
    static void PlayClickSound();

    void OnCreate() override;
};
