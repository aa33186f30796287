/*
 * Turns pointer movement into camera movement once a frame, after the ordinary updates. A press
 * stops the camera, a hold moves it by the pointer's travel since the last frame and records that
 * as velocity, and with no pointer down the leftover velocity runs out through ApplyDrag. Both
 * kinds of movement end in MoveAlongZ, which applies the limits.
 */
#include "gameplay/input/CameraPan.h"

#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "ui/hud/GameHUD.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<CameraPan>("CameraPan");

float CameraPan::PanSpeed() {
    // Without a config the speed is zero and the camera stands still.
    GameConfig* config = GameConfig::Instance();
    return config ? config->cameraPanSpeed : 0.0f;
}

float CameraPan::Drag() {
    GameConfig* config = GameConfig::Instance();
    return config ? config->cameraDrag : 0.0f;
}

glm::vec2 CameraPan::GetPanRange() const {
    GameManager* manager = GameManager::instance;
    if (manager) {
        Level* level = manager->CurrentLevel();
        if (level && level->levelConfig) return level->levelConfig->cameraPanRange;
    }
    return panRange;
}

void CameraPan::PanStep() {
    const float dt = engine().Time().deltaTime;
    if (platform::Input::PointerPressed(0)) {
        if (GameHUD::IsMouseOverUI()) return;
        _previousMousePosition = platform::Input::MousePosition();
        // A press catches the coasting camera.
        _velocity = glm::vec3(0.0f);
    } else if (platform::Input::PointerHeld(0)) {
        if (GameHUD::IsMouseOverUI()) return;
        const glm::vec3 position = platform::Input::MousePosition();
        _dummyVector3 = position - _previousMousePosition;
        // With speed 2 and a frame of 0.02 s, a pointer whose y grew by 10 gives 0.4, and the
        // camera's z drops by 0.4.
        MoveAlongZ(_dummyVector3.y * PanSpeed() * dt);
        _previousMousePosition = position;
        // Overwritten on each held frame, so a finger that rests before lifting leaves no
        // coasting.
        _velocity = _dummyVector3 * PanSpeed() * dt;
    } else if (glm::length(_velocity) != 0.0f) {
        ApplyDrag();
    }
}

// The pan speed enters twice on purpose: once in the recorded velocity and once per step
// here, which is how the coasting has always felt.
void CameraPan::ApplyDrag() {
    const platform::FrameClock& time = engine().Time();
    _velocity *= 1.0f - Drag() * time.deltaTime;
    // Scaling alone would approach zero without reaching it; the cut-off ends the coasting.
    if (glm::length(_velocity) < 0.01f) _velocity = glm::vec3(0.0f);
    MoveAlongZ(_velocity.y * PanSpeed() * time.fixedStep);
}

void CameraPan::MoveAlongZ(float s) {
    glm::vec3 position = transform().Position();
    position.z -= s;
    // The velocity is not touched at a limit, so coasting simply runs down there.
    const glm::vec2 range = GetPanRange();
    if (position.z < range.x) {
        position.z = range.x;
    } else if (position.z > range.y) {
        position.z = range.y;
    }
    transform().SetPosition(position);
}

void CameraPan::Describe(platform::Fields<CameraPan>& f) { f.Field("panRange", &CameraPan::panRange); }
