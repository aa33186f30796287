#include "core/essentials/Mover.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/content/ContentRegistry.h"
#include "platform/tween/Tweens.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Mover>("Mover");
// Scaler authors its loop kind by the same names.
static const bool kLoopNames = platform::ContentRegistry::RegisterEnum<platform::RepeatKind>({
    {"Restart", static_cast<int>(platform::RepeatKind::Restart)},
    {"PingPong", static_cast<int>(platform::RepeatKind::PingPong)},
    {"Incremental", static_cast<int>(platform::RepeatKind::Incremental)},
});

void Mover::Describe(platform::Fields<Mover>& f) {
    f.Field("playOnEnable", &Mover::playOnEnable);
    f.Field("startDelay", &Mover::startDelay);
    f.Field("duration", &Mover::duration);
    f.Field("target", &Mover::target);
    f.Field("ease", &Mover::ease);
    f.Field("loopType", &Mover::loopType);
    f.Field("loops", &Mover::loops);
    f.Field("_startPosition", &Mover::_startPosition);
}

void Mover::OnEnable() {
    if (!target) {
        SetEnabled(false);
        return;
    }
    // The first enable remembers where the object stands; later ones start from there again.
    if (glm::dot(_startPosition, _startPosition) < 1e-10f) _startPosition = transform().Position();
    if (playOnEnable) PlayAnimation();
}

void Mover::OnDestroy() { platform::Tweens::Stop(&transform()); }

void Mover::PlayAnimation() {
    platform::Tweens::Stop(&transform(), true);
    transform().SetPosition(_startPosition);

    // Drawn once: every pass of this animation has the same pauses and duration.
    const double before = startDelay.GetValue();
    const double move = duration.GetValue();
    const double after = startDelay.GetValue();
    const double total = before + move + after;
    const glm::vec3 from = _startPosition;
    const glm::vec3 shift = target->Position() - from;
    const platform::Ease moveEase = ease;
    platform::Ref<platform::Transform> moved(&transform());

    // The pause, move, pause timeline is one tween over its own progress, so that back-and-
    // forth and incremental loops turn the whole of it, pauses included. The progress of pass n
    // runs from n to n + 1 in incremental loops and from 0 to 1 otherwise.
    auto show = [=](float progress) {
        if (!moved) return;
        const double pass = std::floor(progress);
        const double t = (progress - pass) * total;
        float part = 1.0f;
        if (t <= before) {
            part = 0.0f;
        } else if (t < before + move) {
            part = platform::EaseValue(moveEase, static_cast<float>((t - before) / move));
        }
        moved->SetPosition(from + shift * (static_cast<float>(pass) + part));
    };
    platform::Tweens::To<float>([] { return 0.0f; }, show, 1.0f, static_cast<float>(total))
        .Easing(platform::Ease::Linear)
        .Repeat(loops, loopType)
        .BelongTo(&transform());
}
