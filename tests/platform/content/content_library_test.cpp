/*
 * Loads JSON fixtures through ContentLibrary and checks the trees, references, shared assets and
 * error messages that come out. The good root serves scenes, templates and assets that must load,
 * the bad root one expected fault per scene. Many results are compared by pointer, since equal
 * addresses are what tell a shared asset from a copy. The last tests cover CheckAll over a whole
 * root and the choice of default root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ContentTypes.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"

using namespace platform;
using namespace content_test;

namespace {

// Returns a borrowed pointer that is valid only while roots holds the node, or null when no root
// has the name. It looks at the roots alone, not at their children.
Node* Named(const std::vector<std::unique_ptr<Node>>& roots, const std::string& name) {
    for (auto& r : roots)
        if (r->Name() == name) return r.get();
    return nullptr;
}

class ContentLibraryTest : public ::testing::Test {
protected:
    ContentLibrary library{FixtureRoot("good")};
};

TEST_F(ContentLibraryTest, SceneFillsEveryKindOfField) {
    auto roots = library.BuildScene("first");
    ASSERT_EQ(roots.size(), 2u);
    Node* world = Named(roots, "World");
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->InWorld());

    EXPECT_EQ(world->transform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(world->transform().LocalScale(), glm::vec3(1, 1, 2));
    glm::quat expected(glm::radians(glm::vec3(0, 90, 0)));
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // abs accepts both.
    EXPECT_NEAR(std::abs(glm::dot(world->transform().LocalRotation(), expected)), 1.0f, 1e-5f);

    auto* p = world->Get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7) << "absent fields keep their C++ default";
    // Too large for 32 bits, so this fails if the value passes through an int.
    EXPECT_EQ(p->big, 9000000000LL);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "world");
    EXPECT_EQ(p->flavour, Flavour::Spicy);
    EXPECT_EQ(p->size, glm::vec2(1, 2));
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->tint, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));

    const auto& keys = p->curve.keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[0].outTangent, 1.0f);
    EXPECT_FLOAT_EQ(keys[1].time, 1.0f);
    EXPECT_FLOAT_EQ(keys[1].value, 2.0f);
    EXPECT_TRUE(std::isinf(keys[2].inTangent));
    EXPECT_FLOAT_EQ(p->curve.Evaluate(1.0f), 2.0f);

    EXPECT_EQ(p->level.cost, 5);
    EXPECT_EQ(p->level.label, "five");
    ASSERT_EQ(p->levels.size(), 2u);
    EXPECT_EQ(p->levels[0].cost, 1);
    EXPECT_EQ(p->levels[0].label, "none");
    EXPECT_EQ(p->levels[1].label, "two");
    EXPECT_EQ(p->numbers, (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->flavours, (std::vector<Flavour>{Flavour::Sour, Flavour::Spicy}));
    EXPECT_TRUE(p->spawn.Valid());
    EXPECT_EQ(p->spawn.Id(), "crate");

    Node* off = world->Find("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->IsShown());
    ASSERT_NE(off->Get<Marker>(), nullptr);
    EXPECT_FALSE(off->Get<Marker>()->enabled());
}

TEST_F(ContentLibraryTest, ObjectRefsResolveAnywhereInTheirTree) {
    auto roots = library.BuildScene("first");
    Node* world = Named(roots, "World");
    Node* panel = Named(roots, "UI")->Find("Panel");
    auto* p = world->Get<Probe>();

    EXPECT_EQ(p->target.Get(), panel) << "a path into another root of the scene";
    // The path names a node, and the Ref's type picks what is taken from it: here the Transform,
    // for peer the Probe.
    EXPECT_EQ(p->anchor.Get(), &world->Find("Shelf")->transform());
    EXPECT_EQ(p->peer.Get(), panel->Get<Probe>());
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), world) << "\".\" is the node itself";
    EXPECT_EQ(p->targets[1].Get(), world->Find("Shelf/Stack/Top")) << "into a template instance";
    // An unset entry keeps its place in the list, so the size stays 3.
    EXPECT_FALSE(p->targets[2]);
    // World points into UI and UI points back, so these references can be resolved only after both
    // roots have been built.
    EXPECT_EQ(panel->Get<Probe>()->target.Get(), world);

    // With one root, paths may start below it or with its name; "./" starts at the node.
    auto single = library.BuildScene("second");
    Node* solo = single[0].get();
    Node* child = solo->Find("Child");
    EXPECT_EQ(solo->Get<Probe>()->target.Get(), child);
    EXPECT_EQ(solo->Get<Probe>()->peer.Get(), child->Get<Probe>());
    EXPECT_EQ(child->Get<Probe>()->target.Get(), child->Find("Grandchild"));
}

TEST_F(ContentLibraryTest, AssetsAreLoadedOnceAndShared) {
    auto roots = library.BuildScene("first");
    auto* world = Named(roots, "World")->Get<Probe>();
    auto* panel = Named(roots, "UI")->Find("Panel")->Get<Probe>();
    // Asked for after the scene was built, so equal pointers mean the library returned the
    // instance the scene already uses.
    Settings* shared = library.Asset<Settings>("config/shared");

    EXPECT_EQ(world->settings, shared);
    EXPECT_EQ(panel->settings, shared);
    ASSERT_EQ(world->allSettings.size(), 2u);
    EXPECT_EQ(world->allSettings[0], shared);
    EXPECT_DOUBLE_EQ(shared->rate, 1.5);
    EXPECT_EQ(shared->flavour, Flavour::Sour);
    ASSERT_EQ(shared->levels.size(), 2u);
    EXPECT_EQ(shared->levels[1].cost, 20);
    EXPECT_FLOAT_EQ(shared->curve.Evaluate(1.0f), 3.0f);

    // The two settings refer to each other.
    Settings* partner = world->allSettings[1];
    // Loading either asset needs the other. Both must end up complete and linked by pointer,
    // without endless loading or a second copy.
    EXPECT_EQ(partner, library.Asset<Settings>("config/partner"));
    EXPECT_EQ(shared->partner, partner);
    EXPECT_EQ(partner->partner, shared);
    EXPECT_DOUBLE_EQ(partner->rate, 3.0);

    auto crate = shared->spawn.Clone();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Name(), "Crate");

    try {
        library.Asset<Other>("config/shared");
        FAIL() << "asked with the wrong type";
    } catch (const ContentError& e) {
        // The message uses the registered names, TestSettings and TestOther, not the C++ type
        // names.
        EXPECT_STREQ(e.what(), "config/shared.json: a TestSettings asset, asked for as a TestOther");
    }
}

TEST_F(ContentLibraryTest, EachCloneBuildsAnIndependentTree) {
    auto a = library.Clone("crate");
    auto b = library.Clone("crate");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a.get(), b.get());
    auto* pa = a->Get<Probe>();
    auto* pb = b->Get<Probe>();
    // Each clone's refs must lead to its own Lid; a link into the other tree would break when that
    // tree is freed.
    EXPECT_EQ(pa->target.Get(), a->Find("Lid"));
    EXPECT_EQ(pb->target.Get(), b->Find("Lid"));
    EXPECT_EQ(pb->peer.Get(), b->Find("Lid")->Get<Probe>());

    pa->label = "changed";
    a->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(pb->label, "crate");
    EXPECT_EQ(b->transform().LocalPosition(), glm::vec3(0, 1, 0));
    // A third clone, made after the first was changed, shows that edits to an instance do not
    // reach the template.
    EXPECT_EQ(library.Clone("crate")->Get<Probe>()->label, "crate");
}

TEST_F(ContentLibraryTest, NestedTemplateInstanceTakesItsOverrides) {
    auto stack = library.Clone("stack");
    Node* bottom = stack->Find("Bottom");
    Node* top = stack->Find("Top");
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(bottom->IsShown());
    EXPECT_FALSE(top->IsShown());
    EXPECT_EQ(bottom->transform().LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(top->transform().LocalPosition(), glm::vec3(0, 3, 0));
    EXPECT_EQ(top->transform().LocalScale(), glm::vec3(2, 2, 2)) << "only the keys given are overridden";

    // Children of the template come first and the one added by the instance follows.
    ASSERT_EQ(top->ChildCount(), 2);
    EXPECT_EQ(top->Child(0)->Name(), "Lid");
    EXPECT_EQ(top->Child(1)->Name(), "Label");
    // The template's own refs stay inside its instance; the extra child's resolve in the outer tree.
    EXPECT_EQ(top->Get<Probe>()->target.Get(), top->Find("Lid"));
    EXPECT_EQ(bottom->Get<Probe>()->target.Get(), bottom->Find("Lid"));
    EXPECT_EQ(top->Find("Label")->Get<Probe>()->target.Get(), top->Find("Lid"));
}

// A scene in the bad root and the pieces of text that its error must contain; every fragment has
// to be found.
struct BadCase {
    const char* scene;
    std::vector<std::string> fragments;
};

TEST(ContentErrorTest, EachFaultNamesFileNodeAndField) {
    // Shared prefix for faults inside the Probe on Box. With it the first case reads:
    // scenes/unknown_field.json: node "World/Box": component "TestProbe": field "speeed": unknown
    // field.
    const std::string box = "node \"World/Box\": component \"TestProbe\": ";
    // The file named is the one holding the fault, which need not be the scene: asset_field is
    // reported under config/broken.json. A node without a name appears by index, as World/[0], and
    // a fault within a template also names the instance that brought it in, hence the two
    // fragments of template_error.
    const std::vector<BadCase> cases = {
        {"unknown_field", {"scenes/unknown_field.json: " + box + "field \"speeed\": unknown field"}},
        {"unknown_type", {"scenes/unknown_type.json: node \"World/Box\": component \"Nope\": unknown component type"}},
        {"wrong_type", {"scenes/wrong_type.json: " + box + "field \"speed\": expected a number, found \"fast\""}},
        {"nested_field", {"scenes/nested_field.json: " + box + "field \"levels[1].cost\": expected an integer"}},
        {"bad_ref", {"scenes/bad_ref.json: " + box + "field \"target\": no object at path \"World/Missing\""}},
        {"missing_component",
         {"scenes/missing_component.json: " + box + "field \"peer\": object \"World\" has no TestProbe"}},
        {"missing_asset",
         {"scenes/missing_asset.json: " + box + "field \"settings\": unknown asset \"config/missing\""}},
        {"wrong_asset_type",
         {"scenes/wrong_asset_type.json: " + box +
          "field \"settings\": asset \"config/other\" is a TestOther, expected a TestSettings"}},
        {"asset_field", {"config/broken.json: field \"levels[1].labl\": unknown field"}},
        {"unknown_enum",
         {"scenes/unknown_enum.json: " + box +
          "field \"flavour\": unknown value \"Bland\" (one of Plain, Spicy, Sour)"}},
        {"unknown_node_key", {"scenes/unknown_node_key.json: node \"World/Box\": field \"compnents\": unknown field"}},
        {"unnamed_node", {"scenes/unnamed_node.json: node \"World/[0]\": a node needs a \"name\""}},
        {"unknown_template",
         {"scenes/unknown_template.json: node \"World/[0]\": field \"template\": unknown template \"nope\""}},
        {"self_template", {"templates/loop.json: the template contains an instance of itself"}},
        {"template_error",
         {"templates/faulty.json: node \"Faulty/Inner\": component \"TestProbe\": field \"count\": expected an "
          "integer, found 1.5",
          "(in the instance at scenes/template_error.json: node \"World/Here\")"}},
        {"malformed", {"scenes/malformed.json: malformed JSON: parse error at line 3, column 22"}},
        {"duplicate_key", {"scenes/duplicate_key.json: duplicate key \"name\""}},
        {"number_overflow", {"scenes/number_overflow.json: malformed JSON: number overflow"}},
        {"float_range", {"scenes/float_range.json: " + box + "field \"speed\": the number 1e+39 is out of range"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new library per case keeps assets or failures remembered from one scene out of the
        // next.
        ContentLibrary library(FixtureRoot("bad"));
        try {
            library.BuildScene(c.scene);
            // ADD_FAILURE records the problem and lets the loop go on, where FAIL would leave the
            // test and skip the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            for (const std::string& fragment : c.fragments)
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(ContentErrorTest, AFailedAssetFailsAgainWithTheSameMessage) {
    ContentLibrary library(FixtureRoot("bad"));
    std::string first;
    try {
        library.Asset<Settings>("config/broken");
    } catch (const ContentError& e) {
        first = e.what();
    }
    ASSERT_FALSE(first.empty());
    try {
        library.Asset<Settings>("config/broken");
        FAIL() << "the second ask succeeded";
    } catch (const ContentError& e) {
        // The retry must not hand out a half-filled asset left from the first attempt, and must
        // give the same text again.
        EXPECT_EQ(e.what(), first);
    }
}

TEST(ContentCheckTest, CheckAllReportsTheFirstFaultOfAContentRoot) {
    EXPECT_NO_THROW(ContentLibrary(FixtureRoot("good")).CheckAll());
    EXPECT_NO_THROW(ContentLibrary(PELLMORA_SOURCE_CONTENT_DIR).CheckAll()) << "the game's own content";
    try {
        ContentLibrary(FixtureRoot("bad")).CheckAll();
        FAIL() << "the bad root passed";
    } catch (const ContentError& e) {
        // The bad root holds many faults but one is reported, and the full text is compared. A new
        // faulty file there can change which comes first and so break this test.
        EXPECT_STREQ(e.what(), "config/broken.json: field \"levels[1].labl\": unknown field");
    }
}

TEST(ContentCheckTest, DefaultRootPrefersTheEnvironment) {
    const char* before = std::getenv("PELLMORA_CONTENT_DIR");
    // Copied at once, because the setenv call below may invalidate the text getenv returned; from
    // then on the pointer serves just to tell whether the variable was set.
    std::string saved = before ? before : "";
    setenv("PELLMORA_CONTENT_DIR", "/somewhere/content", 1);
    EXPECT_EQ(ContentLibrary::DefaultRoot(), std::filesystem::path("/somewhere/content"));
    unsetenv("PELLMORA_CONTENT_DIR");
    EXPECT_TRUE(std::filesystem::is_regular_file(ContentLibrary::DefaultRoot() / "scenes" / "scenes.json"));
    // When it was unset at the start, the unsetenv above has already restored that state.
    if (before) setenv("PELLMORA_CONTENT_DIR", saved.c_str(), 1);
}

}  // namespace
