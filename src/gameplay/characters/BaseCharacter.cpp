#include "gameplay/characters/BaseCharacter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

#include "core/config/GameConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"

namespace {

const int kIsMovingId = platform::Animator::ParameterId("IsMoving");
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// Re-applying the facing it already has would mark the transform as changed and keep the walk
// animation running on a figure that stands still.
bool SameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f; }

}  // namespace

BaseCharacter::~BaseCharacter() = default;

glm::vec3 BaseCharacter::HeadingAngles(const glm::quat& rotation) {
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), yaw, pitch, roll);
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

void BaseCharacter::InitMovement() {
    pathRequester = node().Get<platform::PathRequester>();
    if (GameConfig* config = GameConfig::Instance()) speed = config->defaultCharacterSpeed;
    _isMoving = false;
}

void BaseCharacter::MoveTo(platform::Transform* destination) {
    if (!pathRequester || !destination) return;
    if (_isMoving) StopMoving();
    startPosition = transform().Position();
    target = destination;
    StartRequest(destination->Position());
}

void BaseCharacter::MoveTo(glm::vec3 point) {
    if (!pathRequester) return;
    if (_isMoving) StopMoving();
    startPosition = transform().Position();
    target.Reset();
    StartRequest(point);
}

void BaseCharacter::StartRequest(glm::vec3 destination) {
    platform::Ref<BaseCharacter> self(this);
    pathRequester->RequestPath(startPosition, destination, [self](const platform::PathResult& result) {
        if (self) self->OnPathComplete(result);
    });
    _isMoving = true;
    OnStartCallback.Invoke();
}

void BaseCharacter::StopMoving() {
    if (pathRequester) pathRequester->Cancel();
    path.reset();
    _isMoving = false;
}

// A failed path leaves the order standing: the figure waits, marked as moving, for a new order
// or a stop, and so does every routine waiting for it to arrive.
void BaseCharacter::OnPathComplete(const platform::PathResult& result) {
    if (result.error) {
        platform::Log::Warning("Path calculation failed: " + result.errorText);
        return;
    }
    path = result;
    currentWaypoint = 0;
}

void BaseCharacter::FollowPath() {
    if (!_isMoving || !path) return;
    const std::vector<glm::vec3>& waypoints = path->waypoints;
    platform::Transform& self = transform();

    if (currentWaypoint >= static_cast<int>(waypoints.size())) {
        // Every waypoint was passed in an earlier step.
        StopMoving();
        if (target) {
            const glm::vec3 at = target->Position();
            self.SetPosition({at.x, self.Position().y, at.z});
            characterRotation = HeadingAngles(target->Rotation());
        }
        OnArrivedCallback.Invoke();
        return;
    }

    const glm::vec3 position = self.Position();
    float distance = 0.0f;
    glm::vec3 direction{0.0f};
    auto aim = [&] {
        const glm::vec3 toWaypoint = waypoints[static_cast<std::size_t>(currentWaypoint)] - position;
        distance = glm::length(toWaypoint);
        direction = distance > 0.00001f ? toWaypoint / distance : glm::vec3(0.0f);
    };
    aim();
    if (distance < nextWaypointDistance) {
        ++currentWaypoint;
        if (currentWaypoint >= static_cast<int>(waypoints.size())) return;
        aim();
    }

    const float dt = engine().Time().fixedStep;
    const float step = std::min(CurrentSpeed() * dt, distance);
    if (step > 0.0f && direction != glm::vec3(0.0f)) self.SetPosition(position + direction * step);

    // Straight up or down gives no heading to look along.
    const glm::vec3 flat{direction.x, 0.0f, direction.z};
    if (glm::dot(direction, direction) >= 1e-10f && glm::dot(flat, flat) >= 1e-10f) {
        const glm::quat look = glm::quatLookAtLH(direction, kUp);
        const float t = std::clamp(rotationSpeed * speedMultiple * dt, 0.0f, 1.0f);
        // Only the heading is kept (the late step drops the rest): the turn of the forward
        // axis about the vertical, without taking the whole rotation apart into angles.
        const glm::vec3 forward = Nlerp(self.Rotation(), look, t) * glm::vec3(0.0f, 0.0f, 1.0f);
        characterRotation = {0.0f, Wrap360(glm::degrees(std::atan2(forward.x, forward.z))), 0.0f};
    }
}

void BaseCharacter::UpdateFacing() {
    characterRotation.x = 0.0f;
    characterRotation.z = 0.0f;
    platform::Transform& self = transform();
    // A figure walking straight keeps its heading for many frames.
    if (characterRotation.y != _facingDegrees) {
        _facingDegrees = characterRotation.y;
        _facing = glm::angleAxis(glm::radians(characterRotation.y), kUp);
    }
    if (!SameRotation(self.Rotation(), _facing)) self.SetRotation(_facing);

    // The walk animation follows real motion, not the move order.
    if (animator && animator->node().IsShownInTree()) {
        if (self.HasChanged()) {
            animator->SetBool(kIsMovingId, true);
            self.SetHasChanged(false);
        } else {
            animator->SetBool(kIsMovingId, false);
        }
    }
}
