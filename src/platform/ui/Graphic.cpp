/*
 * Enters the graphic in its engine's hit test while it is enabled, and looks up its rectangle on
 * demand.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Node.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiInput.h"

namespace platform {

float Graphic::DrawnAlpha() const { return colour.a * ElementGroup::AlphaOf(node()); }

UIRect* Graphic::Rect() const {
    // Searched again for as long as the reference is empty.
    if (!_rect) _rect = node().Get<UIRect>();
    return _rect.Get();
}

void Graphic::OnCreate() {
    if (!Rect()) _rect = node().Add<UIRect>();
}

void Graphic::OnEnable() { UiInput::Of(engine()).Add(this); }

void Graphic::OnDisable() { UiInput::Of(engine()).Remove(this); }

}  // namespace platform
