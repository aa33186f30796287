#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

// A clickable screen element. The pointer reaches it, and every other component of its
// object, through the pointer hooks; a click raises onClick only while the button can be used:
// interactable, active and enabled, and allowed by the canvas groups above it. A press and a
// hover raise their events under the same condition; the release and the exit that end them
// are always raised, so listeners see every down matched by an up.
//
// A button whose interactable flag is off looks it: its object and everything on it are drawn
// greyed, whoever turned it off. (A canvas group that is not interactable greys nothing: it
// holds a whole screen while it comes and goes.)
class Button : public Component, public PointerHandler {
public:
    // Placed data: nothing to do per frame.
    Button() { SkipFrameCalls(); }

public:
    bool interactable = true;
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;
    Event<> onPointerEnter;
    Event<> onPointerExit;

    static void Describe(Fields<Button>& f);

    bool IsInteractable() const;
    // Whether an enabled button of the object is switched off, so the object is drawn greyed.
    static bool ShowsDisabled(const Node& object);
    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }

    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnDisable() override;

private:
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace platform
