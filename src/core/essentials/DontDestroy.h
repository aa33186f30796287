#pragma once
#include "platform/core/Component.h"

// Keeps its object's tree alive across scene loads.
class DontDestroy : public platform::Component {
public:
    void OnCreate() override;
};
