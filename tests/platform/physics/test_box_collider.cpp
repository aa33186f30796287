/*
 * Checks that a JSON template fills a BoxCollider's fields and that its world bounds follow
 * position, turn and scale. The first test writes its own template directory and removes it again;
 * the second needs no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

TEST(BoxColliderContent, TemplatesAuthorEveryField) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("pellmora-box-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library reads it.
    std::ofstream(root / "templates" / "floor.json") << R"({"name": "floor", "components": [
        {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [10, 1, 6], "isTrigger": true, "navRole": "WalkableFloor"},
        {"type": "BoxCollider", "navRole": 2}]})";
    ContentLibrary library(root);
    auto floor = library.Instantiate("floor");
    // Removed before the first ASSERT, which would return early and leave the directory behind.
    std::filesystem::remove_all(root);

    auto boxes = floor->GetComponents<BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->center, glm::vec3(0, -0.5f, 0));
    EXPECT_EQ(boxes[0]->size, glm::vec3(10, 1, 6));
    EXPECT_TRUE(boxes[0]->isTrigger);
    EXPECT_EQ(boxes[0]->navRole, BoxCollider::WalkableFloor);
    EXPECT_EQ(boxes[1]->navRole, BoxCollider::Obstacle);
    EXPECT_EQ(boxes[1]->size, glm::vec3(1.0f));
    EXPECT_FALSE(boxes[1]->isTrigger);
}

TEST(BoxColliderBounds, CoverTheTurnedAndScaledBox) {
    auto go = GameObject::Create("box");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetEulerAngles({0, 90, 0});
    go->transform().SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    box->center = {1, 0, 0};
    box->size = {1, 2, 4};
    const Bounds b = box->WorldBounds();
    // The local x (scaled to 2) now runs along world -z; the local z along world x.
    EXPECT_LT(glm::length(b.center - glm::vec3(1, 2, 1)), 1e-5f);
    // Half sizes after scaling are (1, 1, 2); the turn swaps x and z.
    EXPECT_LT(glm::length(b.extents - glm::vec3(2, 1, 1)), 1e-5f);
}

}  // namespace
