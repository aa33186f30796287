/*
 * Builds the vertex data of a primitive shape from its name. Build picks a generator: Box for the
 * flat faces, or Lathe, which turns a profile round the y axis, with Arc supplying the curved
 * profiles. Both send their faces through Triangle, which works out the normal and the winding and
 * appends six floats for each corner.
 */
#include "platform/render/Shapes.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <glm/glm.hpp>

namespace platform {

namespace {

void Triangle(std::vector<float>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Drops triangles without area, which have no normal. The cylinder's caps produce them: at
    // radius 0 the two corners of a segment coincide.
    if (len < 1e-9f) return;
    n /= len;
    // Faces point away from the centre, whatever order the caller gave.
    if (glm::dot(n, (a + b + c) / 3.0f) < 0.0f) {
        // Swapping two corners along with the normal keeps the winding in step with it. The test
        // works because these shapes are convex round the origin; a shape that is off-centre or
        // hollow would get faces turned inwards.
        std::swap(b, c);
        n = -n;
    }
    for (const glm::vec3& p : {a, b, c}) out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

void Box(std::vector<float>& out) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-h, h}) {
            glm::vec3 c[4];
            // The other two axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x). Both
            // sides use the same corner order, so Triangle turns the faces on the negative side.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = side;
                c[i][u] = us[i];
                c[i][v] = vs[i];
            }
            Triangle(out, c[0], c[1], c[2]);
            Triangle(out, c[0], c[2], c[3]);
        }
}

// A solid of revolution round y from a profile of (radius, height) points, bottom to top.
void Lathe(std::vector<float>& out, const std::vector<glm::vec2>& profile) {
    constexpr int kSegments = 12;
    const float turn = 2.0f * std::numbers::pi_v<float>;
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = turn * s / kSegments, a1 = turn * (s + 1) / kSegments;
        // Each pair of neighbouring profile points gives one band, so a profile of n points gives
        // n - 1 bands a segment.
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            auto at = [&](glm::vec2 p, float a) { return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
            const glm::vec3 p00 = at(profile[i], a0), p01 = at(profile[i], a1);
            const glm::vec3 p10 = at(profile[i + 1], a0), p11 = at(profile[i + 1], a1);
            Triangle(out, p00, p10, p11);
            Triangle(out, p00, p11, p01);
        }
    }
}

std::vector<glm::vec2> Arc(float radius, float centreY, float scaleY, float from, float to, int steps) {
    std::vector<glm::vec2> points;
    // Both ends are included: 6 steps give 7 points.
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * i / steps;
        points.push_back({radius * std::cos(a), centreY + scaleY * radius * std::sin(a)});
    }
    return points;
}

}  // namespace

std::vector<float> Shapes::Build(std::string_view shape) {
    std::vector<float> out;
    const float half = 0.5f * std::numbers::pi_v<float>;
    if (shape == "sphere") {
        Lathe(out, Arc(0.5f, 0.0f, 1.0f, -half, half, 6));
    } else if (shape == "cylinder") {
        Lathe(out, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}});
    } else if (shape == "capsule") {
        // Half of the height is the straight middle, a quarter each rounded end.
        std::vector<glm::vec2> profile = Arc(0.5f, -0.25f, 0.5f, -half, 0.0f, 3);
        const auto top = Arc(0.5f, 0.25f, 0.5f, 0.0f, half, 3);
        profile.insert(profile.end(), top.begin(), top.end());
        Lathe(out, profile);
    } else {
        // Any other name, the empty one included, gives a box.
        Box(out);
    }
    return out;
}

}  // namespace platform
