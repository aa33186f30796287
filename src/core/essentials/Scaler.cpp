/*
 * Runs one tween that carries the local scale from startScale to endScale, started by OnEnable or
 * by a direct call. The handle in _tween lets a replay or the component's destruction stop the
 * running one.
 */
#include "core/essentials/Scaler.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Scaler>("Scaler");

void Scaler::Describe(platform::Fields<Scaler>& f) {
    f.Field("playOnEnable", &Scaler::playOnEnable);
    f.Field("startScale", &Scaler::startScale);
    f.Field("endScale", &Scaler::endScale);
    f.Field("duration", &Scaler::duration);
    f.Field("ease", &Scaler::ease);
    f.Field("startDelay", &Scaler::startDelay);
    f.Field("loops", &Scaler::loops);
    f.Field("loopCount", &Scaler::loopCount);
    f.Field("loopType", &Scaler::loopType);
}

void Scaler::OnEnable() {
    if (playOnEnable) PlayAnimation();
}

void Scaler::OnDestroy() { _tween.Stop(); }

void Scaler::PlayAnimation() {
    // Stopping comes before the reset, so nothing the old tween writes can replace startScale.
    _tween.Stop(true);
    transform().SetLocalScale(startScale);
    // This overwrites the field itself, so the authored count is gone if loops is switched on
    // later.
    if (!loops) loopCount = 0;
    platform::Ref<platform::Transform> scaled(&transform());
    _tween = platform::Tweens::To<glm::vec3>([from = startScale] { return from; },
                                             [scaled](glm::vec3 s) {
                                                 // The tween holds a reference, not a bare pointer,
                                                 // and skips the write once the transform is gone.
                                                 if (scaled) scaled->SetLocalScale(s);
                                             },
                                             endScale, duration)
                 .Easing(ease)
                 .Repeat(loopCount, loopType)
                 .StartAfter(startDelay)
                 .BelongTo(&transform());
}
