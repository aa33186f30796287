/*
 * Sends presses, moves and releases through the input queue and checks which ColliderButton
 * objects report a click, and in what order. GetClick on the camera records the hits along the ray
 * when the pointer goes down and clicks their buttons when it comes up, unless the pointer was
 * dragged or was over a screen element. Every target appends its name to one shared list, so that
 * list shows both the selection and the nearest-first order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/input/GetClick.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace pellmora::test {
namespace {

using platform::InputScript;

// A camera at the origin looking along +z, so a tap at the centre of the screen casts its ray
// straight down the z axis.
class TapTest : public EngineTest {
protected:
    // Half of a 1080 × 1920 screen in each direction.
    static constexpr glm::vec2 kCentre{540.0f, 960.0f};

    void SetUp() override {
        EngineTest::SetUp();
        platform::Node* rig = engine->CreateObject("Camera");
        rig->Add<platform::Camera>()->isMain = true;
        click = rig->Add<GetClick>();
    }

    // A tappable box; its clicks are counted.
    ColliderButton* Target(const std::string& name, glm::vec3 at) {
        platform::Node* go = engine->CreateObject(name);
        go->transform().SetPosition(at);
        go->Add<platform::BoxCollider>();
        auto* button = go->Add<ColliderButton>();
        // The name is captured by value, so the handler does not depend on the caller's string.
        button->onClick.Add([this, name] { clicked.push_back(name); });
        return button;
    }

    // A screen element of 100 × 100 pixels centred on the point.
    platform::Node* Panel(glm::vec2 at) {
        platform::Node* go = engine->CreateObject("Panel");
        go->transform().SetPosition({at, 0.0f});
        go->Add<platform::Image>();
        return go;
    }

    GetClick* click = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(TapTest, ATapClicksEveryTappableObjectAlongTheRayOnRelease) {
    Target("room", {0, 0, 20});
    Target("litter", {0, 0, 10});
    Target("aside", {30, 0, 20});
    // The wall has a collider but no button. It counts as a hit, yet it neither receives a click
    // nor blocks the room behind it.
    engine->CreateObject("wall")->Add<platform::BoxCollider>()->node().transform().SetPosition({0, 0, 15});
    Frames(1);

    platform::Input::QueuePress(kCentre);
    Frames(1);
    EXPECT_TRUE(clicked.empty()) << "nothing is clicked on the press";
    // Litter, wall and room lie on the ray; the target at x = 30 is missed.
    EXPECT_EQ(click->HitCount(), 3);
    platform::Input::QueueRelease(kCentre);
    Frames(1);
    // The room was created first but comes second, so the order follows distance and not creation.
    EXPECT_EQ(clicked, (std::vector<std::string>{"litter", "room"}));
}

TEST_F(TapTest, ThePartsOfATargetTakeItsTapsAndATapClicksItOnce) {
    ColliderButton* room = Target("room", {0, 0, 20});
    // The room's floor reaches in front of its own box, on an object of its own below it.
    platform::Node* floor = engine->CreateObject("Floor", &room->node());
    // Relative to the room at z = 20 this puts the floor's centre at 14, and its depth of 4 makes
    // it span 12 to 16. The ray meets the floor before the room's own box.
    floor->transform().SetLocalPosition({0, 0, -6});
    floor->Add<platform::BoxCollider>()->size = {4, 4, 4};
    Frames(1);
    InputScript::Tap(*engine, kCentre);
    // Both hits lead to the same button, which must still be clicked only once.
    EXPECT_EQ(clicked, std::vector<std::string>{"room"});

    clicked.clear();
    InputScript::Tap(*engine, kCentre + glm::vec2(200.0f, 0.0f));
    EXPECT_EQ(clicked, std::vector<std::string>{"room"}) << "only the floor is under this point";
}

TEST_F(TapTest, OfTheExclusiveTargetsAlongTheRayOnlyTheNearestIsClicked) {
    Target("litter", {0, 0, 8});
    Target("far room", {0, 0, 20})->exclusive = true;
    Target("near room", {0, 0, 12})->exclusive = true;
    Target("investor", {0, 0, 30});
    Frames(1);
    InputScript::Tap(*engine, kCentre);
    // The near room beats the far one because both are exclusive. Litter and investor are not, so
    // they are clicked whether they lie in front of the chosen room or behind it.
    EXPECT_EQ(clicked, (std::vector<std::string>{"litter", "near room", "investor"}));
}

TEST_F(TapTest, AShortSlipStillTapsButADragPansWithoutClicking) {
    Target("room", {0, 0, 20});
    Frames(1);
    // The slip is 5 px long in total (4 across, 3 up), short enough to count as a tap.
    InputScript::Drag(*engine, kCentre, kCentre + glm::vec2(4.0f, 3.0f), 3);
    EXPECT_EQ(clicked, std::vector<std::string>{"room"});

    clicked.clear();
    InputScript::Drag(*engine, kCentre, {100.0f, 100.0f}, 5);
    EXPECT_TRUE(clicked.empty()) << "a drag that began on the room";
    platform::Input::QueuePress(kCentre);
    Frames(1);
    // The pointer travels 300 px and then returns, so press and release points are the same.
    // Comparing just those two would wrongly count this as a tap.
    platform::Input::QueueMove(kCentre + glm::vec2(0.0f, 300.0f));
    Frames(1);
    platform::Input::QueueMove(kCentre);
    Frames(1);
    platform::Input::QueueRelease(kCentre);
    Frames(1);
    EXPECT_TRUE(clicked.empty()) << "a drag that came back to where it began";
    // Ends on the room but starts over empty space, and the targets are fixed at the press.
    InputScript::Drag(*engine, {100.0f, 100.0f}, kCentre, 5);
    EXPECT_TRUE(clicked.empty()) << "a press that hit nothing clicks nothing";
}

TEST_F(TapTest, ASwitchedOffButtonIgnoresTaps) {
    // The ray still hits the switched-off room; only its click is withheld, and the litter on the
    // same ray gets its own.
    Target("room", {0, 0, 20})->interactable = false;
    Target("litter", {0, 0, 10});
    Frames(1);
    InputScript::Tap(*engine, kCentre);
    EXPECT_EQ(clicked, std::vector<std::string>{"litter"});
}

TEST_F(TapTest, NothingIsClickedWhileThePointerIsOverAScreenElement) {
    Target("room", {0, 0, 20});
    // The panel covers 50 px on each side of the centre, so the later taps 200 px higher fall
    // outside it.
    Panel(kCentre);
    Frames(1);
    InputScript::Tap(*engine, kCentre);
    EXPECT_TRUE(clicked.empty());

    InputScript::Tap(*engine, kCentre + glm::vec2(0.0f, 200.0f));
    EXPECT_TRUE(clicked.empty()) << "the ray misses the room there";
    // A box 100 units wide is needed because the ray through the higher point passes the room by.
    // Without it, an empty result could not show whether taps work there at all.
    Target("wide", {0, 0, 30})->node().Get<platform::BoxCollider>()->size = {100, 100, 1};
    InputScript::Tap(*engine, kCentre + glm::vec2(0.0f, 200.0f));
    EXPECT_EQ(clicked, std::vector<std::string>{"wide"}) << "away from the panel taps work";
}

TEST_F(TapTest, APressRecordsAtMostTwentyHitsTheNearestFirst) {
    // The boxes stand at z = 5, 7, 9 and so on up to 53. The twentieth, box19, is at 43, and the
    // five behind it must be dropped.
    for (int i = 0; i < 25; ++i) Target("box" + std::to_string(i), {0, 0, 5.0f + 2.0f * static_cast<float>(i)});
    Frames(1);
    InputScript::Tap(*engine, kCentre);
    ASSERT_EQ(clicked.size(), 20u);
    EXPECT_EQ(clicked.front(), "box0");
    EXPECT_EQ(clicked.back(), "box19");
}

TEST_F(TapTest, ATargetDestroyedBetweenPressAndReleaseIsSkipped) {
    ColliderButton* litter = Target("litter", {0, 0, 10});
    Target("room", {0, 0, 20});
    Frames(1);
    platform::Input::QueuePress(kCentre);
    Frames(1);
    // The press has already recorded the litter, so the release has to notice that this target is
    // gone and carry on to the room.
    engine->Destroy(&litter->node());
    Frames(1);  // gone at the end of this frame, with the finger still down
    platform::Input::QueueRelease(kCentre);
    Frames(1);
    EXPECT_EQ(clicked, std::vector<std::string>{"room"});
}

}  // namespace
}  // namespace pellmora::test
