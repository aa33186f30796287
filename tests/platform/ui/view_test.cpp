/*
 * Follows views through animated, instant, interrupted and listener-driven changes of visibility.
 * MakeView hooks four callbacks to a shared log, and each entry carries the view's state at that
 * moment as four characters, so one comparison checks the order of the callbacks and what the view
 * answers inside them. Frames moves the animations on, and short counts leave one half done on
 * purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "toolkit_UiTest.h"

using namespace platform;

namespace {

class ViewTest : public pellmora::test::UiTest {
protected:
    // The fields and listeners are set before Adopt hands the node to the engine, so startHidden
    // is in place by then and a callback fired during the start would land in the log.
    View* MakeView(const std::string& name, bool startHidden = false) {
        auto o = Node::Create(name);
        o->Add<UIRect>()->sizeOffset = {800, 600};
        auto* view = o->Add<View>();
        view->category = ViewCategory::GamePlay;
        view->id = 11;
        view->startHidden = startHidden;
        view->onShowStarted.Add([this, view] { log.push_back("show started " + State(*view)); });
        view->onShown.Add([this, view] { log.push_back("shown " + State(*view)); });
        view->onHideStarted.Add([this, view] { log.push_back("hide started " + State(*view)); });
        view->onHidden.Add([this, view] { log.push_back("hidden " + State(*view)); });
        engine->Adopt(std::move(o), canvas);
        return view;
    }
    // What the view answers at a moment: visible, showing, hiding, active.
    static std::string State(const View& v) {
        // For example, --HA is a view on its way out: it no longer counts as visible, yet its node
        // stays active while the animation runs.
        std::string s;
        s += v.IsVisible() ? 'V' : '-';
        s += v.IsShowing() ? 'S' : '-';
        s += v.IsHiding() ? 'H' : '-';
        s += v.node().IsShown() ? 'A' : '-';
        return s;
    }
    static float Alpha(const View& v) { return v.node().Get<ElementGroup>()->alpha; }
    static float Scale(const View& v) { return v.transform().LocalScale().x; }
};

TEST_F(ViewTest, AnimatedHideAndShowRunTheirCallbacksInOrder) {
    View* view = MakeView("Store");
    EXPECT_EQ(State(*view), "V--A");

    view->Hide();
    EXPECT_EQ(log, (std::vector<std::string>{"hide started --HA"}));
    Frames(5);
    EXPECT_EQ(State(*view), "--HA");
    EXPECT_GT(Alpha(*view), 0.0f);
    EXPECT_LT(Alpha(*view), 1.0f);
    EXPECT_LT(Scale(*view), 1.0f);
    EXPECT_GT(Scale(*view), View::kHiddenScale);
    Frames(4);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 0.25 s
    EXPECT_EQ(log, (std::vector<std::string>{"hide started --HA", "hidden ----"}));
    // The shrunken scale is put back once the node is off, so a finished hide does not leave it
    // small.
    EXPECT_FLOAT_EQ(Scale(*view), 1.0f);

    // Unscaled time: a paused game still opens its popups.
    log.clear();
    engine->SetTimeScale(0.0f);
    view->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"show started VS-A"}));
    EXPECT_EQ(Alpha(*view), 0.0f);
    EXPECT_FLOAT_EQ(Scale(*view), View::kHiddenScale);
    Frames(9);
    EXPECT_EQ(State(*view), "VS-A");
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"show started VS-A", "shown V--A"}));
    EXPECT_EQ(Alpha(*view), 1.0f);
    EXPECT_FLOAT_EQ(Scale(*view), 1.0f);
}

TEST_F(ViewTest, InstantHideAndShowFinishWithinTheCall) {
    View* view = MakeView("Store");
    view->Hide(false);
    EXPECT_EQ(log, (std::vector<std::string>{"hide started --HA", "hidden ----"}));
    log.clear();
    view->Show(false);
    EXPECT_EQ(log, (std::vector<std::string>{"show started VS-A", "shown V--A"}));
    EXPECT_EQ(Alpha(*view), 1.0f);
}

TEST_F(ViewTest, RepeatsDoNothingAndTheOtherDirectionTurnsAround) {
    View* view = MakeView("Store");
    view->Show();
    view->Hide();
    view->Hide();
    Frames(4);
    // Four frames into the hide the alpha is partly down, and the show has to go on from this
    // value.
    const float turnedAt = Alpha(*view);
    view->Show();
    view->Show();
    EXPECT_FLOAT_EQ(Alpha(*view), turnedAt);  // no jump back to transparent
    Frames(4);
    // The show is still running here, so this hide cuts it off and the log gets no shown line. The
    // frames after it would bring out a late one.
    view->Hide(false);
    Frames(20);
    EXPECT_EQ(log,
              (std::vector<std::string>{"hide started --HA", "show started VS-A", "hide started --HA", "hidden ----"}));

    // A hide that a show-started listener asks for wins.
    log.clear();
    // The hide finishes inside Show's own callback, so Show must not carry on afterwards; a stray
    // shown line would turn up in the frames below.
    view->onShowStarted.Add([view] { view->Hide(false); });
    view->Show();
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"show started VS-A", "hide started --HA", "hidden ----"}));
}

TEST_F(ViewTest, AnAnimationStoppedFromOutsideEndsItsHideAtOnce) {
    View* view = MakeView("Loading");
    view->Hide();
    Frames(3);
    Tweens::StopAll();
    EXPECT_EQ(log, (std::vector<std::string>{"hide started --HA", "hidden ----"}));
    view->Show();
    Frames(3);
    // Stopping a show likewise jumps to its end state, opaque and active, not back to hidden.
    Tweens::StopAll();
    EXPECT_EQ(State(*view), "V--A");
    EXPECT_EQ(Alpha(*view), 1.0f);
}

TEST_F(ViewTest, StartStatesAndOutsideActivation) {
    View* shown = MakeView("Splash");
    View* hidden = MakeView("Store", true);
    EXPECT_EQ(State(*shown), "V--A");
    EXPECT_EQ(State(*hidden), "----");
    EXPECT_EQ(ViewManager::Of(*engine).GetViews(ViewCategory::GamePlay, 11), (std::vector<View*>{shown, hidden}));
    EXPECT_TRUE(log.empty());

    // Setting the object active or inactive directly counts as an instant show or hide,
    // without callbacks; an inactive parent leaves the view as it is.
    hidden->node().SetShown(true);
    shown->node().SetShown(false);
    EXPECT_EQ(State(*hidden), "V--A");
    EXPECT_EQ(State(*shown), "----");
    canvas->SetShown(false);
    EXPECT_EQ(State(*hidden), "V--A");
    EXPECT_TRUE(log.empty());

    // A view that was never active is not known by id, but shows through a reference.
    auto o = Node::Create("Later");
    // Switched off before the view is added and adopted, so the view does not become active and
    // stays out of the manager until its first show.
    o->SetShown(false);
    auto* later = o->Add<View>();
    canvas->SetShown(true);
    engine->Adopt(std::move(o), canvas);
    EXPECT_FALSE(later->IsVisible());
    // Category and id were left at their defaults, which the lookups find as Common and 0.
    EXPECT_EQ(ViewManager::Of(*engine).GetViews(ViewCategory::Common, 0).size(), 0u);
    later->Show(false);
    EXPECT_TRUE(later->IsVisible());
    EXPECT_EQ(ViewManager::Of(*engine).GetViews(ViewCategory::Common, 0), (std::vector<View*>{later}));
}

}  // namespace
