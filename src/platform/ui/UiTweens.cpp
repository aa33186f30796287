/*
 * Builds tweens that animate one property of a screen element from its current value to a given
 * target. Each method hands the tween engine a getter, a setter, the target and the duration, then
 * ties the tween to the component with BelongTo. Both lambdas hold a Ref and test it on every
 * call, so the fallback values in the getters matter only once the component is gone.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace platform {

// Writes only the alpha channel, so the red, green and blue set elsewhere survive the fade.
Tween UiTweens::Fade(Graphic* graphic, float alpha, float seconds) {
    Ref<Graphic> g(graphic);
    return Tweens::To<float>([g] { return g ? g->colour.a : 0.0f; },
                             [g](float a) {
                                 if (g) g->colour.a = a;
                             },
                             alpha, seconds)
        .BelongTo(graphic);
}

Tween UiTweens::Fade(ElementGroup* group, float alpha, float seconds) {
    Ref<ElementGroup> g(group);
    return Tweens::To<float>([g] { return g ? g->alpha : 0.0f; },
                             [g](float a) {
                                 if (g) g->alpha = a;
                             },
                             alpha, seconds)
        .BelongTo(group);
}

// Drives all four channels, alpha included. Run together with Fade on the same graphic, both
// tweens write alpha and the later write in a frame wins.
Tween UiTweens::Colour(Graphic* graphic, glm::vec4 colour, float seconds) {
    Ref<Graphic> g(graphic);
    return Tweens::To<glm::vec4>([g] { return g ? g->colour : glm::vec4(1.0f); },
                                 [g](glm::vec4 c) {
                                     if (g) g->colour = c;
                                 },
                                 colour, seconds)
        .BelongTo(graphic);
}

Tween UiTweens::SizeOffset(UIRect* rect, glm::vec2 sizeOffset, float seconds) {
    Ref<UIRect> r(rect);
    return Tweens::To<glm::vec2>([r] { return r ? r->sizeOffset : glm::vec2(0.0f); },
                                 [r](glm::vec2 s) {
                                     if (r) r->sizeOffset = s;
                                 },
                                 sizeOffset, seconds)
        .BelongTo(rect);
}

// Reads and writes through the rect's accessors, unlike SizeOffset, which drives a plain field.
Tween UiTweens::AnchoredPosition(UIRect* rect, glm::vec2 position, float seconds) {
    Ref<UIRect> r(rect);
    return Tweens::To<glm::vec2>([r] { return r ? r->AnchoredPosition() : glm::vec2(0.0f); },
                                 [r](glm::vec2 p) {
                                     if (r) r->SetAnchoredPosition(p);
                                 },
                                 position, seconds)
        .BelongTo(rect);
}

// Each step goes through SetFillAmount rather than a field, so whatever the image does on a change
// of fill happens throughout the tween.
Tween UiTweens::Fill(Image* image, float amount, float seconds) {
    Ref<Image> i(image);
    return Tweens::To<float>([i] { return i ? i->FillAmount() : 0.0f; },
                             [i](float v) {
                                 if (i) i->SetFillAmount(v);
                             },
                             amount, seconds)
        .BelongTo(image);
}

}  // namespace platform
