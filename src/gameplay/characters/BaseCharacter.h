#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "gameplay/characters/Skin.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/events/Event.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/render/Animator.h"

// The walking shared by every figure of a location. A move order asks the object's path
// requester for a path; once it comes, the figure walks it waypoint by waypoint on the physics
// step and turns toward where it goes; the late step keeps it upright and tells the animator
// whether it really moved. Subclasses set `speedMultiple` in their MoveTo before calling ours.
class BaseCharacter : public platform::Component {
public:
    ~BaseCharacter() override = 0;

    // A move order is running; it stays set after a failed path until the next order or a stop.
    bool IsMoving() const { return _isMoving; }
    void SetIsMoving(bool moving) { _isMoving = moving; }

    platform::Ref<Skin> characterSkin;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::PathRequester> pathRequester;  // taken at the first frame
    std::optional<platform::PathResult> path;              // the path being walked
    int currentWaypoint = 0;
    platform::Ref<platform::Transform> target;  // empty for a move to a point
    glm::vec3 startPosition{0.0f};
    float speed = 10.0f;
    float rotationSpeed = 10.0f;
    float nextWaypointDistance = 0.5f;
    platform::Event<> OnStartCallback;
    platform::Event<> OnArrivedCallback;
    float speedMultiple = 1.0f;
    glm::vec3 characterRotation{0.0f};  // Euler degrees, applied by the late step

    float CurrentSpeed() const { return speed * speedMultiple; }

    virtual void InitMovement();
    virtual void FollowPath();
    virtual void UpdateFacing();
    // A null target orders nothing.
    virtual void MoveTo(platform::Transform* destination);
    virtual void MoveTo(glm::vec3 point);
    virtual void StopMoving();
    void OnPathComplete(const platform::PathResult& result);

    void OnFirstFrame() override { InitMovement(); }
    void OnPhysicsStep() override { FollowPath(); }
    void OnLateUpdate() override { UpdateFacing(); }

    // Euler angles in degrees, each from 0 up to 360, with y the turn about the vertical axis
    // whatever the heading (the runtime's own EulerAngles folds headings past 90 degrees into
    // x and z, which the late step would throw away).
    static glm::vec3 HeadingAngles(const glm::quat& rotation);

    // The authored fields of the base, for the Describe of each kind of character.
    template <class T>
    static void DescribeMovement(platform::Fields<T>& f) {
        f.Field("characterSkin", &BaseCharacter::characterSkin);
        f.Field("animator", &BaseCharacter::animator);
    }

private:
    void StartRequest(glm::vec3 destination);

    bool _isMoving = false;
    float _facingDegrees = 0.0f;  // the heading `_facing` was made from
    glm::quat _facing{1.0f, 0.0f, 0.0f, 0.0f};
};
