#pragma once
#include "platform/core/Component.h"

// Keeps its object's tree alive across scene loads. No scene or template places it yet.
class DontDestroy : public platform::Component {
public:
    void OnCreate() override;
};
