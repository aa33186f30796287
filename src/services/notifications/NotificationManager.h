#pragma once
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

namespace platform {
class NotificationService;
}

// Schedules the notifications that bring the player back, every time the game loses focus, and
// announces the notification that opened the game. The schedule itself lives in the platform's
// notification service.
class NotificationManager : public platform::Component {
public:
    // Raised with the number of the notification that opened the game, 1 s after start.
    static platform::Event<int> NotificationOpen;

    // Asked afresh on every read.
    static bool IsAuthorised();
    static void RequestPermission();

    void OnFirstFrame() override;
    void OnFocusChanged(bool focus) override;

    static void ResetStatics();

    // Replaces the whole schedule; counts from the device's local `now`.
    static void ScheduleAllNotifications(const platform::DateTime& now);

private:
    platform::Routine StartUp();
    static void AppOpenFromNotification();
    static void ScheduleIdleRevenueNotification(const platform::DateTime& now);
    static void ScheduleRewardNotification(const platform::DateTime& fireTime);
    static void ScheduleAlternatingDayNotifications(const platform::DateTime& now);

    static platform::NotificationService* Service();
};
