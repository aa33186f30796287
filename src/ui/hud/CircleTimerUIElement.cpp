/*
 * Runs the dial: Init points the follower at its target and tweens the image's fill up to 1 over
 * the given duration, and the end of the tween has CharacterUI remove the element.
 */
#include "ui/hud/CircleTimerUIElement.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<CircleTimerUIElement>("CircleTimerUIElement");

void CircleTimerUIElement::Describe(platform::Fields<CircleTimerUIElement>& f) {
    f.Field("worldToScreenUIPosition", &CircleTimerUIElement::worldToScreenUIPosition);
    f.Field("circleImage", &CircleTimerUIElement::circleImage);
}

// A timer started again keeps one fill, so only one completion ever removes it.
void CircleTimerUIElement::Init(platform::Transform* target, float duration) {
    _fillTween.Stop();
    if (worldToScreenUIPosition) worldToScreenUIPosition->target = target;
    if (!circleImage) return;
    // The tween's callbacks hold references of their own and test them on each call, since the
    // image or the element may be gone by then.
    platform::Ref<platform::Image> image = circleImage;
    // Emptied before the tween is made, so a dial started again does not go on from the fill it
    // had reached.
    image->SetFillAmount(0.0f);
    platform::Ref<CircleTimerUIElement> self = this;
    _fillTween = platform::Tweens::To<float>([image] { return image ? image->FillAmount() : 0.0f; },
                                             [image](float fill) {
                                                 if (image) image->SetFillAmount(fill);
                                             },
                                             1.0f, duration)
                     .BelongTo(image.Get())
                     .OnFinish([self] {
                         if (self && CharacterUI::instance) CharacterUI::instance->RemoveItem(&self->node());
                     });
}
