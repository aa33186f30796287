#include "core/essentials/PointerDownUpHandler.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/routine/RoutineScheduler.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<PointerDownUpHandler>("PointerDownUpHandler");

void PointerDownUpHandler::OnCreate() { _button = node().Get<platform::Button>(); }

void PointerDownUpHandler::OnPointerDown(const platform::PointerEvent& /*e*/) {
    if (!_button || !_button->interactable) return;
    onPointerDown.Invoke();
    _isPressed = true;
    // Every press starts over, so the half-second delay applies again.
    _repeatHandle.Stop();
    _repeatHandle = platform::RoutineService::Start(SlowUpdate());
}

void PointerDownUpHandler::OnPointerUp(const platform::PointerEvent& /*e*/) {
    onPointerUp.Invoke();
    _isPressed = false;
}

// Dragging off the button ends the hold like a release.
void PointerDownUpHandler::OnPointerExit(const platform::PointerEvent& e) { OnPointerUp(e); }

// The release of a hold cut short by the system never arrives.
void PointerDownUpHandler::OnPauseChanged(bool /*paused*/) { _isPressed = false; }

// Runs on the routine service, so hiding the popup does not cut it; it ends with the handler.
// Repeats do not look at the button: a listener checks that its action is still possible.
platform::Routine PointerDownUpHandler::SlowUpdate() {
    platform::Ref<PointerDownUpHandler> self(this);
    whilePointerPressed.Invoke();
    co_await platform::Wait::Seconds(0.5);
    while (self) {
        if (_isPressed) {
            whilePointerPressed.Invoke();
            co_await platform::Wait::Seconds(0.2);
            co_await platform::Wait::NextFrame();
        } else {
            co_await platform::Wait::NextFrame();
        }
    }
}
