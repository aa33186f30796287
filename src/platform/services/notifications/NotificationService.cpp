/*
 * Finds or installs an engine's single notification service; when one is already there, the
 * service handed to Install is destroyed on return.
 */
#include "platform/services/notifications/NotificationService.h"

namespace platform {

NotificationService* NotificationService::Of(Engine& engine) { return engine.Module<NotificationService>(); }

NotificationService& NotificationService::Install(Engine& engine, std::unique_ptr<NotificationService> service) {
    if (NotificationService* existing = Of(engine)) return *existing;
    return engine.AddModule<NotificationService>(std::move(service));
}

}  // namespace platform
