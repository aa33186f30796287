/*
 * Books the local notifications that call the player back, and announces the number of the one
 * that opened the game. At start-up a routine initializes the service, waits for a location to be
 * loaded and then raises NotificationOpen if there is a number to pass on. Each loss of focus
 * cancels what was booked and books again, counting from that moment. The service is looked up
 * afresh on each use and may be absent; the individual schedulers don't check for it and rely on
 * ScheduleAllNotifications having done so.
 */
#include "services/notifications/NotificationManager.h"

#include <functional>

#include "core/config/GameConfig.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/random/Random.h"
#include "platform/services/notifications/NotificationService.h"

platform::Event<int> NotificationManager::NotificationOpen;

static const bool kStatics = platform::Statics::Register(&NotificationManager::ResetStatics);
static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<NotificationManager>("NotificationManager");

namespace {

// Gives every channel here the same high importance and full visibility on the lock screen; only
// the id and the texts differ.
platform::NotificationChannel Channel(const char* id, const char* name, const char* description) {
    return {id, name, description, platform::NotificationImportance::High, platform::LockScreenVisibility::Public};
}

// The local midnight that starts `now`'s day.
platform::DateTime Midnight(const platform::DateTime& now) {
    // Keeps `now`'s kind, so the result is on the same clock. For 14:35 on the 9th it gives 00:00
    // on the 9th, which has already passed: callers must add at least a day to get a future time.
    return platform::DateTime::FromParts(now.Year(), now.Month(), now.Day(), 0, 0, 0, now.Kind());
}

}  // namespace

void NotificationManager::ResetStatics() { NotificationOpen.Clear(); }

// Returns null when no engine is running, so callers need a check even before asking whether the
// platform offers the service.
platform::NotificationService* NotificationManager::Service() {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    return engine ? platform::NotificationService::Of(*engine) : nullptr;
}

bool NotificationManager::IsAuthorised() {
    platform::NotificationService* service = Service();
    // A missing service counts as not authorised, which is why RequestPermission still has to test
    // for it.
    return service && service->IsPermissionGranted();
}

void NotificationManager::RequestPermission() {
    if (IsAuthorised()) return;
    if (platform::NotificationService* service = Service()) service->RequestPermission();
}

void NotificationManager::OnFirstFrame() { StartRoutine(StartUp()); }

platform::Routine NotificationManager::StartUp() {
    if (platform::NotificationService* service = Service()) service->Initialize();
    co_await platform::Wait::Seconds(1.0f);
    // The money gift reads the location's earnings when the number arrives: a location still
    // loading would make it a gift of nothing.
    const std::function<bool()> locationReady = [] {
        // With no GameManager there is no location to wait for, so that counts as ready instead of
        // holding the routine for ever.
        return !GameManager::instance || GameManager::instance->CurrentLevel() != nullptr;
    };
    co_await platform::Wait::Until(locationReady);
    AppOpenFromNotification();
}

void NotificationManager::AppOpenFromNotification() {
    platform::NotificationService* service = Service();
    if (!service) return;
    // An empty value means there is no notification to answer for, and no event is raised.
    if (const std::optional<int> number = service->LastNotificationIntent()) NotificationOpen.Invoke(*number);
}

void NotificationManager::OnFocusChanged(bool focus) {
    // `now` is read once and handed down, so all the fire times derive from the same instant.
    // Regaining focus leaves the bookings alone.
    if (!focus) ScheduleAllNotifications(platform::DateTime::Now());
}

void NotificationManager::ScheduleAllNotifications(const platform::DateTime& now) {
    platform::NotificationService* service = Service();
    if (!service) return;
    // Clearing comes first so that repeated losses of focus don't pile up duplicates. It also runs
    // before the schedulers look at GameConfig::Notifications(), so switching notifications off
    // leaves none booked from earlier.
    service->CancelAllNotifications();
    service->CancelAllScheduledNotifications();
    ScheduleIdleRevenueNotification(now);
    ScheduleAlternatingDayNotifications(now);
}

void NotificationManager::ScheduleIdleRevenueNotification(const platform::DateTime& now) {
    if (!GameConfig::Notifications()) return;
    platform::NotificationService* service = Service();
    const GameConfig* config = GameConfig::Instance();
    // Without a config the cap falls back to 21600 seconds, which is six hours: a player leaving
    // at 10:00 gets this notification at 16:00 and the reward one at 17:00.
    const int cap = config ? config->maxOfflineTimeInSec : 21600;
    // The id given here must match the one passed to SendNotification below, which picks the
    // channel by it.
    service->RegisterChannel(Channel("idle_revenue", "Offline Earnings", "Max offline reward reached"));
    const platform::DateTime fireTime = now.AddSeconds(cap);
    service->SendNotification({3, "Idle Revenue Ready!", "💰 Claim it now!", fireTime, std::nullopt}, "idle_revenue");
    ScheduleRewardNotification(fireTime + platform::TimeSpan::FromHours(1.0));
}

void NotificationManager::ScheduleRewardNotification(const platform::DateTime& fireTime) {
    if (!GameConfig::Notifications()) return;
    platform::NotificationService* service = Service();
    service->RegisterChannel(Channel("reward_notification", "Reward Ready", "Reward is ready to be claimed"));
    // Books one of the two offers, never both. The draw is repeated at each loss of focus, so the
    // offer can change from one booking to the next.
    if (platform::Random::Current().Value() < 0.5f)
        service->SendNotification({5, "Free Investor's Offer!", "💸Play and claim now!", fireTime, std::nullopt},
                                  "reward_notification");
    else
        service->SendNotification({4, "Free Limited Time Boost!", "🚀Act fast and play now!", fireTime, std::nullopt},
                                  "reward_notification");
}

void NotificationManager::ScheduleAlternatingDayNotifications(const platform::DateTime& now) {
    if (!GameConfig::Notifications()) return;
    platform::NotificationService* service = Service();
    service->RegisterChannel(Channel("daily_notification", "Daily Update", "Daily Reminder"));
    const platform::DateTime midnight = Midnight(now);
    const platform::TimeSpan day = platform::TimeSpan::FromHours(24.0);
    // Leaving at 14:35 on the 9th makes number 1 first due at 00:00 on the 10th and number 2 at
    // 00:00 on the 11th.
    service->SendNotification({1, "New Patient Alert!", "New Patient Alert! 🚑 Treat them now!", midnight + day, day},
                              "daily_notification");
    service->SendNotification(
        {2, "Emergency Situation!", "Emergency Situation! 🆘 Respond quickly to save lives!", midnight + day + day, day},
        "daily_notification");
}
