#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvent.h"

// Turns a held UI button into repeated actions: whilePointerPressed fires at the press, again
// half a second later if the button is still held, and then about five times a second until it
// is let go. Sits beside the Button on the same object.
class PointerDownUpHandler : public platform::Component {
public:
    // From an accepted press until release, exit or an application pause.
    bool isPressed() const { return _isPressed; }
    platform::Event<> onPointerDown;
    platform::Event<> onPointerUp;
    platform::Event<> whilePointerPressed;
    platform::Button* button() const { return _button.Get(); }

    void OnCreate() override;
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    void OnPointerExit(const platform::PointerEvent& e) override;
    void OnPauseChanged(bool paused) override;

private:
    platform::Routine SlowUpdate();

    bool _isPressed = false;
    platform::Ref<platform::Button> _button;
    platform::RoutineHandle _repeatHandle;
};
