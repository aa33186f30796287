#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tween.h"

// Opens a door while anything stands in the trigger volume in front of it and closes it a
// little after the volume empties. Sits beside the volume's trigger collider.
class AutomaticDoors : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;  // reads the bool "Open"
    float closeCoolDown = 2.0f;                  // seconds open after the volume emptied
    // One entry per entry contact, so an object can be listed twice.
    std::vector<platform::Ref<platform::Node>> activeCharacters;
    platform::Tween closeDelay;

    void OnEnterVolume(platform::Collider& other);
    void OnLeaveVolume(platform::Collider& other);

    void OnTriggerEnter(platform::Collider& other) override { OnEnterVolume(other); }
    void OnTriggerExit(platform::Collider& other) override { OnLeaveVolume(other); }

    static void Describe(platform::Fields<AutomaticDoors>& f);

private:
    void CloseIfEmpty();
};
