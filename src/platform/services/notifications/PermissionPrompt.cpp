/*
 * Builds the permission question as a panel with two buttons over the running game and passes the
 * player's choice to a callback. Show returns as soon as the nodes exist, and the answer arrives
 * later from a button's click handler. OverTheGame wraps Show in the form the desktop service
 * takes as its prompt.
 */
#include "platform/services/notifications/PermissionPrompt.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/UIRect.h"

namespace platform {

Node* PermissionPrompt::Show(Engine& engine, const std::string& applicationName, std::function<void(bool)> answer) {
    using namespace ScreenParts;
    Node* root = Cover(engine, "NotificationPermission", 1000);
    Node* panel = Element(engine, "Panel", root, {0.0f, 0.0f}, {900.0f, 560.0f});
    panel->Add<Image>()->colour = {0.97f, 0.97f, 0.97f, 1.0f};
    Text(engine, "Title", panel, {0.0f, 180.0f}, applicationName, 52.0f);
    Label* message = Text(engine, "Message", panel, {0.0f, 40.0f},
                          applicationName + " would like to send you notifications.", 36.0f);
    message->node().Get<UIRect>()->sizeOffset = {820.0f, 160.0f};
    Button* allow = TextButton(engine, "Allow", panel, {170.0f, -170.0f}, {0.15f, 0.55f, 0.95f, 1.0f});
    Button* deny =
        TextButton(engine, "DontAllow", panel, {-170.0f, -170.0f}, {0.55f, 0.55f, 0.55f, 1.0f}, "Don't allow", 40.0f);
    // The first tap answers; the prompt goes with it.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
    Engine* host = &engine;
    auto reply = [host, root, once](bool allowed) {
        if (!*once) return;
        // The callback moves into a local before the root is destroyed, so the call no longer
        // depends on the buttons that hold the handlers.
        const std::function<void(bool)> give = std::exchange(*once, nullptr);
        host->Destroy(root);
        give(allowed);
    };
    allow->onClick.Add([reply] { reply(true); });
    deny->onClick.Add([reply] { reply(false); });
    return root;
}

DesktopNotificationService::Prompt PermissionPrompt::OverTheGame(std::string applicationName) {
    return [name = std::move(applicationName)](DesktopNotificationService::Answer answer) {
        // The engine is looked up when the question is put, not when the prompt is made. Without
        // one the result is false and `answer` is never called.
        Engine* engine = Engine::CurrentOrNull();
        if (!engine) return false;
        Show(*engine, name, std::move(answer));
        return true;
    };
}

}  // namespace platform
