#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace platform {

class Node;
class Transform;

// Told the first time a transform (or an ancestor) changes after the listener last cleared the
// transform's report, so that a world of shapes hears of what moved without looking at the rest.
class MoveListener {
public:
    virtual void TransformMoved(Transform& transform) = 0;

protected:
    ~MoveListener() = default;
};

// Placement of a game object: local position, rotation and scale relative to its parent, and
// the world placement that follows from the parent chain. `HasChanged` is set by every change
// to this transform or an ancestor and cleared only by whoever reads it.
class Transform {
public:
    explicit Transform(Node& owner) : _owner(owner) {}

    Node& node() const { return _owner; }
    std::weak_ptr<const int> Token() const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    // Degrees in 0..360, applied z, then x, then y (heading last, about the world's up axis).
    glm::vec3 EulerAngles() const;
    glm::vec3 LocalEulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void LookAt(glm::vec3 worldPoint, glm::vec3 up = {0, 1, 0});

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    Transform* Parent() const;
    bool HasChanged() const { return _hasChanged; }
    // Goes up when this transform or an ancestor changes after the world placement was last
    // read, so a cache of world values made at one version is stale at any other.
    std::uint64_t Version() const { return _version; }
    void SetHasChanged(bool v);

    // One listener at a time; `ClearMoveReport` arms it again for the next change.
    void SetMoveListener(MoveListener* listener) {
        _moveListener = listener;
        _moveReported = false;
    }
    void ClearMoveReport() { _moveReported = false; }
    MoveListener* Listener() const { return _moveListener; }

private:
    friend class Node;
    friend class Engine;
    // What a change makes stale besides the matrices: the world position of this transform
    // changes when it moves (its own turn or scale leaves it where it is), its world rotation
    // when it turns; everything under it gets a new position, and a new rotation after a turn.
    // Defaults: a new parent, everything.
    void MarkChanged(bool moved = true, bool turned = true);

    void RefreshWorld() const;
    void RefreshRotation() const;
    void RefreshPosition() const;

    Node& _owner;
    // World placement, recomputed on demand after this transform or an ancestor changed. The
    // rotation and the position have flags of their own: a figure walks (which leaves its
    // rotation as it was) and turns (which leaves its position) every frame, and reads the other
    // in between; neither read should make the whole matrix again.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};  // kept with it for screen elements placed each frame
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldPosition{0.0f};
    mutable bool _worldStale = true;
    mutable bool _rotationStale = true;  // these two only ever set together with _worldStale
    mutable bool _positionStale = true;
    mutable bool _inverseStale = true;
    std::uint64_t _version = 0;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    bool _hasChanged = true;
    bool _moveReported = false;
    MoveListener* _moveListener = nullptr;
};

}  // namespace platform
