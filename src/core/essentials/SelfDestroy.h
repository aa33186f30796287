#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

// Destroys its object lifeTime seconds of game time after each enable; deactivating the object
// in between cancels the countdown.
class SelfDestroy : public platform::Component {
public:
    float lifeTime = 1.0f;

    static void Describe(platform::Fields<SelfDestroy>& f);

    void OnEnable() override;

private:
    platform::Routine DestroyLater();
};
