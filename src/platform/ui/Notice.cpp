/*
 * Builds screen elements in code and joins them into a message the player must close. Element
 * makes an object with its rectangle, and the other builders start from it and add what is drawn
 * or pressed. ShowNotice stacks a cover, a panel, a message and an OK button, then returns the
 * root, which the button destroys.
 */
#include "platform/ui/Notice.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"

namespace platform {

namespace ScreenParts {

Node* Element(Engine& engine, const char* name, Node* parent, glm::vec2 at, glm::vec2 size) {
    Node* o = engine.CreateObject(name, parent);
    auto* rect = o->Add<UIRect>();
    // The default anchors coincide, so sizeOffset is the size itself.
    rect->sizeOffset = size;
    o->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return o;
}

Label* Text(Engine& engine, const char* name, Node* parent, glm::vec2 at, const std::string& text, float size) {
    Node* o = Element(engine, name, parent, at, {720.0f, size * 1.5f});
    auto* label = o->Add<Label>();
    label->fontSize = size;
    label->colour = {0.1f, 0.1f, 0.1f, 1.0f};
    // The hit test skips the label, so a press on it reaches the image behind.
    label->pointerTarget = false;
    label->SetText(text);
    return label;
}

Node* Cover(Engine& engine, const char* name, int drawOrder) {
    // The root has no parent, so its position is in overlay pixels: (540, 960) is the middle of
    // 1080 x 1920.
    Node* root = Element(engine, name, nullptr, {540.0f, 960.0f}, {1080.0f, 1920.0f});
    root->SurviveSceneLoads();
    auto* canvas = root->Add<Canvas>();
    canvas->ownDrawOrder = true;
    canvas->drawOrder = drawOrder;
    root->Add<Image>()->colour = {0.0f, 0.0f, 0.0f, 0.5f};
    return root;
}

Button* TextButton(Engine& engine, const char* name, Node* parent, glm::vec2 at, glm::vec4 colour,
                   const std::string& label, float textSize) {
    Node* o = Element(engine, name, parent, at, {300.0f, 110.0f});
    o->Add<Image>()->colour = colour;
    Text(engine, "Label", o, {0.0f, 0.0f}, label.empty() ? name : label, textSize)->colour = {1.0f, 1.0f, 1.0f, 1.0f};
    return o->Add<Button>();
}

}  // namespace ScreenParts

Node* ShowNotice(Engine& engine, const std::string& text) {
    using namespace ScreenParts;
    Node* root = Cover(engine, "Notice", 2000);
    Node* panel = Element(engine, "Panel", root, {0.0f, 0.0f}, {900.0f, 640.0f});
    panel->Add<Image>()->colour = {0.97f, 0.97f, 0.97f, 1.0f};
    Label* message = Text(engine, "Message", panel, {0.0f, 80.0f}, text, 34.0f);
    // Text made a box one line high (720 x 51 at size 34); this one spans -120 to 280 vertically,
    // clear of the button's top at -165.
    message->node().Get<UIRect>()->sizeOffset = {820.0f, 400.0f};
    Engine* host = &engine;
    TextButton(engine, "OK", panel, {0.0f, -220.0f}, {0.15f, 0.55f, 0.95f, 1.0f})->onClick.Add([host, root] {
        host->Destroy(root);
    });
    return root;
}

}  // namespace platform
