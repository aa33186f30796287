/*
 * Renders one object through a given camera into a sprite that the Image on the same element
 * shows. OnCreate links the sprite while it is still transparent, and a successful Take fills it
 * in.
 */
#include "platform/ui/ObjectSnapshot.h"

#include <cmath>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/render/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<ObjectSnapshot>("ObjectSnapshot");

void ObjectSnapshot::Describe(Fields<ObjectSnapshot>& f) {
    f.Field("subject", &ObjectSnapshot::subject);
    f.Field("camera", &ObjectSnapshot::camera);
}

void ObjectSnapshot::OnCreate() {
    _picture.name = node().Name();
    _picture.colour = {1.0f, 1.0f, 1.0f, 0.0f};
    // The image points at this member, so later pictures appear without assigning the sprite
    // again.
    if (auto* image = node().Get<Image>()) image->sprite = &_picture;
}

void ObjectSnapshot::Take() {
    Drawing* drawing = Drawing::Current();
    auto* rect = node().Get<UIRect>();
    // Each early return comes before _picture is touched, so a failed attempt keeps the last
    // picture.
    if (!drawing || !rect || !subject || !camera || !subject->IsShownInTree()) return;
    // The rectangle's own size: a picture taken while the screen grows in is as sharp as one
    // taken once it stands.
    const glm::vec2 size = rect->LocalRect().Size();
    const int width = static_cast<int>(std::lround(size.x)), height = static_cast<int>(std::lround(size.y));
    // A side under half a pixel rounds to 0 and cannot be rendered.
    if (width < 1 || height < 1) return;
    Pixels pixels = drawing->RenderAlone(*camera, *subject, width, height);
    if (pixels.rgba.empty()) return;
    _picture.picture = std::make_shared<const Pixels>(std::move(pixels));
    _picture.colour = glm::vec4(1.0f);
    _picture.size = size;
}

}  // namespace platform
