/*
 * Places a local box in the world and answers bounds, ray and overlap queries from that placement.
 * Cached refreshes the centre, axes, half-sizes and bounds only when the transform's version or
 * the box's own fields differ, and WorldBox and WorldBounds both read from it. Ray and box-to-box
 * tests work along the boxes' own axes, while a collider of another type is compared by
 * axis-aligned bounds. Const queries write the cache, so two threads must not query one collider
 * at once.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Transform.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<BoxCollider>("BoxCollider");
static const bool kNavRoleNames = ContentRegistry::RegisterEnum<BoxCollider::NavRole>(
    {{"None", BoxCollider::None}, {"WalkableFloor", BoxCollider::WalkableFloor}, {"Obstacle", BoxCollider::Obstacle}});

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Field("center", &BoxCollider::center);
    f.Field("size", &BoxCollider::size);
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("navRole", &BoxCollider::navRole);
}

const BoxCollider::Cache& BoxCollider::Cached() const {
    const Transform& t = transform();
    // center and size are public and can change without touching the transform, so their values
    // are compared along with its version.
    if (_cache.version == t.Version() && _cache.center == center && _cache.size == size) return _cache;
    _cache.version = t.Version();
    _cache.center = center;
    _cache.size = size;
    const glm::mat3 m(t.LocalToWorld());
    Oriented& box = _cache.box;
    box.center = t.TransformPoint(center);
    // Compared bit for bit, so that what is kept is exactly what would be made again.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison): bits, not values, are what is compared
    const bool sameShape = _cache.shaped && std::memcmp(&m, &_cache.basis, sizeof m) == 0 &&
                           std::memcmp(&size, &_cache.shapedSize, sizeof size) == 0;
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    if (!sameShape) {
        bool flattened = false;
        for (int i = 0; i < 3; ++i) {
            const float scale = glm::length(m[i]);
            glm::vec3 unit(0.0f);
            unit[i] = 1.0f;
            // A flattened axis still needs a direction for the other two to make sense.
            flattened = flattened || !(scale > 1e-12f);
            box.axes[i] = scale > 1e-12f ? m[i] / scale : t.Rotation() * unit;
            // Scale moves from the axis into the half-size: size 2 at scale 3 gives 3. The
            // absolute value keeps a negative size from giving a negative half-size.
            box.extents[i] = 0.5f * std::abs(size[i]) * scale;
        }
        glm::vec3 extents(0.0f);
        // Each axis adds its reach: a cube of half-size 1 turned 45 degrees about y reaches 0.707
        // + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i) extents += glm::abs(box.axes[i]) * box.extents[i];
        _cache.bounds.extents = extents;
        // A flattened axis follows the rotation, which the matrix no longer shows.
        _cache.shaped = !flattened;
        _cache.basis = m;
        _cache.shapedSize = size;
    }
    // Done outside the rebuild, since a box that only moved still needs its new centre here.
    _cache.bounds.center = box.center;
    return _cache;
}

BoxCollider::Oriented BoxCollider::WorldBox() const { return Cached().box; }

Bounds BoxCollider::WorldBounds() const { return Cached().bounds; }

std::optional<float> BoxCollider::IntersectRay(const Ray& ray) const {
    const Oriented box = WorldBox();
    const glm::vec3 offset = ray.origin - box.center;
    // Starting at 0 makes an origin inside the box return 0 and a box behind the ray miss, as its
    // farthest is then negative.
    float nearest = 0.0f;
    float farthest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(box.axes[i], ray.direction);
        const float from = glm::dot(box.axes[i], offset);
        const float e = box.extents[i];
        if (std::abs(along) < 1e-9f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (std::abs(from) > e) return std::nullopt;
            continue;
        }
        // With half-size 1 and an origin 5 before the centre, a unit ray enters at (-1 + 5) / 1 =
        // 4 and leaves at 6.
        float t1 = (-e - from) / along;
        float t2 = (e - from) / along;
        if (t1 > t2) std::swap(t1, t2);
        nearest = std::max(nearest, t1);
        farthest = std::min(farthest, t2);
        if (nearest > farthest) return std::nullopt;
    }
    return nearest;
}

bool BoxCollider::Overlaps(const Collider& other) const {
    const auto* box = dynamic_cast<const BoxCollider*>(&other);
    if (!box) return WorldBounds().Intersects(other.WorldBounds());

    // Separating axes of two oriented boxes: the three faces of each and the nine edge pairs.
    const Oriented a = WorldBox();
    const Oriented b = box->WorldBox();
    constexpr float kSlack = 1e-6f;  // keeps near-parallel edge axes from inventing a gap
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kSlack;
        }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.extents;
    const glm::vec3& eb = b.extents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Touching counts: two aligned boxes of half-size 0.5 whose centres are 1 apart are not
        // separated here, as 1 does not exceed 0.5 + 0.5.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset along b's axis, summed from its parts along a's axes.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Axis a_i x b_j.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The cross product is not normalized; offset and radii carry the same length factor,
            // so the comparison still holds.
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace platform
