#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"

namespace platform {

class Physics;

// A shape of its object that rays and triggers test against. A trigger reports overlaps to
// both objects through OnTriggerEnter/OnTriggerExit; whether trigger or solid, the shape is
// seen by ray casts. A collider takes part while it is active and enabled in the world
// (subclasses that override OnEnable/OnDisable call these).
class Collider : public Component, private MoveListener {
public:
    // Placed data: nothing to do per frame.
    Collider() { SkipFrameCalls(); }

public:
    bool isTrigger = false;

    // Axis-aligned box around the shape as placed in the world.
    virtual Bounds WorldBounds() const = 0;
    // Distance along the ray (in lengths of its direction) to the first point of the shape,
    // 0 when the origin is inside; nothing when the ray misses.
    virtual std::optional<float> IntersectRay(const Ray& ray) const = 0;
    // Whether the two shapes share any point (touching faces count).
    virtual bool Overlaps(const Collider& other) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    void TransformMoved(Transform& transform) override;

    std::uint64_t _physicsId = 0;  // order of arrival in the physics world; 0 when outside it
    Physics* _world = nullptr;
    // The transform tells one listener: the colliders of an object pass a move along.
    Collider* _nextOnObject = nullptr;
    // The physics world's book-keeping: queued as moved, and the grid cells it sits in.
    bool _moved = false;
    bool _indexed = false;
    bool _oversize = false;
    std::uint32_t _seen = 0;
    int _cellX0 = 0, _cellZ0 = 0, _cellX1 = -1, _cellZ1 = -1;
    std::vector<std::vector<Collider*>*> _cells;  // the grid's lists it is in (they never move)
};

}  // namespace platform
