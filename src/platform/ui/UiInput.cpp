/*
 * Turns the sampled pointer and queued keys into calls on components. Each frame it finds the
 * topmost graphic under the pointer, climbs to the object that handles it, and sends enter, exit,
 * down, up and click there, while drags go to the nearest drag handler. Keys then go to the
 * focused text input. The hovered object, the press, the drag and the focus are remembered between
 * frames, and Focus is the one place where the focus changes.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"

namespace platform {

namespace {

// Where an element is drawn among the others: its canvas layer, then its place in tree order
// (the index of its root among the world's roots, then the sibling indices down to it). A
// child's path extends its parent's, so children compare as drawn over their parents.
struct DrawKey {
    int order = 0;
    std::vector<int> path;
    friend bool operator<(const DrawKey& a, const DrawKey& b) {
        // Paths compare index by index and a prefix counts as smaller: {2, 1} is below {2, 1, 0},
        // and both are below {2, 3}.
        return a.order != b.order ? a.order < b.order : a.path < b.path;
    }
};

DrawKey KeyOf(const Node& element, const std::vector<Node*>& roots) {
    DrawKey key{Canvas::DrawOrderOf(element), {}};
    const Node* node = &element;
    // Indices are gathered from the element upwards and reversed at the end. The first child of
    // the second child of the third root gets {2, 1, 0}.
    for (; node->Parent(); node = node->Parent()) key.path.push_back(node->SiblingIndex());
    key.path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
    std::reverse(key.path.begin(), key.path.end());
    return key;
}

// Scroll views show their content only inside their viewport, and only that part can be hit.
bool Clipped(const Node& element, glm::vec2 p) {
    // Nested scroll views each clip, so the point must lie in the viewport of every active one on
    // the way up.
    for (const Node* o = &element; o; o = o->Parent())
        if (ScrollView* scroll = o->Get<ScrollView>(); scroll && scroll->IsShownAndEnabled())
            if (UIRect* viewport = scroll->Viewport(); viewport && !viewport->Contains(p)) return true;
    return false;
}

template <class T>
T* FindUpwards(Node& element, Node** holder = nullptr) {
    // Returns the nearest active match, starting with the element itself. T need not derive from
    // Component, since the dynamic cast can cross to another base. `holder` is left untouched when
    // nothing is found.
    for (Node* o = &element; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsShownAndEnabled()) {
                if (holder) *holder = o;
                return t;
            }
    return nullptr;
}

void Send(Node* target, void (Component::*hook)(const PointerEvent&), const PointerEvent& e) {
    // An earlier hook in the same frame may have asked for the target's destruction.
    if (!target || target->IsDestroyRequested()) return;
    // A hook may add components; the ones present now get the event.
    std::vector<Component*> components;
    for (auto& c : target->Components()) components.push_back(c.get());
    // The enabled check is made at each component's turn, so a hook that disables a later one also
    // keeps the event from it.
    for (Component* c : components)
        if (c->IsShownAndEnabled()) (c->*hook)(e);
}

}  // namespace

UiInput& UiInput::Of(Engine& engine) {
    if (auto* ui = engine.Module<UiInput>()) return *ui;
    Input::Of(engine);  // the pointer must be sampled before it is dispatched
    return engine.AddModule(std::make_unique<UiInput>());
}

// Answers false when there is no engine or no module yet, and creates neither.
bool UiInput::IsPointerOverUI() {
    Engine* engine = Engine::CurrentOrNull();
    UiInput* ui = engine ? engine->Module<UiInput>() : nullptr;
    return ui && ui->CastRay(Input::Of(*engine).State().position) != nullptr;
}

void UiInput::Add(Graphic* graphic) {
    // Adding a graphic twice has no effect, so a single Remove is enough.
    if (std::find(_graphics.begin(), _graphics.end(), graphic) == _graphics.end()) _graphics.push_back(graphic);
}

// The list holds plain pointers that CastRay follows, so a graphic must be taken out before it is
// deleted.
void UiInput::Remove(Graphic* graphic) { std::erase(_graphics, graphic); }

// Tests run from flags to geometry to groups and clipping, and a draw key is built only for
// graphics that pass them all.
Graphic* UiInput::CastRay(glm::vec2 screenPoint) const {
    Graphic* best = nullptr;
    DrawKey bestKey;
    std::vector<Node*> roots;
    for (Graphic* g : _graphics) {
        if (!g->pointerTarget || !g->IsShownAndEnabled()) continue;
        UIRect* rect = g->Rect();
        if (!rect || !rect->Contains(screenPoint)) continue;
        const Node& element = g->node();
        if (!ElementGroup::BlocksPointerOf(element) || Clipped(element, screenPoint)) continue;
        // The root list is fetched at the first hit and shared by the later ones.
        if (roots.empty()) roots = g->engine().RootObjects();
        DrawKey key = KeyOf(element, roots);
        // On equal keys, as with two graphics on one object, the one added first stays.
        if (!best || bestKey < key) {
            best = g;
            bestKey = std::move(key);
        }
    }
    return best;
}

Node* UiInput::HandlerObject(Node& element) {
    // Starts as the element itself, which remains the answer when no handler is found above it.
    Node* holder = &element;
    FindUpwards<PointerHandler>(element, &holder);
    return holder;
}

void UiInput::Focus(TextInput* input) {
    TextInput* old = _focused.Get();
    if (old == input) return;
    // The new focus is stored before the old input's listeners run, so IsFocused already answers
    // for the new state inside them.
    _focused = input;
    if (old) old->EndEdit();
    if (input) input->BeginEdit();
}

void UiInput::BeforeFrame(Engine& engine) {
    // The pointer comes first, so a press that focuses an input lets it receive the keys queued
    // for the same frame.
    DispatchPointer(engine);
    DeliverKeys();
}

void UiInput::DispatchPointer(Engine& engine) {
    const Pointer& pointer = Input::Of(engine).State();
    const glm::vec2 delta = pointer.position - _lastPosition;
    const bool moved = delta != glm::vec2(0.0f);
    _lastPosition = pointer.position;
    // An idle pointer with nothing hovered or pressed needs no hit test. While something is
    // hovered the test goes on, so an object that vanishes under a still pointer gets its exit.
    const bool wanted = pointer.pressedThisFrame || pointer.releasedThisFrame || moved || _hovered || _pressActive;

    Node* element = nullptr;
    if (wanted)
        if (Graphic* g = CastRay(pointer.position)) element = &g->node();
    Node* target = element ? HandlerObject(*element) : nullptr;
    PointerEvent e{pointer.position, 0, delta, _pressPosition};

    if (target != _hovered.Get()) {
        Node* old = _hovered.Get();
        // Stored before the hooks run, so they see the new state.
        _hovered = target;
        Send(old, &Component::OnPointerExit, e);
        Send(target, &Component::OnPointerEnter, e);
    }

    if (pointer.pressedThisFrame) {
        _pressActive = true;
        _dragging = false;
        // The event was filled with the previous press point, so both copies are renewed here.
        _pressPosition = e.pressPosition = pointer.position;
        _pressed = target;
        Node* dragObject = nullptr;
        // The search starts from the element, not from the target: a button inside a scroll view
        // takes the press while the scroll view above it can take the drag.
        _dragHandler = element ? dynamic_cast<Component*>(FindUpwards<DragHandler>(*element, &dragObject)) : nullptr;
        // Pressing anywhere but on the focused input ends its edit.
        if (TextInput* focused = _focused.Get(); focused && &focused->node() != target) Focus(nullptr);
        Send(target, &Component::OnPointerDown, e);
        return;
    }
    if (!_pressActive) return;

    // Null when no handler was found at the press, which turns off the drag branches below.
    auto* drag = dynamic_cast<DragHandler*>(_dragHandler.Get());
    if (pointer.held && drag) {
        // Once the threshold is passed the drag goes on, even if the pointer returns to the press
        // point.
        if (!_dragging && glm::distance(pointer.position, _pressPosition) >= DragHandler::kDragThreshold) {
            _dragging = true;
            drag->OnBeginDrag(e);
            // The drag takes over: a press on another object ends here and will not click.
            if (Node* pressed = _pressed.Get(); pressed && pressed != &_dragHandler->node()) {
                // Cleared before sending, so the release below finds no pressed object and sends
                // neither a second up nor a click.
                _pressed.Reset();
                Send(pressed, &Component::OnPointerUp, e);
            }
        }
        // The frame that crosses the threshold can send both the begin and the first drag event.
        if (_dragging && moved) drag->OnDrag(e);
    }

    if (pointer.releasedThisFrame) {
        Node* pressed = _pressed.Get();
        Send(pressed, &Component::OnPointerUp, e);
        // A click needs the release over the object that took the press. It follows the up event
        // and comes before the end of the drag.
        if (pressed && pressed == target) Send(pressed, &Component::OnPointerClick, e);
        if (_dragging && drag) drag->OnEndDrag(e);
        // The state is cleared last, because the steps above still read it.
        _pressActive = false;
        _dragging = false;
        _pressed.Reset();
        _dragHandler.Reset();
    }
}

void UiInput::DeliverKeys() {
    while (!_keys.empty()) {
        KeyEvent key = std::move(_keys.front());
        // The key leaves the queue before it is handled, so the loop advances on every path.
        _keys.pop_front();
        // Read again for each key, because the one before may have moved the focus.
        TextInput* input = _focused.Get();
        if (!input || !input->IsShownAndEnabled()) continue;  // nothing listens: the key is lost
        switch (key.key) {
            case Key::Text: input->Insert(key.text); break;
            case Key::Backspace: input->DeleteBack(); break;
            case Key::Submit:
            case Key::Cancel:
                // Both run before the focus is dropped, so onSubmit comes before onEndEdit, and
                // after a cancel onEndEdit carries the restored text.
                if (key.key == Key::Submit) input->Submit();
                else input->Cancel();
                // A listener may have moved the focus on already.
                if (_focused.Get() == input) Focus(nullptr);
                break;
        }
    }
}

}  // namespace platform
