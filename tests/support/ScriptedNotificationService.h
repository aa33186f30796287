#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/notifications/NotificationService.h"

namespace platform {

// A notification service for tests: it keeps what it is told and answers the permission and the
// start intent as the test sets them. A permission request is answered by `answerToRequest`.
class ScriptedNotificationService : public NotificationService {
public:
    struct Sent {
        LocalNotification notification;
        std::string channelId;
    };

    std::optional<int> intent;
    bool granted = false;
    // What the next request turns the permission into; unset leaves it as it is.
    std::optional<bool> answerToRequest;

    int initialized = 0;
    int shownCancels = 0;
    int scheduledCancels = 0;
    int requests = 0;
    std::vector<NotificationChannel> channels;
    // The schedule: emptied by CancelAllScheduledNotifications.
    std::vector<Sent> scheduled;

    void Initialize() override { ++initialized; }
    std::optional<int> LastNotificationIntent() override { return intent; }
    void CancelAllNotifications() override { ++shownCancels; }
    void CancelAllScheduledNotifications() override {
        ++scheduledCancels;
        scheduled.clear();
    }
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void SendNotification(const LocalNotification& notification, const std::string& channelId) override {
        scheduled.push_back({notification, channelId});
    }
    bool IsPermissionGranted() override { return granted; }
    void RequestPermission() override {
        ++requests;
        if (answerToRequest) granted = *answerToRequest;
    }

    const Sent* Find(int number) const {
        for (const Sent& s : scheduled)
            if (s.notification.number == number) return &s;
        return nullptr;
    }
};

}  // namespace platform
