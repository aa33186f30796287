#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/core/Node.h"

namespace platform {

std::weak_ptr<const int> Transform::Token() const { return _owner.Token(); }

Transform* Transform::Parent() const {
    Node* p = _owner.Parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkChanged(bool moved, bool turned) {
    _hasChanged = true;
    _worldStale = true;
    _inverseStale = true;
    if (moved) _positionStale = true;
    if (turned) _rotationStale = true;
    ++_version;
    if (_moveListener && !_moveReported) {
        _moveReported = true;
        _moveListener->TransformMoved(*this);
    }
    // A stale child was marked after its last refresh, and so was everything under it (a
    // refresh always refreshes the whole chain above): the walk stops there, unless the child's
    // changed flag was cleared since, or its position or (for a turn) its rotation was read.
    for (int i = 0; i < _owner.ChildCount(); ++i) {
        Transform& child = _owner.Child(i)->transform();
        if (!child._worldStale || !child._hasChanged || !child._positionStale || (turned && !child._rotationStale))
            child.MarkChanged(true, turned);
    }
}

void Transform::SetHasChanged(bool v) {
    // The next change above must reach this transform again. A change walks into every child
    // whose flag is clear, so only stale transforms above could stop it: with the parent fresh
    // (and so the whole chain above), nothing needs to be made; otherwise the chain is refreshed.
    if (!v) {
        const Transform* parent = Parent();
        if (parent && parent->_worldStale) RefreshWorld();
    }
    _hasChanged = v;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    MarkChanged(true, false);
}

void Transform::SetLocalRotation(glm::quat r) {
    _localRotation = glm::normalize(r);
    MarkChanged(false, true);
}

void Transform::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    MarkChanged(false, false);
}

namespace {
// Placements are translation, rotation and scale only: the bottom row of every matrix is
// (0, 0, 0, 1), so the products below leave out the terms that would only add zeros. The sums
// run in the order of the full products, so the results are the same to the last bit.
glm::mat4 Placement(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f), glm::vec4(r[2] * scale.z, 0.0f),
                     glm::vec4(position, 1.0f));
}

glm::mat4 Compose(const glm::mat4& parent, const glm::mat4& local) {
    const glm::mat3 p(parent);
    return glm::mat4(glm::vec4(p * glm::vec3(local[0]), 0.0f), glm::vec4(p * glm::vec3(local[1]), 0.0f),
                     glm::vec4(p * glm::vec3(local[2]), 0.0f),
                     glm::vec4(p * glm::vec3(local[3]) + glm::vec3(parent[3]), 1.0f));
}
}  // namespace

// A fresh matrix implies a fresh rotation and position, all the way up: the matrix refresh
// brings all three, with the same sums as the reads of one alone.
void Transform::RefreshWorld() const {
    if (!_worldStale) return;
    const glm::mat4 local = Placement(_localPosition, _localRotation, _localScale);
    Transform* parent = Parent();
    if (parent) {
        parent->RefreshWorld();
        _localToWorld = Compose(parent->_localToWorld, local);
        if (_rotationStale) _worldRotation = parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldPosition = glm::vec3(_localToWorld[3]);
    _worldStale = false;
    _rotationStale = false;
    _positionStale = false;
}

void Transform::RefreshRotation() const {
    if (!_rotationStale) return;
    Transform* parent = Parent();
    if (parent) {
        parent->RefreshRotation();
        _worldRotation = parent->_worldRotation * _localRotation;
    } else {
        _worldRotation = _localRotation;
    }
    _rotationStale = false;
}

void Transform::RefreshPosition() const {
    if (!_positionStale) return;
    Transform* parent = Parent();
    if (parent) {
        parent->RefreshWorld();
        const glm::mat4& above = parent->_localToWorld;
        _worldPosition = glm::mat3(above) * _localPosition + glm::vec3(above[3]);
    } else {
        _worldPosition = _localPosition;
    }
    _positionStale = false;
}

glm::mat4 Transform::LocalToWorld() const {
    RefreshWorld();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocal() const {
    RefreshWorld();
    if (_inverseStale) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseStale = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::Position() const {
    RefreshPosition();
    return _worldPosition;
}

glm::quat Transform::Rotation() const {
    RefreshRotation();
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(glm::vec3 p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(glm::quat r) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}

namespace {
// Euler angles in degrees, applied z first, then x, then y (roll, pitch, then heading about
// the world's up axis), so that a heading past 90 degrees stays a heading.
glm::quat FromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 359.9995f ? 0.0f : d;  // -0.0001 must not read as 360
}

glm::vec3 ToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
    float x = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: heading and roll share one axis; keep it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 up) {
    glm::vec3 dir = worldPoint - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    // Forward is +Z, as in the rest of the runtime.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    RefreshWorld();
    return glm::vec3(_localToWorld * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    WorldToLocal();
    return glm::vec3(_worldToLocal * glm::vec4(world, 1.0f));
}

}  // namespace platform
