/*
 * Scrolls content vertically behind a viewport by moving the content's transform. Measure puts
 * both extents into the viewport's space, and the position, drag and hold code all work on those
 * numbers. MoveContent then carries the resulting step back into world space.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<ScrollView>("ScrollView");

void ScrollView::Describe(Fields<ScrollView>& f) {
    f.Field("content", &ScrollView::content);
    f.Field("viewport", &ScrollView::viewport);
    f.Field("vertical", &ScrollView::vertical);
}

UIRect* ScrollView::Viewport() const { return viewport ? viewport.Get() : node().Get<UIRect>(); }

bool ScrollView::Measure(Span& span) const {
    UIRect* view = Viewport();
    if (!view || !content) return false;
    const Rect own = view->LocalRect();
    const Rect screen = content->ScreenRect();
    // Content may have another parent or scale than the viewport, so its bounds go through screen
    // space.
    const float low = view->transform().InverseTransformPoint({screen.min, 0.0f}).y;
    const float high = view->transform().InverseTransformPoint({screen.max, 0.0f}).y;
    // A flipped viewport would swap the two ends, hence the min and max.
    span = {own.min.y, own.max.y, std::min(low, high), std::max(low, high)};
    return true;
}

float ScrollView::VerticalNormalizedPosition() const {
    Span s;
    if (!Measure(s)) return 0.0f;
    const float range = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
    // Nothing to scroll: this also keeps the division below from a zero range.
    if (range <= 0.0f) return s.viewMin > s.contentMin ? 1.0f : 0.0f;
    // With a view of 0..400 and content of -600..400 the range is 600, and (0 + 600) / 600 gives
    // 1, the top.
    return (s.viewMin - s.contentMin) / range;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    Span s;
    if (!Measure(s)) return;
    const float range = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
    if (range <= 0.0f) return;
    const float wantedMin = s.viewMin - std::clamp(position, 0.0f, 1.0f) * range;
    MoveContent(wantedMin - s.contentMin);
}

// The content must be set; callers make sure of that through Measure.
void ScrollView::MoveContent(float dy) {
    UIRect* view = Viewport();
    Transform& moved = content->transform();
    // The step is measured in the viewport's space and applied in the content's parent space.
    const glm::vec3 from = view->transform().TransformPoint({0.0f, 0.0f, 0.0f});
    // Subtracting two transformed points keeps the viewport's scale and rotation but drops its
    // translation.
    const glm::vec3 to = view->transform().TransformPoint({0.0f, dy, 0.0f});
    moved.SetPosition(moved.Position() + (to - from));
}

void ScrollView::HoldInPlace() {
    Span s;
    if (!vertical || !Measure(s)) return;
    // Shorter content counts as grown to the viewport's height about its pivot, so content
    // hanging from its top is held at the top.
    const float excess = (s.viewMax - s.viewMin) - (s.contentMax - s.contentMin);
    // For a 400 high view and 100 high content with pivot.y 1, the excess of 300 all goes below,
    // so the tops are aligned.
    float low = s.contentMin, high = s.contentMax;
    if (excess > 0.0f) {
        low -= excess * content->pivot.y;
        high += excess * (1.0f - content->pivot.y);
    }
    float dy = 0.0f;
    // The extent is now at least as tall as the view, so a gap can be open at one end only.
    if (high < s.viewMax) dy = s.viewMax - high;
    else if (low > s.viewMin) dy = s.viewMin - low;
    // The tolerance keeps rounding errors from nudging the content every frame.
    if (std::abs(dy) > 0.01f) MoveContent(dy);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    Span s;
    if (!vertical || !Measure(s)) return;
    const float range = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
    if (range <= 0.0f) return;
    const Transform& view = Viewport()->transform();
    const float dy =
        view.InverseTransformPoint({e.position, 0.0f}).y - view.InverseTransformPoint({e.position - e.delta, 0.0f}).y;
    // With the numbers 0..400 and -600..400, a drag up by 60 gives 540 / 600 = 0.9. The setter
    // clamps at the ends.
    SetVerticalNormalizedPosition((s.viewMin - (s.contentMin + dy)) / range);
}

}  // namespace platform
