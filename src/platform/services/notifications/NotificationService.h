#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/time/DateTime.h"

namespace platform {

enum class NotificationImportance { Default, High };
enum class LockScreenVisibility { Private, Public };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    LockScreenVisibility visibility = LockScreenVisibility::Private;
};

// One notification to show at its fire time (the device's local date and time), again after
// every repeat interval when it has one.
struct LocalNotification {
    int number = 0;
    std::string title;
    std::string text;
    DateTime fireTime;
    std::optional<TimeSpan> repeatInterval;
};

// The platform's permission answer, kept by the platform itself.
enum class NotificationPermission { NotAsked, Granted, Denied, PermanentlyDenied };

// Local notifications of the application: channels, a schedule that outlives the process, the
// notification whose activation started the application, and the permission to show any.
class NotificationService : public EngineModule {
public:
    // The service installed on the engine, or null.
    static NotificationService* Of(Engine& engine);
    // Installs the service once per engine; later calls are ignored and return the first one.
    static NotificationService& Install(Engine& engine, std::unique_ptr<NotificationService> service);

    virtual void Initialize() = 0;
    // The number of the notification whose activation started the application, if any.
    virtual std::optional<int> LastNotificationIntent() = 0;
    // Removes every shown notification of the application.
    virtual void CancelAllNotifications() = 0;
    // Drops every notification still waiting for its fire time.
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;

    virtual bool IsPermissionGranted() = 0;
    // Returns at once; the answer is read later through IsPermissionGranted.
    virtual void RequestPermission() = 0;
};

}  // namespace platform
