/*
 * Checks the way from a pointer position to the element that answers it. The first part casts rays
 * into small scenes and compares the topmost hit, then checks how rectangles follow their anchors,
 * parents and the screen. The second part sends presses, releases and moves through Input, one per
 * frame, and compares the order of the hooks in the shared log or in the button's own events. The
 * pointer stays where the last step left it, so enter and exit events depend on what ran before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiInput.h"
#include "toolkit_UiTest.h"

using namespace platform;

namespace {

class HitTest : public pellmora::test::UiTest {
protected:
    // Gives an empty name when nothing is hit, so the table can expect a miss like any other
    // result.
    std::string HitAt(glm::vec2 local) {
        Graphic* hit = UiInput::Of(*engine).CastRay(Screen(local));
        return hit ? hit->node().Name() : "";
    }
};

TEST_F(HitTest, TheTopmostElementUnderThePointerIsHit) {
    // A and B overlap between local x -50 and 100; the probe at (25, 0) lies on both.
    struct Scene {
        Node* a;
        Node* b;
        Node* layer;
    };
    // Setup changes the standard scene before the probe is cast; rows that leave the probe out use
    // the point in the overlap.
    struct Case {
        const char* name;
        std::function<void(Scene&, HitTest&)> setup;
        const char* expected;
        glm::vec2 probe{25.0f, 0.0f};
    };
    // A covers local x from -100 to 100 and B from -50 to 150, with B the later sibling. Unless a
    // row changes that, the probe finds B; the expected name shows which rule overrides the order.
    const Case cases[] = {
        {"a later sibling is on top", [](Scene&, HitTest&) {}, "B"},
        {"sibling order moved", [](Scene& s, HitTest&) { s.b->MoveFirst(); }, "A"},
        {"a child is over its parent",
         [](Scene& s, HitTest& t) {
             // Placed relative to B at x 50, the child is centred on the probe at x 25.
             t.Box("BChild", {-25, 0}, {50, 50}, s.b);
         },
         "BChild"},
        {"a later sibling covers the children of an earlier one",
         [](Scene& s, HitTest& t) {
             // Also centred on the probe, but all of A's subtree is drawn before B, so B still
             // wins.
             t.Box("AChild", {25, 0}, {50, 50}, s.a);
         },
         "B"},
        {"an own draw order lifts an earlier element",
         [](Scene& s, HitTest&) {
             auto* c = s.a->Add<Canvas>();
             c->ownDrawOrder = true;
             c->drawOrder = 1;
         },
         "A"},
        {"a lower draw order sinks a later element",
         [](Scene& s, HitTest&) {
             auto* c = s.b->Add<Canvas>();
             c->ownDrawOrder = true;
             c->drawOrder = -1;
         },
         "A"},
        {"a canvas without override follows the outer canvas",
         [](Scene& s, HitTest&) {
             // Without ownDrawOrder the numbers are ignored, and the order in the tree decides.
             s.layer->Add<Canvas>()->drawOrder = 5;
             s.a->Add<Canvas>()->drawOrder = 9;
         },
         "B"},
        {"a group that does not block lets hits through",
         [](Scene& s, HitTest&) { s.b->Add<ElementGroup>()->blocksPointer = false; }, "A"},
        {"a non-blocking group above hides the whole subtree",
         [](Scene& s, HitTest&) { s.layer->Add<ElementGroup>()->blocksPointer = false; }, ""},
        {"a disabled group does not count",
         [](Scene& s, HitTest&) {
             auto* g = s.b->Add<ElementGroup>();
             g->blocksPointer = false;
             g->SetEnabled(false);
         },
         "B"},
        {"an inactive element is ignored", [](Scene& s, HitTest&) { s.b->SetShown(false); }, "A"},
        {"a disabled image is ignored", [](Scene& s, HitTest&) { s.b->Get<Image>()->SetEnabled(false); }, "A"},
        {"pointerTarget off passes through", [](Scene& s, HitTest&) { s.b->Get<Image>()->pointerTarget = false; }, "A"},
        {"an element scaled to nothing has no area",
         [](Scene& s, HitTest&) {
             s.b->transform().SetLocalScale({0, 1, 1});
         },
         "A"},
        {"a scaled element covers its scaled rectangle",
         [](Scene& s, HitTest&) {
             // At a tenth of its width, B covers x 40 to 60 and no longer reaches the probe at 25.
             s.b->transform().SetLocalScale({0.1f, 1, 1});
         },
         "A"},
        {"outside every rectangle", [](Scene&, HitTest&) {}, "", {300.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s{};
        // The layer has no graphic, so it takes no hit itself; it groups both boxes, which lets a
        // row change them together and the cleanup remove them with one call.
        s.layer = Rect("Layer", {0, 0}, {1080, 1920});
        s.a = Box("A", {0, 0}, {200, 200}, s.layer);
        s.b = Box("B", {50, 0}, {200, 200}, s.layer);
        c.setup(s, *this);
        EXPECT_EQ(HitAt(c.probe), c.expected);
        engine->Destroy(s.layer);
        Frames(1);
    }
}

TEST_F(HitTest, ElementsArePlacedAgainstTheirAnchors) {
    // Top-right corner of the screen, 20 px in from both edges.
    Node* badge = engine->CreateObject("Badge");
    auto* rect = badge->Add<UIRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {1.0f, 1.0f};
    rect->sizeOffset = {100, 50};
    rect->SetAnchoredPosition({-20, -20});
    badge->Add<Image>();
    platform::Rect r = rect->ScreenRect();
    // The pivot is the top-right corner: 1080 - 20 = 1060 and 1920 - 20 = 1900 are the maximum,
    // and taking off the size of 100 x 50 gives the minimum.
    EXPECT_EQ(r.min, glm::vec2(960, 1850));
    EXPECT_EQ(r.max, glm::vec2(1060, 1900));

    // A bar stretched over the width of a parent, 10 px short at each side.
    Node* panel = Rect("Panel", {0, 0}, {400, 300});
    Node* bar = Rect("Bar", {0, 0}, {0, 0}, panel);
    auto* barRect = bar->Get<UIRect>();
    barRect->anchorMin = {0.0f, 0.5f};
    barRect->anchorMax = {1.0f, 0.5f};
    // On a stretched axis the offset is added to the span between the anchors, 400 - 20 = 380. The
    // vertical anchors coincide, so there it is the height itself.
    barRect->sizeOffset = {-20, 40};
    barRect->SetAnchoredPosition({0, 0});
    EXPECT_EQ(barRect->Size(), glm::vec2(380, 40));
    EXPECT_EQ(barRect->ScreenRect().min, glm::vec2(540 - 190, 960 - 20));

    // The parent grows: the bar keeps its margins and an element anchored to the right edge
    // keeps its distance from it.
    Node* tag = Rect("Tag", {0, 0}, {40, 40}, panel);
    auto* tagRect = tag->Get<UIRect>();
    tagRect->anchorMin = tagRect->anchorMax = {1.0f, 0.5f};
    tagRect->SetAnchoredPosition({-30, 0});
    // The children are not touched, yet the bar becomes 600 - 20 = 580 wide when next asked.
    panel->Get<UIRect>()->sizeOffset = {600, 300};
    EXPECT_EQ(barRect->Size(), glm::vec2(580, 40));
    EXPECT_EQ(tagRect->ScreenRect().Center(), glm::vec2(540 + 300 - 30, 960));
    EXPECT_EQ(tagRect->AnchoredPosition(), glm::vec2(-30, 0));
    // A move to another parent leaves it where it is.
    tag->SetParent(canvas);
    EXPECT_FLOAT_EQ(tagRect->ScreenRect().Center().x, 540 + 300 - 30);
    // The place on screen stays, so the anchored position is worked out anew: 270 px right of the
    // centre, against a canvas edge at 540, is -270.
    EXPECT_FLOAT_EQ(tagRect->AnchoredPosition().x, 300 - 30 - 540);

    // A new screen size moves the top element with its corner.
    platform::Screen::SetSize(720, 1280);
    // The same 20 px margins from the new corner: 720 - 20 and 1280 - 20.
    EXPECT_EQ(rect->ScreenRect().max, glm::vec2(700, 1260));

    // Moving the transform moves the element: the follower of a world point sets positions.
    badge->transform().SetPosition({300, 400, 0});
    // The transform's position is that of the pivot, and the anchored position is measured from
    // the anchor at (720, 1280).
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(300 - 720, 400 - 1280));
}

class PointerDispatchTest : public pellmora::test::UiTest {};

TEST_F(PointerDispatchTest, AClickNeedsTheReleaseOverThePressedElement) {
    Node* a = Box("A", {-200, 0}, {200, 200});
    Node* b = Box("B", {200, 0}, {200, 200});
    Logged(a);
    Logged(b);
    Input& input = Input::Of(*engine);
    struct Case {
        const char* name;
        glm::vec2 press, release;
        std::vector<std::string> log;
    };
    // The move to the release point is handled before the release, so exit and enter come ahead of
    // up. The up goes to the element that was pressed, wherever the pointer is; a click follows
    // only if the pointer is still over it. A press on nothing gives B neither down nor up.
    const Case cases[] = {
        {"press and release on A", {-200, 0}, {-150, 50}, {"A enter", "A down", "A up", "A click", "A exit"}},
        {"pressed on A, released on B",
         {-200, 0},
         {200, 0},
         {"A enter", "A down", "A exit", "B enter", "A up", "B exit"}},
        {"pressed on nothing, released on B", {0, 500}, {200, 0}, {"B enter", "B exit"}},
        {"pressed on A, released outside", {-200, 0}, {0, 500}, {"A enter", "A down", "A exit", "A up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        input.Press(Screen(c.press));
        Frames(1);
        input.Release(Screen(c.release));
        Frames(1);
        // Takes the pointer off both boxes, so the next row starts with nothing hovered. The
        // closing exit in the first three rows comes from this step.
        input.Move(Screen({0, 800}));
        Frames(1);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(PointerDispatchTest, EnterAndExitFollowThePointer) {
    Node* a = Box("A", {0, 0}, {200, 200});
    Node* b = Box("B", {100, 0}, {200, 200});
    Logged(a);
    Logged(b);
    Input& input = Input::Of(*engine);
    // One frame per move, as hovering is worked out once the frame runs.
    auto moveTo = [&](glm::vec2 local) {
        input.Move(Screen(local));
        Frames(1);
    };
    moveTo({-90, 0});
    moveTo({-60, 0});  // still on A: nothing new
    moveTo({50, 0});   // B lies over A here
    // Past B's right edge at 200, where there is nothing.
    moveTo({300, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A exit", "B enter", "B exit"}));

    // An element that goes away under the pointer is left: the next element is entered.
    log.clear();
    moveTo({50, 0});
    b->SetShown(false);
    Frames(1);
    // B is hidden before the frame, so its hook gets no exit; A, which was below it, is entered.
    EXPECT_EQ(log, (std::vector<std::string>{"B enter", "A enter"}));
    EXPECT_EQ(UiInput::Of(*engine).Hovered(), a);
}

TEST_F(PointerDispatchTest, EventsGoToTheNearestHandlerAbove) {
    // A button with an icon and a label inside: the icon and label take the hits.
    Node* button = Box("Button", {0, 0}, {300, 100});
    int clicks = 0;
    button->Add<Button>()->onClick.Add([&] { ++clicks; });
    Logged(button);
    Node* label = Box("Label", {50, 0}, {150, 80}, button);
    label->Add<Label>();
    // This log must stay silent at first: HookLog alone does not make its object a handler, so the
    // button further up gets the events.
    Logged(label);
    InputScript::Tap(*engine, Screen({50, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Button enter", "Button down", "Button up", "Button click"}));

    // Without a handler above, the element's own object answers.
    log.clear();
    Node* loose = Box("Loose", {0, 400}, {100, 100});
    Logged(loose);
    InputScript::Tap(*engine, Screen({0, 400}));
    // The pointer was still on the button after the first tap, hence its exit comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"Button exit", "Loose enter", "Loose down", "Loose up", "Loose click"}));

    // A handler of its own on an element inside the button keeps the events.
    struct Tapper : Component, PointerHandler {};
    label->Add<Tapper>();
    log.clear();
    InputScript::Tap(*engine, Screen({50, 0}));
    // Still the one click from the first tap: the button above no longer hears of this one.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Loose exit", "Label enter", "Label down", "Label up", "Label click"}));
}

TEST_F(PointerDispatchTest, AButtonCountsOnlyWhileItCanBeUsed) {
    Node* o = Box("Buy", {0, 0}, {200, 100});
    auto* button = o->Add<Button>();
    std::vector<std::string> events;
    button->onPointerDown.Add([&] { events.push_back("down"); });
    button->onPointerUp.Add([&] { events.push_back("up"); });
    button->onPointerEnter.Add([&] { events.push_back("enter"); });
    button->onPointerExit.Add([&] { events.push_back("exit"); });
    button->onClick.Add([&] { events.push_back("click"); });
    InputScript::Tap(*engine, Screen({0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "up", "click"}));

    // A group that is not interactable keeps the hit (nothing behind gets it) but not the click.
    events.clear();
    // The group sits on the canvas, so it reaches the button through the tree.
    auto* group = canvas->Add<ElementGroup>();
    group->interactable = false;
    InputScript::Tap(*engine, Screen({0, 0}));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(UiInput::IsPointerOverUI());

    // A press that starts while usable is always matched by its release.
    group->interactable = true;
    // Moves off the button first, so that the press below brings a fresh enter.
    Input::Of(*engine).Move(Screen({0, 500}));
    Frames(1);
    events.clear();
    Input::Of(*engine).Press(Screen({0, 0}));
    Frames(1);
    // Switched off between press and release: listeners still get the up that matches their down,
    // but no click.
    button->interactable = false;
    Input::Of(*engine).Release(Screen({0, 0}));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "down", "up"}));
    EXPECT_TRUE(button->IsHovered());
    o->SetShown(false);
    // Hiding the button tells its exit listeners at once, with no frame in between.
    EXPECT_EQ(events.back(), "exit");
}

TEST_F(PointerDispatchTest, PointerOverUiCountsEveryElementThatTakesHits) {
    // Covers the whole screen but has no image, so a pointer over it alone counts as being on the
    // game world.
    Node* hud = Rect("HUD", {0, 0}, {1080, 1920});
    Box("Settings", {400, 800}, {100, 100}, hud);
    Box("Backdrop", {0, -800}, {1080, 300})->Get<Image>()->pointerTarget = false;
    Input& input = Input::Of(*engine);
    struct Case {
        const char* name;
        glm::vec2 at;
        bool hudShown;
        bool over;
    };
    const Case cases[] = {
        {"on the settings button", {400, 800}, true, true},
        {"on the game world", {0, 0}, true, false},
        {"on an element that takes no hits", {0, -800}, true, false},
        {"on the button of a hidden HUD", {400, 800}, false, false},
    };
    auto* group = hud->Add<ElementGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->alpha = c.hudShown ? 1.0f : 0.0f;
        // The HUD node stays shown throughout; hiding it here means a transparent group that lets
        // hits through.
        group->blocksPointer = c.hudShown;
        input.Move(Screen(c.at));
        Frames(1);
        EXPECT_EQ(UiInput::IsPointerOverUI(), c.over);
    }
}

// The static query has to give an answer even when no engine exists.
TEST(PointerOverUi, IsFalseWithoutAnEngine) { EXPECT_FALSE(UiInput::IsPointerOverUI()); }

}  // namespace
