/*
 * Asking for each service is what installs it, UiInput before ViewManager.
 */
#include "platform/ui/InstallUi.h"

#include "platform/ui/UiInput.h"
#include "platform/ui/ViewManager.h"

namespace platform {

void InstallUi(Engine& engine) {
    UiInput::Of(engine);
    ViewManager::Of(engine);
}

}  // namespace platform
