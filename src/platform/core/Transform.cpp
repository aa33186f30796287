#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace platform {

std::weak_ptr<const int> Transform::Token() const { return _owner.Token(); }

Transform* Transform::Parent() const {
    GameObject* p = _owner.Parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkChanged() {
    _hasChanged = true;
    for (int i = 0; i < _owner.ChildCount(); ++i) _owner.Child(i)->transform().MarkChanged();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(glm::quat r) {
    _localRotation = glm::normalize(r);
    MarkChanged();
}

void Transform::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    MarkChanged();
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    Transform* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

glm::quat Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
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

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(glm::quat(glm::radians(degrees))); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 up) {
    glm::vec3 dir = worldPoint - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    // Forward is +Z, as in the rest of the runtime.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace platform
