/*
 * Runs a view through the states Hidden, Showing, Visible and Hiding. Show and Hide set the state
 * first, then either animate or jump to FinishShow or FinishHide, which settle the final values
 * and fire the last event. The engine's own OnEnable and OnDisable hooks use the same state to
 * tell an outside activation from one made here. A running animation is identified by a counter,
 * so only the latest one may finish its show or hide.
 */
#include "platform/ui/View.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/ViewManager.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<View>("View");
static const bool kCategories = ContentRegistry::RegisterEnum<ViewCategory>({{"Common", 0}, {"GamePlay", 1}});

void View::Describe(Fields<View>& f) {
    f.Field("category", &View::category);
    f.Field("id", &View::id);
    f.Field("startHidden", &View::startHidden);
}

bool View::IsVisible() const { return (_state == State::Visible || _state == State::Showing) && node().IsShown(); }

// Finds or adds the group on first use and keeps it in a Ref, so a group destroyed later is looked
// up or added again.
ElementGroup& View::Group() {
    if (!_group) {
        _group = node().Get<ElementGroup>();
        if (!_group) _group = node().Add<ElementGroup>();
    }
    return *_group;
}

// Reads the scale only once. Show calls this before shrinking the object, since a first activation
// can reach OnCreate afterwards and would otherwise record the shrunken scale as the base.
void View::RememberScale() {
    if (_scaleKnown) return;
    _baseScale = transform().LocalScale();
    _scaleKnown = true;
}

void View::OnCreate() {
    RememberScale();
    ViewManager::Of(engine()).Add(this);
    // A view being activated by Show is already Showing here, so startHidden does not undo that
    // show.
    if (_state == State::Hidden && startHidden) {
        Group().alpha = 0.0f;
        node().SetShown(false);
    }
}

void View::OnEnable() {
    // Activated from outside: an instant show without callbacks.
    if (_state != State::Hidden) return;
    _state = State::Visible;
    Group().alpha = 1.0f;
    transform().SetLocalScale(_baseScale);
}

// FinishHide sets Hidden before it deactivates the object, so its own deactivation returns early
// here.
void View::OnDisable() {
    // Deactivated from outside (an inactive parent leaves the view as it is).
    if (_state == State::Hidden || node().IsShown()) return;
    StopAnimation();
    _state = State::Hidden;
    transform().SetLocalScale(_baseScale);
}

void View::OnDestroy() {
    StopAnimation();
    ViewManager::Of(engine()).Remove(this);
}

void View::Show(bool animated) {
    if ((_state == State::Showing || _state == State::Visible) && node().IsShown()) return;
    // A view caught while hiding keeps its present alpha and scale: at alpha 0.4 it fades from 0.4
    // to 1 instead of dropping to 0 first.
    const bool turning = _state == State::Hiding;
    StopAnimation();
    RememberScale();
    // Must precede SetShown, or OnEnable would still see Hidden and jump straight to Visible at
    // full alpha.
    _state = State::Showing;
    if (!turning) {
        Group().alpha = 0.0f;
        transform().SetLocalScale(_baseScale * kHiddenScale);
    }
    node().SetShown(true);
    onShowStarted.Invoke();
    if (_state != State::Showing) return;  // a listener hid it again
    if (animated) {
        Animate(1.0f, 1.0f, &View::FinishShow);
    } else {
        FinishShow();
    }
}

void View::Hide(bool animated) {
    if (_state == State::Hidden || _state == State::Hiding || !node().IsShown()) return;
    StopAnimation();
    _state = State::Hiding;
    onHideStarted.Invoke();
    if (_state != State::Hiding) return;  // a listener showed it again
    if (animated) {
        Animate(0.0f, kHiddenScale, &View::FinishHide);
    } else {
        FinishHide();
    }
}

void View::StopAnimation() {
    // Raised before the tweens are stopped, so an end callback run by the stop no longer matches
    // and cannot finish the show or hide.
    ++_animation;
    if (node().InWorld()) engine().Tweens().Stop(this);
}

void View::Animate(float alpha, float scale, void (View::*finish)()) {
    const int animation = ++_animation;
    Ref<View> self(this);
    Ref<ElementGroup> group(&Group());
    // The scale goes first: the end of the fade finishes the show or hide and must come last.
    Tweens::To<glm::vec3>([self] { return self ? self->transform().LocalScale() : glm::vec3(1.0f); },
                          [self](glm::vec3 s) {
                              if (self) self->transform().SetLocalScale(s);
                          },
                          _baseScale * scale, kAnimationSeconds)
        .UseUnscaledTime(true)
        .BelongTo(this);
    Tweens::To<float>([group] { return group ? group->alpha : 0.0f; },
                      [group](float a) {
                          if (group) group->alpha = a;
                      },
                      alpha, kAnimationSeconds)
        .UseUnscaledTime(true)
        .BelongTo(this)
        .OnEnd([self, animation, finish] {
            if (self && self->_animation == animation) (self.Get()->*finish)();
        });
}

void View::FinishShow() {
    // Also stops a scale tween that may still be running, so it cannot overwrite the exact scale
    // set below.
    StopAnimation();
    Group().alpha = 1.0f;
    transform().SetLocalScale(_baseScale);
    _state = State::Visible;
    onShown.Invoke();
}

void View::FinishHide() {
    StopAnimation();
    _state = State::Hidden;
    node().SetShown(false);
    Group().alpha = 0.0f;
    // The full scale is restored once the object is inactive, so the jump from 0.9 back to 1 is
    // not seen.
    transform().SetLocalScale(_baseScale);
    onHidden.Invoke();
}

}  // namespace platform
