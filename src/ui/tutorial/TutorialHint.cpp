/*
 * Shows one stage of a hint and keeps its hand over a target. Show picks the stage and stores the
 * target, and OnLateUpdate turns that target into a screen position, again each time it runs, so
 * the hand follows a moving target.
 */
#include "ui/tutorial/TutorialHint.h"

#include "platform/camera/Camera.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/Fields.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<TutorialHint>("TutorialHint");

void TutorialHint::Stage::Describe(platform::Fields<Stage>& f) {
    f.Field("root", &Stage::root);
    f.Field("hand", &Stage::hand);
    f.Field("handOffset", &Stage::handOffset);
}

void TutorialHint::Describe(platform::Fields<TutorialHint>& f) { f.Field("stages", &TutorialHint::stages); }

void TutorialHint::Show(int stage, const platform::Transform* worldTarget, platform::UIRect* screenTarget) {
    // Out-of-range stages become -1, which matches no index below, so every panel is hidden: with
    // two stages, Show(2) shows none.
    _shown = stage >= 0 && stage < static_cast<int>(stages.size()) ? stage : -1;
    for (int i = 0; i < static_cast<int>(stages.size()); ++i)
        if (const auto& root = stages[static_cast<std::size_t>(i)].root) root->SetShown(i == _shown);
    // The cast is needed because the reference type is not const; the target's position is only
    // read.
    _world = const_cast<platform::Transform*>(worldTarget);
    _screen = screenTarget;
    // Places the hand at once, not at the next late update.
    OnLateUpdate();
}

// After the frame's movements: the camera may have panned, the popup moved.
void TutorialHint::OnLateUpdate() {
    if (_shown < 0) return;
    const Stage& stage = stages[static_cast<std::size_t>(_shown)];
    if (!stage.hand) return;
    glm::vec2 at;
    // A screen target wins when both are set.
    if (_screen) {
        at = _screen->ScreenRect().Center();
    } else if (const platform::Camera* camera = _world ? platform::Camera::Main() : nullptr) {
        at = glm::vec2(camera->ScreenPointOf(_world->Position()));
    } else {
        return;
    }
    stage.hand->transform().SetPosition({at + stage.handOffset, 0.0f});
}
