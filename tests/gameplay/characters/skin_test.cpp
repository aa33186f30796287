/*
 * Checks how a Skin dresses and seats a character figure, on a copy of the fixture template
 * adopted into a test world. SetUp resolves the Skin and its parts, then the tests call SetSkin,
 * SetWheelChair or SetMiscMesh and read back the meshes, the wheelchair's visibility and the
 * body's local position. The wheelchair height, 2.5 in the template, is what links seating to the
 * body's position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "EngineTest.h"
#include "core/config/CharacterTypePool.h"
#include "gameplay/characters/Skin.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"

namespace {

// The figure template and its meshes live with the model fixtures.
std::filesystem::path SkinFixtures() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "core" / "config" / "fixtures";
}

class SkinTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        figure = engine->Adopt(library.Clone("figure"));
        skin = figure->Get<Skin>();
        ASSERT_NE(skin, nullptr);
        // The tests dereference these parts without checking them again. A fatal failure here
        // makes the test framework skip the test body.
        ASSERT_TRUE(skin->body && skin->head && skin->misc && skin->wheelchair && skin->headUIAnchor);
    }

    platform::Node* BodyObject() const { return &skin->body->node(); }

    platform::ContentLibrary library{SkinFixtures()};
    platform::Node* figure = nullptr;
    Skin* skin = nullptr;
    // Meshes are compared by address, so these need only be three distinct objects.
    platform::Mesh bodyMesh{"b"}, headMesh{"h"}, propMesh{"p"};
};

TEST_F(SkinTest, TemplateWiresTheFigure) {
    EXPECT_EQ(skin->wheelchairHeight, 2.5f);
    EXPECT_EQ(skin->headUIAnchor->node().Name(), "HeadAnchor");
    EXPECT_EQ(skin->head->node().Name(), "Head");
    EXPECT_EQ(skin->body->mesh, library.Asset<platform::Mesh>("meshes/body"));
    EXPECT_EQ(skin->misc->mesh, nullptr);
    EXPECT_FALSE(skin->wheelchair->IsShown());
}

TEST_F(SkinTest, PoolPickGoesOnTheFigureByReference) {
    CharacterTypePool pool;
    pool.maleHeadMeshes = {{&headMesh, 1}};
    // Both head lists hold the same single mesh, so the expected head does not depend on which
    // list the pick uses.
    pool.femaleHeadMeshes = {{&headMesh, 1}};
    pool.bodyMeshes = {{&bodyMesh, 1}};
    const Skin::Look look = pool.GetCharacter();
    skin->SetSkin(look, false);
    EXPECT_EQ(skin->body->mesh, &bodyMesh);
    EXPECT_EQ(skin->head->mesh, &headMesh);
    EXPECT_EQ(skin->misc->mesh, nullptr);
    EXPECT_EQ(skin->GetSkinData(), look);

    skin->SetSkin({&bodyMesh, &headMesh, &propMesh}, false);
    EXPECT_EQ(skin->GetSkinData(), Skin::Look(&bodyMesh, &headMesh, &propMesh));
}

TEST_F(SkinTest, EmptyHeadHidesOnlyTheHead) {
    // Dresses all three parts first, so that the null head in the next call has a mesh to clear.
    skin->SetSkin({&bodyMesh, &headMesh, &propMesh}, false);
    skin->SetSkin({&bodyMesh, nullptr, &propMesh}, false);
    EXPECT_EQ(skin->head->mesh, nullptr);
    EXPECT_EQ(skin->body->mesh, &bodyMesh);
    EXPECT_EQ(skin->misc->mesh, &propMesh);
}

TEST_F(SkinTest, WheelchairLiftsTheBodyAlongTheFigureUp) {
    // The figure lies on its side: its up is the world's x axis.
    figure->transform().SetEulerAngles({0, 0, -90});
    skin->wheelchairHeight = 4;
    const glm::vec3 feet = figure->transform().Position();

    skin->SetWheelChair(true);
    EXPECT_TRUE(skin->wheelchair->IsShown());
    EXPECT_EQ(BodyObject()->transform().LocalPosition(), glm::vec3(0, 4, 0));
    // A turn of -90 degrees about z carries the local offset (0, 4, 0) to (4, 0, 0) in the world.
    const glm::vec3 lifted = BodyObject()->transform().Position() - feet;
    EXPECT_NEAR(lifted.x, 4, 1e-5);
    EXPECT_NEAR(lifted.y, 0, 1e-5);

    // Moves the body off its seat, to tell a reset to zero from subtracting the height, which
    // would leave (1, -2, 3).
    BodyObject()->transform().SetLocalPosition({1, 2, 3});
    skin->SetWheelChair(false);
    EXPECT_FALSE(skin->wheelchair->IsShown());
    EXPECT_EQ(BodyObject()->transform().LocalPosition(), glm::vec3(0));
}

TEST_F(SkinTest, SetSkinSeatsExactlyWhenAsked) {
    skin->SetSkin({&bodyMesh, &headMesh, nullptr}, true);
    EXPECT_TRUE(skin->wheelchair->IsShown());
    EXPECT_EQ(BodyObject()->transform().LocalPosition(), glm::vec3(0, 2.5f, 0));
    skin->SetSkin({&bodyMesh, &headMesh, nullptr}, false);
    EXPECT_FALSE(skin->wheelchair->IsShown());
    EXPECT_EQ(BodyObject()->transform().LocalPosition(), glm::vec3(0));
}

TEST_F(SkinTest, FigureWithoutWheelchairStillSits) {
    // Only the reference is emptied; the height still comes from the template, so the body must
    // rise by 2.5.
    skin->wheelchair.Reset();
    skin->SetWheelChair(true);
    EXPECT_EQ(BodyObject()->transform().LocalPosition(), glm::vec3(0, 2.5f, 0));
    skin->SetMiscMesh(&propMesh);
    EXPECT_EQ(std::get<2>(skin->GetSkinData()), &propMesh);
}

}  // namespace
