/*
 * Checks BoxCollider from two sides: the fields a JSON template can set, and the world-space box
 * worked out from a node's transform. The template test loads through a ContentLibrary over a
 * temporary directory, while the bounds tests build nodes directly and need no engine. One bounds
 * test uses numbers worked out by hand; the other compares a box read between changes with a fresh
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

TEST(BoxColliderContent, TemplatesAuthorEveryField) {
    pellmora::test::TempDir dir{"box"};
    dir.Write("templates/floor.json", R"({"name": "floor", "components": [
        {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [10, 1, 6], "isTrigger": true, "navRole": "WalkableFloor"},
        {"type": "BoxCollider", "navRole": 2}]})");
    ContentLibrary library(dir.path());
    auto floor = library.Clone("floor");

    auto boxes = floor->GetAll<BoxCollider>();
    // A wrong count ends the test here, so the indexing below stays in range.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->center, glm::vec3(0, -0.5f, 0));
    EXPECT_EQ(boxes[0]->size, glm::vec3(10, 1, 6));
    EXPECT_TRUE(boxes[0]->isTrigger);
    EXPECT_EQ(boxes[0]->navRole, BoxCollider::WalkableFloor);
    // The template gives this role as the number 2 and the first box's by name; both forms must
    // load. The fields it leaves out keep their defaults.
    EXPECT_EQ(boxes[1]->navRole, BoxCollider::Obstacle);
    EXPECT_EQ(boxes[1]->size, glm::vec3(1.0f));
    EXPECT_FALSE(boxes[1]->isTrigger);
}

TEST(BoxColliderBounds, CoverTheTurnedAndScaledBox) {
    auto go = Node::Create("box");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetEulerAngles({0, 90, 0});
    go->transform().SetLocalScale({2, 1, 1});
    auto* box = go->Add<BoxCollider>();
    box->center = {1, 0, 0};
    box->size = {1, 2, 4};
    const Bounds b = box->WorldBounds();
    // The local x (scaled to 2) now runs along world -z; the local z along world x.
    EXPECT_LT(glm::length(b.center - glm::vec3(1, 2, 1)), 1e-5f);
    // Half of size times scale is (1, 1, 2); the quarter turn swaps x and z.
    EXPECT_LT(glm::length(b.extents - glm::vec3(2, 1, 1)), 1e-5f);
}

// A box read once and then changed must answer as a box made afresh in its new state.
TEST(BoxColliderBounds, AReadBoxFollowsEveryLaterChange) {
    struct Step {
        const char* what;
        std::function<void(Transform&, BoxCollider&)> change;
    };
    const std::vector<Step> steps = {
        {"moved",
         [](Transform& t, BoxCollider&) {
             t.SetPosition({4, 0, -2});
         }},
        {"moved again",
         [](Transform& t, BoxCollider&) {
             t.SetPosition({4.5f, 0, -2});
         }},
        {"turned",
         [](Transform& t, BoxCollider&) {
             t.SetEulerAngles({0, 30, 0});
         }},
        {"resized",
         [](Transform&, BoxCollider& b) {
             b.size = {3, 1, 2};
         }},
        {"flattened",
         [](Transform& t, BoxCollider&) {
             t.SetLocalScale({0, 1, 0});
         }},
        // Turned about the one axis it keeps: its matrix stays the same to the bit, but its
        // two flat axes follow the rotation.
        {"flat and turned",
         [](Transform& t, BoxCollider&) {
             t.SetEulerAngles({0, 60, 0});
         }},
        {"flat and moved",
         [](Transform& t, BoxCollider&) {
             t.SetPosition({0, 1, 0});
         }},
    };
    auto go = Node::Create("box");
    auto* box = go->Add<BoxCollider>();
    box->size = {1, 2, 4};
    // Read before the first change, so that a result kept from here would show as stale in step 0.
    box->WorldBounds();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].what);
        steps[k].change(go->transform(), *box);
        // The same changes on a box never read before.
        auto fresh = Node::Create("fresh");
        auto* made = fresh->Add<BoxCollider>();
        made->size = {1, 2, 4};
        // Each step sets one property and leaves the rest, so state k needs all steps up to k: at
        // "resized" the box also stands at (4.5, 0, -2), turned by 30 degrees.
        for (std::size_t j = 0; j <= k; ++j) steps[j].change(fresh->transform(), *made);
        const BoxCollider::Oriented a = box->WorldBox(), b = made->WorldBox();
        // Compared without tolerance: both boxes hold the same inputs, so even a rounding
        // difference fails.
        EXPECT_EQ(a.center, b.center);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a.axes[i], b.axes[i]) << "axis " << i;
        EXPECT_EQ(a.extents, b.extents);
        EXPECT_EQ(box->WorldBounds().center, made->WorldBounds().center);
        EXPECT_EQ(box->WorldBounds().extents, made->WorldBounds().extents);
    }
}

}  // namespace
