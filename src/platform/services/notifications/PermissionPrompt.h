#pragma once
#include <functional>
#include <string>

#include "platform/services/notifications/DesktopNotificationService.h"

namespace platform {

class Engine;
class Node;

// The platform's own question for the notification permission, drawn over the game like the
// local store's sheet: the game goes on drawing under it, and it cannot fall behind the game's
// window. It survives scene loads and closes with the player's answer.
class PermissionPrompt {
public:
    // Puts "<application> would like to send you notifications." with Allow and Don't allow;
    // `answer` gets true for Allow. Answers the prompt's root.
    static Node* Show(Engine& engine, const std::string& applicationName, std::function<void(bool)> answer);
    // The desktop service's prompt: shown over the game of the running engine; not put when no
    // engine runs.
    static DesktopNotificationService::Prompt OverTheGame(std::string applicationName);
};

}  // namespace platform
