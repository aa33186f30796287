#pragma once

namespace platform {

// Marks a component that answers the pointer hooks of its object (Button, TextInput, ...).
// A pointer event goes to the nearest object, from the element under the pointer upwards, that
// holds an active and enabled PointerHandler, and there to every active and enabled component
// of that object; with no such object on the way, to the element's own object. So a button's
// label and icon pass their clicks to the button, and a component that wants the events of an
// element below a handler derives from PointerHandler itself:
//   class Tapper : public platform::Component, public platform::PointerHandler { ... };
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
};

}  // namespace platform
