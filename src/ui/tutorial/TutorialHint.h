#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"

// A tutorial hint that says what to do now. Each of its stages is a panel with its own text,
// for one moment of a step ("tap the room", then "tap the price"); the tutorial shows one stage
// at a time and names what the stage asks for, and the stage's hand is kept over it, in the
// world or on the screen.
class TutorialHint : public platform::Component {
public:
    struct Stage {
        platform::Ref<platform::Node> root;
        // A hand that points at the target, placed `handOffset` screen pixels from it; optional.
        platform::Ref<platform::UIRect> hand;
        glm::vec2 handOffset{0.0f};

        static void Describe(platform::Fields<Stage>& f);
    };
    std::vector<Stage> stages;

    // Shows `stage` alone (none for -1 or past the last), pointing at a place in the world or
    // at a screen element (or at nothing: the hand keeps its authored place).
    void Show(int stage, const platform::Transform* worldTarget = nullptr, platform::UIRect* screenTarget = nullptr);
    int Shown() const { return _shown; }

    // A hint shows its first stage until it is told otherwise.
    void OnCreate() override { Show(0); }
    void OnLateUpdate() override;

    static void Describe(platform::Fields<TutorialHint>& f);

private:
    int _shown = -1;
    platform::Ref<platform::Transform> _world;
    platform::Ref<platform::UIRect> _screen;
};
