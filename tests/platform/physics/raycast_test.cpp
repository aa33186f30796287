/*
 * Checks ray casts against boxes placed in a running engine: order, distance, reach, and which
 * colliders count. The fixture installs physics on the engine, and its helper puts each box on an
 * object of its own. Most tests cast along +z from the origin, so an unturned box centred on that
 * line is met at its z minus half its depth. Results come back through a caller's array with a
 * count, or through a single hit with a bool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/InstallPhysicsAndInput.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

class CastRayTest : public pellmora::test::EngineTest {
protected:
    // The base set-up comes first because the next call dereferences engine.
    void SetUp() override {
        EngineTest::SetUp();
        InstallPhysicsAndInput(*engine);
    }

    // The position is the box's centre: a unit box at z = 2 has its near face at 1.5. The counter
    // gives each object in a test its own name.
    BoxCollider* Box(glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), bool trigger = false) {
        Node* go = engine->CreateObject("box" + std::to_string(++_count));
        go->transform().SetPosition(position);
        auto* box = go->Add<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }

    static constexpr Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};
    int _count = 0;
};

TEST_F(CastRayTest, AllHitsNearestFirstAndTheFarthestDroppedWhenTheBufferIsFull) {
    // Created far to near so that the order of arrival is not the order along the ray.
    std::vector<BoxCollider*> boxes;
    for (int i = 25; i >= 1; --i) boxes.push_back(Box({0, 0, 2.0f * i}));
    RayHit hits[20];
    // Of 25 boxes the five farthest must go, though they were created first; keeping the first 20
    // to arrive would fail.
    ASSERT_EQ(Physics::CastRayAll(kAlongZ, hits, 20), 20);
    for (int i = 0; i < 20; ++i) {
        // For i = 0 the box stands at z = 2, its face is at 1.5, and it was pushed last, as
        // boxes[24].
        const float face = 2.0f * (i + 1) - 0.5f;
        EXPECT_NEAR(hits[i].distance, face, 1e-4f) << i;
        EXPECT_NEAR(hits[i].point.z, face, 1e-4f) << i;
        EXPECT_EQ(hits[i].collider, boxes[24 - i]) << i;
    }

    RayHit nearest;
    ASSERT_TRUE(Physics::CastRay(kAlongZ, nearest));
    EXPECT_EQ(nearest.collider, boxes.back());
}

TEST_F(CastRayTest, MissLeavesTheHitAlone) {
    Box({0, 0, 5});
    Box({3, 0, 0});
    RayHit hits[4];
    EXPECT_EQ(Physics::CastRayAll({{0, 2, 0}, {0, 0, 1}}, hits, 4), 0);   // passes over the first
    EXPECT_EQ(Physics::CastRayAll({{0, 0, 0}, {0, 0, -1}}, hits, 4), 0);  // behind the origin
    RayHit hit;
    // A marker value: a miss that wrote to the hit would overwrite it.
    hit.distance = -7.0f;
    EXPECT_FALSE(Physics::CastRay({{0, 0, 0}, {-1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, -7.0f);
}

TEST_F(CastRayTest, BoxesAreTurnedAndScaledByTheirTransform) {
    struct Case {
        const char* name;
        glm::vec3 size;
        // All three angles are passed on, but the cases turn about y only.
        glm::vec3 eulerY;  // degrees
        glm::vec3 scale;
        Ray ray;
        // Measured in world units, not in multiples of the direction: the tall box is met at (0,
        // 4.5, 4.5), about 6.36 away, though that is only 1.5 times (0, 3, 3).
        float expected;  // < 0: miss
    };
    const Case cases[] = {
        // A 4 x 1 x 0.2 plank turned a quarter: its long side now lies along the ray.
        {"plank turned", {4, 1, 0.2f}, {0, 90, 0}, {1, 1, 1}, kAlongZ, 3.0f},
        {"plank turned, ray beside it", {4, 1, 0.2f}, {0, 90, 0}, {1, 1, 1}, {{1.5f, 0, 0}, {0, 0, 1}}, -1.0f},
        {"plank flat, same ray", {4, 1, 0.2f}, {0, 0, 0}, {1, 1, 1}, {{1.5f, 0, 0}, {0, 0, 1}}, 4.9f},
        // A cube at 45 degrees shows its edge to the ray.
        {"cube on its edge", {1, 1, 1}, {0, 45, 0}, {1, 1, 1}, kAlongZ, 5.0f - std::sqrt(0.5f)},
        // Inside the world bounds of the turned cube, outside the cube itself.
        {"corner of the bounds", {1, 1, 1}, {0, 45, 0}, {1, 1, 1}, {{0.6f, -5, 5.6f}, {0, 1, 0}}, -1.0f},
        {"stretched along z", {1, 1, 1}, {0, 0, 0}, {1, 1, 4}, kAlongZ, 3.0f},
        {"slanted ray, not of unit length", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {{0, 0, 0}, {0, 3, 3}}, -1.0f},
        {"slanted ray into a tall box",
         {1, 20, 1},
         {0, 0, 0},
         {1, 1, 1},
         {{0, 0, 0}, {0, 3, 3}},
         4.5f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        BoxCollider* box = Box({0, 0, 5}, c.size);
        box->transform().SetEulerAngles(c.eulerY);
        box->transform().SetLocalScale(c.scale);
        RayHit hit;
        const bool found = Physics::CastRay(c.ray, hit);
        if (c.expected < 0) {
            EXPECT_FALSE(found) << c.name;
        } else {
            ASSERT_TRUE(found) << c.name;
            EXPECT_NEAR(hit.distance, c.expected, 1e-4f) << c.name;
            EXPECT_NEAR(glm::length(hit.point - c.ray.origin), c.expected, 1e-4f) << c.name;
        }
        // Every case uses the same spot, so this box must leave the world before the next ray is
        // cast.
        box->SetEnabled(false);
    }
}

TEST_F(CastRayTest, MaxDistanceIncludesAFaceAtExactlyThatDistance) {
    Box({0, 0, 2});  // face at 1.5
    Box({0, 0, 6});  // face at 5.5
    RayHit hits[4];
    EXPECT_EQ(Physics::CastRayAll(kAlongZ, hits, 4, 1.0f), 0);
    EXPECT_EQ(Physics::CastRayAll(kAlongZ, hits, 4, 3.0f), 1);
    // The reach equals the second face's distance, so the limit is inclusive; 3.0 above falls
    // between the two faces.
    EXPECT_EQ(Physics::CastRayAll(kAlongZ, hits, 4, 5.5f), 2);
    EXPECT_EQ(Physics::CastRayAll(kAlongZ, hits, 4), 2);
}

TEST_F(CastRayTest, SeesOnlyCollidersInTheWorldAndTriggersUnlessTold) {
    BoxCollider* trigger = Box({0, 0, 2}, glm::vec3(1.0f), true);
    BoxCollider* disabled = Box({0, 0, 4});
    BoxCollider* inactive = Box({0, 0, 6});
    BoxCollider* doomed = Box({0, 0, 8});
    BoxCollider* solid = Box({0, 0, 10});
    // Never added to the engine. Its box spans the origin, so if it were seen it would come first,
    // at distance 0.
    auto detached = Node::Create("detached");
    detached->Add<BoxCollider>()->size = glm::vec3(100.0f);
    disabled->SetEnabled(false);
    inactive->node().SetShown(false);
    // No frame runs before the casts, so the request alone must already hide the box.
    engine->Destroy(&doomed->node());

    RayHit hits[8];
    ASSERT_EQ(Physics::CastRayAll(kAlongZ, hits, 8), 2);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, solid);
    ASSERT_EQ(Physics::CastRayAll(kAlongZ, hits, 8, Physics::kInfinity, Physics::Triggers::Ignore), 1);
    EXPECT_EQ(hits[0].collider, solid);

    inactive->node().SetShown(true);
    // Showing the node again is enough to bring its box back, with no frame in between: trigger,
    // inactive and solid are now met.
    EXPECT_EQ(Physics::CastRayAll(kAlongZ, hits, 8), 3);
}

TEST_F(CastRayTest, ARayStartingInsideABoxMeetsItAtItsOrigin) {
    BoxCollider* room = Box({0, 0, 0}, glm::vec3(10.0f));
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({{1, 2, 3}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, room);
    // The way out through the floor at y = -5 would be 7 away; the start point counts instead.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, glm::vec3(1, 2, 3));
}

}  // namespace
