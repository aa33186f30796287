#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiInput.h"

namespace platform {

float Graphic::DrawnAlpha() const { return colour.a * CanvasGroup::AlphaOf(gameObject()); }

UIRect* Graphic::Rect() const {
    if (!_rect) _rect = gameObject().GetComponent<UIRect>();
    return _rect.Get();
}

void Graphic::OnCreate() {
    if (!Rect()) _rect = gameObject().AddComponent<UIRect>();
}

void Graphic::OnEnable() { UiInput::Of(engine()).Add(this); }

void Graphic::OnDisable() { UiInput::Of(engine()).Remove(this); }

}  // namespace platform
