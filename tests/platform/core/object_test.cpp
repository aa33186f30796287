/*
 * Drives nodes, components, references, transforms and scene loads through a running engine. The
 * lifecycle tests hang Recorder components on nodes, which append tag and hook to one shared
 * journal. Clearing that journal between steps separates the hooks a call runs at once from those
 * that wait for the next frame. The transform tests move nodes in a parent chain and compare what
 * the lower nodes report with values worked out by hand. The scene tests hand the engine a
 * function that builds the roots for an index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"

using namespace platform;

namespace {

// Records every hook it receives into a shared journal.
struct Recorder : Component {
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    // The flag becomes a word, so the journal shows the direction of the change as well as the
    // call.
    void OnFocusChanged(bool f) override { Note(f ? "focus" : "blur"); }
    void OnPauseChanged(bool p) override { Note(p ? "pause" : "resume"); }
};

// The journal and tag are set after Add returns, so a hook that runs inside Add finds a null
// journal and leaves no line. On a detached or hidden node the hooks come later and are recorded
// from create onwards.
Recorder* AddRecorder(Node* go, std::vector<std::string>& journal, std::string tag) {
    auto* r = go->Add<Recorder>();
    r->journal = &journal;
    r->tag = std::move(tag);
    return r;
}

// Has no data or hooks; it just gives the typed lookups something to find.
struct Marker : Component {};

// The journal outlives the engine, whose shutdown still runs the components' hooks.
class ObjectTest : public pellmora::test::EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(ObjectTest, DetachedTreeRunsNoHooksUntilAdopted) {
    auto root = Node::Create("root");
    AddRecorder(root.get(), journal, "root");
    Node* child = root->CreateChild("child");
    AddRecorder(child, journal, "child");
    EXPECT_TRUE(journal.empty());

    // Ownership passes to the engine, and create and enable run within this call, both for the
    // parent before the child gets its first. OnFirstFrame is held back until a frame runs.
    engine->Adopt(std::move(root));
    EXPECT_EQ(journal, (std::vector<std::string>{"root:create", "root:enable", "child:create", "child:enable"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"root:first", "child:first"}));
}

TEST_F(ObjectTest, SetShownRunsHooksThroughTheTree) {
    Node* parent = engine->CreateObject("parent");
    Node* child = engine->CreateObject("child", parent);
    Node* hidden = engine->CreateObject("hidden", parent);
    // Hidden before its recorder is added, so that component is not created yet and stays silent
    // while the parent is switched off and on.
    hidden->SetShown(false);
    AddRecorder(child, journal, "child");
    AddRecorder(hidden, journal, "hidden");
    journal.clear();

    parent->SetShown(false);
    EXPECT_FALSE(child->IsShownInTree());
    // The node's own setting is untouched by the parent; IsShownInTree is the one that takes the
    // ancestors into account.
    EXPECT_TRUE(child->IsShown());
    EXPECT_EQ(journal, (std::vector<std::string>{"child:disable"}));

    journal.clear();
    parent->SetShown(true);
    // Enable comes back without create, which does not run a second time for a component that
    // already had it.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:enable"}));
    EXPECT_FALSE(hidden->IsShownInTree());

    // A component on an inactive object is created only once it becomes active.
    journal.clear();
    hidden->SetShown(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden:create", "hidden:enable"}));
}

TEST_F(ObjectTest, RefEmptiesAtTheEndOfTheFrameOfDestroy) {
    Node* go = engine->CreateObject("doomed");
    Node* child = engine->CreateObject("child", go);
    Ref<Recorder> ref = AddRecorder(child, journal, "r");
    Ref<Node> objRef = go;
    Ref<Transform> transformRef = &child->transform();

    // This call only marks the tree. The references to the node and to the child's component still
    // read as set until the frame has run, and the child goes with its parent, receiving disable
    // before destroy.
    engine->Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(objRef);
    EXPECT_TRUE(go->IsDestroyRequested());
    journal.clear();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:disable", "r:destroy"}));
    EXPECT_EQ(engine->FindRoot("doomed"), nullptr);
}

TEST_F(ObjectTest, RefsCompareAsThePointersTheyReadAs) {
    Node* a = engine->CreateObject("a");
    Node* b = engine->CreateObject("b");
    const Ref<Node> refA = a;
    const Ref<Node> alsoA = a;
    const Ref<Object> asObject = refA;
    const Node* constA = a;
    // Covers both operand orders, a pointer to const, and a reference to the base type Object
    // against one to Node.
    EXPECT_TRUE(refA == a && a == refA && refA == constA && refA == alsoA && asObject == refA);
    EXPECT_TRUE(refA != b && refA != Ref<Node>(b) && refA != nullptr);

    std::vector<Ref<Node>> nodes{refA, Ref<Node>(b)};
    // The search compares Ref elements with a raw pointer, so it depends on the mixed operators
    // above; b is the second element, at index 1.
    EXPECT_EQ(std::find(nodes.begin(), nodes.end(), b) - nodes.begin(), 1);

    engine->Destroy(a);
    Frames(1);
    // Once a is gone its references equal null and each other, but no longer the old pointer,
    // which is used here for comparison alone. The search below finds nothing for the same reason:
    // the first element now reads as null.
    EXPECT_TRUE(refA == nullptr && refA != constA && refA == Ref<Node>());
    EXPECT_EQ(std::find(nodes.begin(), nodes.end(), a), nodes.end());
}

TEST_F(ObjectTest, DestroyFromInsideOnDestroyIsSafe) {
    // Requests another destruction from within its own OnDestroy, while the engine is in the
    // middle of removing nodes.
    struct Chain : Component {
        Node* other = nullptr;
        void OnDestroy() override {
            if (other) engine().Destroy(other);
        }
    };
    Node* a = engine->CreateObject("a");
    Node* b = engine->CreateObject("b");
    Node* inside = engine->CreateObject("inside", a);
    auto* chain = a->Add<Chain>();
    chain->other = b;
    inside->Add<Chain>()->other = a;  // already doomed: ignored
    engine->Destroy(a);
    // One frame has to be enough for both roots: the request for b arrives while a is being
    // destroyed and is still carried out in that frame.
    Frames(1);
    EXPECT_EQ(engine->FindRoot("a"), nullptr);
    EXPECT_EQ(engine->FindRoot("b"), nullptr);
}

TEST_F(ObjectTest, ChildPathsAndTypedLookups) {
    // Room holds GeneratorCore/UIAnchor with one Marker, and a hidden child Off with another, so a
    // result shows both how deep a lookup goes and whether it skips hidden nodes.
    Node* room = engine->CreateObject("Room");
    Node* core = engine->CreateObject("GeneratorCore", room);
    Node* anchor = engine->CreateObject("UIAnchor", core);
    anchor->Add<Marker>();
    Node* off = engine->CreateObject("Off", room);
    off->Add<Marker>();
    off->SetShown(false);

    EXPECT_EQ(room->Find("GeneratorCore/UIAnchor"), anchor);
    EXPECT_EQ(room->Find("GeneratorCore/Missing"), nullptr);
    // Get looks at the node's own components, so Room has no Marker of its own although two lie
    // below it.
    EXPECT_EQ(room->Get<Marker>(), nullptr);
    EXPECT_EQ(room->FindInTree<Marker>(), anchor->Get<Marker>());
    EXPECT_EQ(room->FindAllInTree<Marker>().size(), 1u);
    // Passing true takes in hidden nodes, and the Marker on Off raises the count from 1 to 2.
    EXPECT_EQ(room->FindAllInTree<Marker>(true).size(), 2u);
    // The search upwards begins at the node itself, which is why the anchor finds its own Marker.
    EXPECT_EQ(anchor->FindInParents<Marker>(), anchor->Get<Marker>());
    EXPECT_EQ(engine->FindFirst<Marker>(), anchor->Get<Marker>());
}

// Changes stop at descendants already marked and not read since: every later change of any
// ancestor must still reach each of them, whatever was read or cleared in between.
TEST_F(ObjectTest, RepeatedChangesAboveReachEveryDescendant) {
    Node* root = engine->CreateObject("root");
    Node* mid = engine->CreateObject("mid", root);
    Node* leaf = engine->CreateObject("leaf", mid);
    Transform& r = root->transform();
    Transform& m = mid->transform();
    Transform& l = leaf->transform();
    // A step is what happens between two moves of the root, and so decides which descendants are
    // still marked when the second move arrives.
    struct Step {
        const char* what;
        std::function<void()> before;  // reads or clears between two moves of the root
    };
    const Step steps[] = {
        {"nothing read", [] {}},
        {"leaf cleared", [&] { l.SetHasChanged(false); }},
        {"middle read, leaf cleared",
         [&] {
             (void)m.Position();
             // Leaves the middle freshly read and the leaf unflagged while its own placement is
             // still unread, so the two differ in state.
             l.SetHasChanged(false);
         }},
        {"leaf read", [&] { (void)l.Position(); }},
    };
    float x = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // As a cache of the leaf's placement would: its value and the version it was made at.
        (void)l.Position();
        const std::uint64_t version = l.Version();
        // The root moves by 1 twice in each step, so x is 2 after the first step and 8 after the
        // fourth. Neither descendant has an offset, hence the leaf's world x equals the root's.
        r.SetPosition({x += 1.0f, 0, 0});
        step.before();
        // The move under test. If it stopped at a middle node that is still marked, a leaf whose
        // flag was cleared would never hear of it.
        r.SetPosition({x += 1.0f, 0, 0});
        EXPECT_TRUE(l.HasChanged());
        EXPECT_NE(l.Version(), version);
        EXPECT_FLOAT_EQ(l.Position().x, x);
        // Both flags go down, so that the next step cannot pass on a flag left over from this one.
        l.SetHasChanged(false);
        m.SetHasChanged(false);
    }
}

TEST_F(ObjectTest, WorldPlacementFollowsParentsAndChangedFlag) {
    Node* parent = engine->CreateObject("parent");
    Node* child = engine->CreateObject("child", parent);
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // The parent doubles (0, 0, 1) to (0, 0, 2), its 90 degree heading turns that to (2, 0, 0),
    // and its position adds 10: x is 12 and z is 0.
    glm::vec3 world = child->transform().Position();
    EXPECT_NEAR(world.x, 12.0f, 1e-4f);
    EXPECT_NEAR(world.z, 0.0f, 1e-4f);

    child->transform().SetHasChanged(false);
    parent->transform().SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(child->transform().HasChanged());

    // Re-parenting keeps the world placement by default.
    Node* other = engine->CreateObject("other");
    other->transform().SetLocalPosition({-5, 0, 0});
    // With the old parent now at the origin this is about (2, 0, 0). It has to stay there under a
    // parent at (-5, 0, 0), so the child's local position must change.
    glm::vec3 before = child->transform().Position();
    child->SetParent(other);
    glm::vec3 after = child->transform().Position();
    EXPECT_NEAR(glm::distance(before, after), 0.0f, 1e-4f);
    EXPECT_EQ(child->Parent(), other);
    EXPECT_EQ(parent->ChildCount(), 0);
}

// Moves, turns and scalings along a chain, with the leaf's world rotation read alone after some
// of them and its position after others: every read matches the placement worked out from the
// local values, a change after the position was read moves the leaf's version on, and every
// change above sets the leaf's changed flag again after it was cleared.
TEST_F(ObjectTest, WorldPlacementReadInAnyOrderFollowsEveryChangeAbove) {
    Node* root = engine->CreateObject("root");
    Node* mid = engine->CreateObject("mid", root);
    Node* leaf = engine->CreateObject("leaf", mid);
    leaf->transform().SetLocalPosition({0, 0, 1});
    mid->transform().SetLocalPosition({1, 0, 0});
    platform::Transform& t = leaf->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
        // Says whether the step ends by reading the leaf's position, which entitles the next step
        // to expect a higher version.
        bool readPosition;
        // False in "leaf turns" alone, so that "mid moves again" starts with the flag still
        // raised.
        bool clearFlag = true;
    };
    const std::vector<Step> steps = {
        {"root moves",
         [&] {
             root->transform().SetLocalPosition({3, 0, 0});
         },
         false},
        {"root turns",
         [&] {
             root->transform().SetLocalEulerAngles({0, 90, 0});
         },
         false},
        {"mid moves",
         [&] {
             mid->transform().SetLocalPosition({0, 2, 1});
         },
         true},
        {"root turns again",
         [&] {
             root->transform().SetLocalEulerAngles({0, 180, 0});
         },
         true},
        {"mid grows",
         [&] {
             mid->transform().SetLocalScale({2, 2, 2});
         },
         false},
        {"mid turns",
         [&] {
             mid->transform().SetLocalEulerAngles({30, 0, 0});
         },
         false},
        {"root moves again",
         [&] {
             root->transform().SetPosition({-4, 0, 2});
         },
         true},
        {"leaf moves",
         [&] {
             t.SetLocalPosition({0, 1, 1});
         },
         false},
        {"root moves once more",
         [&] {
             root->transform().SetLocalPosition({5, 5, 5});
         },
         true},
        {"leaf turns",
         [&] {
             t.SetLocalEulerAngles({0, 45, 0});
         },
         true, false},
        {"mid moves again",
         [&] {
             mid->transform().SetLocalPosition({-1, 0, 3});
         },
         true},
    };
    bool positionRead = false;
    for (const Step& step : steps) {
        const std::uint64_t before = t.Version();
        step.change();
        // A new version is demanded only if the position was read after the previous change;
        // without such a read nobody holds a value that this change makes stale.
        if (positionRead) {
            EXPECT_GT(t.Version(), before) << step.what;
        }
        EXPECT_TRUE(t.HasChanged()) << step.what;
        positionRead = step.readPosition;
        // Builds the expected placement from the local values, going from root to leaf and
        // multiplying translation, rotation and scale in that order. The rotation is gathered on
        // its own, so scale never enters it.
        glm::mat4 m(1.0f);
        glm::quat q(1, 0, 0, 0);
        for (Node* n : {root, mid, leaf}) {
            const platform::Transform& l = n->transform();
            m = m * glm::translate(glm::mat4(1.0f), l.LocalPosition()) * glm::mat4_cast(l.LocalRotation()) *
                glm::scale(glm::mat4(1.0f), l.LocalScale());
            q = q * l.LocalRotation();
        }
        // A quaternion and its negative describe the same rotation, so the dot product may be near
        // 1 or -1 and its absolute value is compared.
        EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), q)), 1.0f, 1e-5f) << step.what;
        if (step.readPosition) {
            // glm stores matrices by column, and the fourth column holds the translation, here the
            // leaf's world position.
            EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(m[3])), 0.0f, 1e-4f) << step.what;
        }
        if (step.clearFlag) t.SetHasChanged(false);
    }
}

TEST_F(ObjectTest, EulerAnglesKeepHeadingsPastNinetyDegrees) {
    Node* go = engine->CreateObject("turner");
    const glm::vec3 cases[] = {{0, 135, 0}, {30, 200, 0}, {10, 45, 20}, {0, 270, 0}, {350, 10, 5}};
    for (glm::vec3 e : cases) {
        go->transform().SetEulerAngles(e);
        glm::vec3 back = go->transform().EulerAngles();
        // Each angle must return as it was given: 270 not as -90, and 350 not as -10. This fixes
        // the range of the result along with the rotation.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3f) << e.x << " " << e.y << " " << e.z;
    }
    // A pure heading of 90 degrees turns forward (+z) to +x.
    go->transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(go->transform().Forward().x, 1.0f, 1e-5f);
    // Pitch down 45 degrees, then heading 90: forward points along +x and down.
    go->transform().SetEulerAngles({45, 90, 0});
    glm::vec3 f = go->transform().Forward();
    // A pitch of 45 leaves cos 45, about 0.707, along the ground, which the heading of 90 lays on
    // +x. The same amount goes into y, negative because a positive pitch looks down.
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(f.y, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

TEST_F(ObjectTest, SiblingOrder) {
    Node* p = engine->CreateObject("p");
    Node* a = engine->CreateObject("a", p);
    Node* b = engine->CreateObject("b", p);
    Node* c = engine->CreateObject("c", p);
    // The order a, b, c becomes b, c, a; moving c to the front afterwards gives c, b, a.
    a->MoveLast();
    EXPECT_EQ(p->Child(0), b);
    EXPECT_EQ(p->Child(2), a);
    c->MoveFirst();
    EXPECT_EQ(c->SiblingIndex(), 0);
}

TEST_F(ObjectTest, FocusAndPauseReachActiveComponentsOnly) {
    Node* on = engine->CreateObject("on");
    Node* off = engine->CreateObject("off");
    AddRecorder(on, journal, "on");
    AddRecorder(off, journal, "off");
    // Sits on the shown node but is disabled itself, so the test covers both ways of being
    // inactive: by component and by node.
    auto* disabled = AddRecorder(on, journal, "disabled");
    disabled->SetEnabled(false);
    off->SetShown(false);
    journal.clear();
    engine->SetFocus(false);
    engine->SetPaused(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"on:blur", "on:pause"}));
}

TEST_F(ObjectTest, SurvivingObjectsOutliveSceneLoads) {
    engine->Scenes().SetScenes({"a", "b"}, [](int index) {
        std::vector<std::unique_ptr<Node>> roots;
        roots.push_back(Node::Create(index == 0 ? "fromA" : "fromB"));
        return roots;
    });
    engine->Scenes().LoadImmediately(0);
    Node* keeper = engine->CreateObject("keeper");
    keeper->SurviveSceneLoads();
    // Never marked itself and added after the call, yet it outlives the load because it hangs
    // below the keeper.
    Node* child = engine->CreateObject("child", keeper);
    Ref<Node> childRef = child;

    engine->Scenes().LoadScene("b");
    Frames(1);
    EXPECT_EQ(engine->FindRoot("fromA"), nullptr);
    EXPECT_NE(engine->FindRoot("fromB"), nullptr);
    EXPECT_NE(engine->FindRoot("keeper"), nullptr);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "b");
}

TEST_F(ObjectTest, HeldSceneLoadStopsAtNinetyPercentUntilAllowed) {
    int builds = 0;
    engine->Scenes().SetScenes({"boot", "Main"}, [&](int index) {
        // Counts calls for both scenes. The total of 2 at the end shows that Main was built once,
        // however many frames it was held.
        ++builds;
        std::vector<std::unique_ptr<Node>> roots;
        roots.push_back(Node::Create(index == 0 ? "Boot" : "MainRoot"));
        return roots;
    });
    engine->Scenes().LoadImmediately(0);
    auto load = engine->Scenes().LoadSceneAsync("Main");
    // An unknown name gives null, as the last line shows, so the test stops here before using the
    // pointer.
    ASSERT_TRUE(load);
    // Set before a frame runs, or the load could finish before it is held.
    load->allowActivation = false;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_LE(load->progress, 0.9f);
        EXPECT_FALSE(load->isDone);
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_NE(engine->FindRoot("Boot"), nullptr);
    EXPECT_EQ(engine->FindRoot("MainRoot"), nullptr);  // built, but not yet in the world

    load->allowActivation = true;
    // A single frame after permission completes the swap: the old root leaves, the one built
    // earlier enters, and progress goes from 0.9 to 1.
    Frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(engine->FindRoot("Boot"), nullptr);
    EXPECT_NE(engine->FindRoot("MainRoot"), nullptr);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine->Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

}  // namespace
