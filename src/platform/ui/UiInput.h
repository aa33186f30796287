#pragma once
#include <deque>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class Graphic;
class TextInput;

// The pointer over screen elements, for one engine. In phase 2 of every frame, right after
// Input has sampled the pointer, it finds the topmost element under the pointer and sends the
// pointer hooks: OnPointerExit/OnPointerEnter when the element under the pointer changes,
// OnPointerDown on a press, OnPointerUp on the release to the object that was pressed, then
// OnPointerClick when the release is over that same object; drags go to the nearest
// DragHandler (see PointerHandler.h and DragHandler.h for who receives what). Then typed text
// goes to the focused TextInput.
//
// The topmost element is the active, enabled Graphic with pointerTarget whose rectangle holds
// the point, that no canvas group above it keeps from blocking and no scroll view above it
// clips away; among several, the one in the highest canvas draw order, then the one drawn
// last in tree order. The search runs in frames where the pointer is pressed, released or
// moved, or something is hovered or pressed; a pointer resting over nothing does not notice an
// element that slides under it until it moves.
class UiInput final : public EngineModule {
public:
    // The module of the engine, installed (after Input) when missing.
    static UiInput& Of(Engine& engine);
    // True when a screen element that takes pointer hits lies under the pointer of the current
    // engine; false without an engine or without screen elements.
    static bool IsPointerOverUI();

    // The topmost element at a screen point, or null.
    Graphic* CastRay(glm::vec2 screenPoint) const;
    // The object the pointer is over, as the hooks saw it: the one that got OnPointerEnter.
    Node* Hovered() const { return _hovered.Get(); }

    // Keyboard input from the driver, delivered to the focused TextInput in the next frame;
    // keys that come while no field has the focus are dropped.
    void Type(std::string text) { _keys.push_back({Key::Text, std::move(text)}); }
    void Backspace() { _keys.push_back({Key::Backspace, {}}); }
    void Submit() { _keys.push_back({Key::Submit, {}}); }
    void Cancel() { _keys.push_back({Key::Cancel, {}}); }
    TextInput* Focused() const { return _focused.Get(); }
    // Moves the keyboard focus (null: none); the input that loses it ends its edit.
    void Focus(TextInput* input);

    // Graphics join while they are active and enabled.
    void Add(Graphic* graphic);
    void Remove(Graphic* graphic);

    void BeforeFrame(Engine& engine) override;

private:
    enum class Key { Text, Backspace, Submit, Cancel };
    struct KeyEvent {
        Key key;
        std::string text;
    };

    // The object that the pointer hooks go to for an element (see PointerHandler.h).
    static Node* HandlerObject(Node& element);
    void DispatchPointer(Engine& engine);
    void DeliverKeys();

    std::vector<Graphic*> _graphics;
    Ref<Node> _hovered;
    Ref<Node> _pressed;
    Ref<Component> _dragHandler;
    bool _pressActive = false;
    bool _dragging = false;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    Ref<TextInput> _focused;
    std::deque<KeyEvent> _keys;
};

}  // namespace platform
