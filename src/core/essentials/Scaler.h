#pragma once
#include <glm/vec3.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"

// Pulses its object's local scale from startScale to endScale.
class Scaler : public platform::Component {
public:
    bool playOnEnable = true;
    glm::vec3 startScale{0.0f};
    glm::vec3 endScale{0.0f};
    float duration = 0.0f;
    platform::Ease ease = platform::Ease::Default;
    float startDelay = 0.0f;  // once, before the first pass
    bool loops = false;
    int loopCount = 0;  // -1 forever; only used with loops
    platform::RepeatKind loopType = platform::RepeatKind::Restart;
    platform::Tween _tween;

    static void Describe(platform::Fields<Scaler>& f);

    void OnEnable() override;
    void OnDestroy() override;
    void PlayAnimation();
};
