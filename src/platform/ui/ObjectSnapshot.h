#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace platform {

class Camera;
class Node;

// A picture of one object, drawn alone through a camera of its own into the Image on the same
// element: a figure of meshes shown inside a screen. The picture is taken when asked (Take),
// when the figure changes, not every frame. The image stays clear until the first picture;
// headless, nothing is ever drawn.
class ObjectSnapshot : public Component {
public:
    Ref<Node> subject;
    Ref<Camera> camera;

    static void Describe(Fields<ObjectSnapshot>& f);

    void OnCreate() override;
    // Draws the subject now, at the element's size in overlay pixels; nothing while the subject
    // is hidden (the last picture stays).
    void Take();
    bool HasPicture() const { return _picture.picture != nullptr; }

private:
    Sprite _picture;
};

}  // namespace platform
