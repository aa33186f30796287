/*
 * Drives NotificationManager against a scripted notification service and checks what it schedules,
 * cancels, announces and asks permission for. The fixture puts the service into a fresh engine
 * before each test, and the tests read the manager's effects back through the `service` pointer.
 * Scheduling is checked with explicit leaving times, focus changes and the opening notification
 * with a live manager and engine frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/config/GameConfig.h"
#include "ScriptedNotificationService.h"
#include "services/notifications/NotificationManager.h"
#include "ui/hud/HudTest.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

class NotificationManagerTest : public pellmora::test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Must follow the base SetUp, which creates the engine. The unique_ptr passes to Install,
        // so `service` is a non-owning view of the installed object.
        service = static_cast<platform::ScriptedNotificationService*>(&platform::NotificationService::Install(
            *engine, std::make_unique<platform::ScriptedNotificationService>()));
    }

    NotificationManager* Start() { return engine->CreateObject("Notifications")->Add<NotificationManager>(); }

    static DateTime At(int day, int hour, int minute) {
        return DateTime::FromParts(2026, 3, day, hour, minute, 0, DateTimeKind::Local);
    }

    platform::ScriptedNotificationService* service = nullptr;
};

TEST_F(NotificationManagerTest, LeavingSchedulesTheCapTheTeaserAnHourLaterAndTwoDailyReminders) {
    struct Case {
        DateTime leaving;
        DateTime idle;
        DateTime reminder1;
        DateTime reminder2;
    };
    // Leaving at 23:59 moves the idle notification past midnight to 05:59 on day 3, while the
    // reminders stay at the two following midnights.
    for (const Case& c : {Case{At(2, 14, 0), At(2, 20, 0), At(3, 0, 0), At(4, 0, 0)},
                          Case{At(2, 23, 59), At(3, 5, 59), At(3, 0, 0), At(4, 0, 0)}}) {
        SCOPED_TRACE(c.leaving.ToIsoString());
        NotificationManager::ScheduleAllNotifications(c.leaving);
        ASSERT_EQ(service->scheduled.size(), 4u);
        const auto* idle = service->Find(3);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->channelId, "idle_revenue");
        EXPECT_EQ(idle->notification.title, "Idle Revenue Ready!");
        EXPECT_EQ(idle->notification.text, "💰 Claim it now!");
        EXPECT_EQ(idle->notification.fireTime, c.idle);
        EXPECT_FALSE(idle->notification.repeatInterval);
        // The teaser may carry number 4 or 5, so either is accepted here; the check below rules
        // out both at once.
        const auto* teaser = service->Find(4) ? service->Find(4) : service->Find(5);
        ASSERT_NE(teaser, nullptr);
        EXPECT_EQ(teaser->channelId, "reward_notification");
        EXPECT_EQ(teaser->notification.fireTime, c.idle + TimeSpan::FromHours(1));
        EXPECT_FALSE(service->Find(4) && service->Find(5)) << "one teaser at a time";
        for (auto [number, fire] : {std::pair{1, c.reminder1}, std::pair{2, c.reminder2}}) {
            const auto* reminder = service->Find(number);
            ASSERT_NE(reminder, nullptr);
            EXPECT_EQ(reminder->channelId, "daily_notification");
            EXPECT_EQ(reminder->notification.fireTime, fire);
            EXPECT_EQ(reminder->notification.repeatInterval, TimeSpan::FromHours(24));
        }
    }
    EXPECT_EQ(service->Find(1)->notification.text, "New Patient Alert! 🚑 Treat them now!");
    EXPECT_EQ(service->Find(2)->notification.text, "Emergency Situation! 🆘 Respond quickly to save lives!");
    // Two cases make two passes with one cancel each, which is also why the second pass again
    // finds 4 entries and not 8.
    EXPECT_EQ(service->scheduledCancels, 2) << "every pass replaces the whole schedule";
}

TEST_F(NotificationManagerTest, NotificationsOffCancelsEverythingAndSchedulesNothing) {
    NotificationManager* manager = Start();
    Frames(1);
    manager->OnFocusChanged(false);
    ASSERT_FALSE(service->scheduled.empty());
    GameConfig::SetNotifications(false);
    // The changed setting is applied at this second loss of focus, which has to clear what the
    // first one scheduled.
    manager->OnFocusChanged(false);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(service->shownCancels, 2);
    manager->OnFocusChanged(true);
    EXPECT_EQ(service->shownCancels, 2) << "regaining focus does nothing";
}

TEST_F(NotificationManagerTest, TheOpeningNotificationIsAnnouncedOneSecondAfterStart) {
    for (std::optional<int> intent : {std::optional<int>(5), std::optional<int>()}) {
        service->intent = intent;
        std::vector<int> opened;
        NotificationManager::NotificationOpen.Add([&opened](int n) { opened.push_back(n); });
        NotificationManager* manager = Start();
        Frames(1);
        // Both rounds share one service, so its count adds up: 1 after the first manager, 2 after
        // the second.
        EXPECT_EQ(service->initialized, intent ? 1 : 2);
        // The two waits bracket the one second mark: nothing by 0.9 s, announced by 1.1 s.
        Seconds(0.9);
        EXPECT_TRUE(opened.empty());
        Seconds(0.2);
        EXPECT_EQ(opened, intent ? std::vector<int>{5} : std::vector<int>{});
        engine->Destroy(&manager->node());
        // The event is static and the handler holds a reference to this round's `opened`, so it
        // has to go before the vector does.
        NotificationManager::NotificationOpen.Clear();
    }
}

TEST_F(NotificationManagerTest, RequestingIsSkippedOnceGranted) {
    service->answerToRequest = true;
    NotificationManager::RequestPermission();
    EXPECT_TRUE(NotificationManager::IsAuthorised());
    NotificationManager::RequestPermission();
    EXPECT_EQ(service->requests, 1);
}

}  // namespace
