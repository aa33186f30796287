#pragma once
#include <glm/vec3.hpp>

#include "core/essentials/RandomValue.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

// Moves its object from where it stood at its first enable to a target and back again: a
// pause, the move, a second pause, played `loops` times. No scene or template places it yet.
class Mover : public platform::Component {
public:
    bool playOnEnable = false;
    RandomValue startDelay;
    RandomValue duration;
    platform::Ref<platform::Transform> target;
    platform::Ease ease = platform::Ease::Default;
    platform::RepeatKind loopType = platform::RepeatKind::Restart;
    int loops = 0;  // -1 forever; 0 and 1 play once
    glm::vec3 _startPosition{0.0f};

    static void Describe(platform::Fields<Mover>& f);

    // The loop kind only matters when the move repeats forever.
    bool showLoopType() const { return loops == -1; }

    void OnEnable() override;
    void OnDestroy() override;
    void PlayAnimation();
};
