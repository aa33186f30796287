#pragma once
#include <glm/vec3.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"

namespace platform {

class ElementGroup;

// The two groups of view ids: views shared by every scene, and views of the game screen.
enum class ViewCategory { Common, GamePlay };

// A screen or popup that shows and hides as a whole. A hidden view's object is inactive. Its
// own animation fades the view's ElementGroup (added when the object has none) and scales the
// object from 90% of its size, over kAnimationSeconds of unscaled time; the instant forms jump
// to the end. A show or hide asked for during the other one turns it round from where it is;
// asking for the one already under way, or for the state the view is in, does nothing.
//
// Callbacks: onShowStarted once the object is active again, onShown at the end of a show;
// onHideStarted at once, onHidden after the object has been deactivated at the end of a hide.
// An animation stopped from outside (Tweens::StopAll) ends its show or hide at once.
//
// A view active when it is created is visible from the start, unless startHidden, which hides
// it at once without callbacks. Views join the ViewManager of their engine when created (so a
// view whose object has never been active is reached only through a reference to it).
class View : public Component {
public:
    static constexpr float kAnimationSeconds = 0.25f;
    static constexpr float kHiddenScale = 0.9f;

    ViewCategory category = ViewCategory::Common;
    int id = 0;
    bool startHidden = false;

    Event<> onShowStarted;
    Event<> onShown;
    Event<> onHideStarted;
    Event<> onHidden;

    static void Describe(Fields<View>& f);

    void Show(bool animated = true);
    void Hide(bool animated = true);
    // Shown or showing.
    bool IsVisible() const;
    bool IsShowing() const { return _state == State::Showing; }
    bool IsHiding() const { return _state == State::Hiding; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Hidden, Showing, Visible, Hiding };

    ElementGroup& Group();
    // The authored scale, which the animations return to.
    void RememberScale();
    // Stops the running animation without ending its show or hide.
    void StopAnimation();
    void Animate(float alpha, float scale, void (View::*finish)());
    void FinishShow();
    void FinishHide();

    State _state = State::Hidden;
    glm::vec3 _baseScale{1.0f};
    bool _scaleKnown = false;
    int _animation = 0;  // counts animations, so a stopped one does not finish its successor
    Ref<ElementGroup> _group;
};

}  // namespace platform
