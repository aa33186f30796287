/*
 * Feeds game happenings, as named events with text parameters, to up to three reporting services.
 * On the first frame the manager that sits beside the live tracker subscribes to the tutorial's
 * steps, starts the services and sets the tracker running. The static senders build their own
 * parameters and pass through SendEvent, which adds the tracker's session and minute and skips a
 * service that is absent. They use no manager object, only the services and tracker present at the
 * time of the call.
 */
#include "services/analytics/AnalyticsManager.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsTimer.h"
#include "ui/tutorial/TutorialManager.h"

static const bool kStatics = platform::Statics::Register(&AnalyticsManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<AnalyticsManager>("AnalyticsManager");

void AnalyticsManager::Describe(platform::Fields<AnalyticsManager>& /*f*/) {}

// The class holds no static data, so there is nothing to clear.
void AnalyticsManager::ResetStatics() {}

void AnalyticsManager::OnCreate() { _analyticsTimer = node().Get<AnalyticsTimer>(); }

void AnalyticsManager::OnFirstFrame() {
    // A copy of the analytics object brought in by a later scene goes away with its tracker
    // (which has already removed itself); until then it must not start the services again nor
    // hear the tutorial twice.
    if (!_analyticsTimer || AnalyticsTimer::Instance() != _analyticsTimer.Get()) return;
    // OnGuideStep is static, so `this` is passed as the subscription's owner and not as the object
    // to call.
    TutorialManager::OnStepChanged.Add(&AnalyticsManager::OnGuideStep, this);
    StartAnalytics();
}

// Uses _analyticsTimer unchecked: OnFirstFrame has already made sure that it is the live tracker.
void AnalyticsManager::StartAnalytics() {
    if (_hasInitialized) return;
    if (auto* first = platform::AnalyticsServices::First()) first->Initialize();
    if (auto* attribution = platform::AnalyticsServices::Attribution()) attribution->Start();
    // Begin may count a new session and record a minute, so events sent through SendEvent after
    // this line carry the updated numbers.
    _analyticsTimer->Begin();
    _hasInitialized = true;
    if (auto* second = platform::AnalyticsServices::Second()) {
        second->SendBufferedEvents();
        // Bypasses SendEvent, so it reaches the second service alone and carries neither "session"
        // nor "timer".
        second->ReportEvent("level_start");
        second->SendBufferedEvents();
    }
}

void AnalyticsManager::StopAnalytics() {
    if (!_hasInitialized) return;
    _hasInitialized = false;
    // Shutdown destroys the tracker's whole node, and this manager sits on that same node.
    if (auto* timer = AnalyticsTimer::Instance()) timer->Shutdown();
}

namespace {

// The tracker's stored counters, read afresh each time; with no tracker (none of the game's
// callers meets that) the values are the stores' first-use zeros.
std::string SessionText() {
    auto* timer = AnalyticsTimer::Instance();
    return std::to_string(timer ? timer->NoOfSessions() : 0);
}

std::string TimerText() {
    auto* timer = AnalyticsTimer::Instance();
    // This is the minute last recorded, not the running one: after the first hour it moves only
    // with the day, so an event at 75 minutes of play can still carry "59".
    return std::to_string(timer ? timer->LastReportedMinutes() : 0);
}

platform::AnalyticsParameters WithSessionAndTimer(const platform::AnalyticsParameters& own) {
    // Works on a copy because SendEvent passes the same list twice. Step 4 in session 2 at minute
    // 7 becomes Step=4, session=2, timer=7.
    platform::AnalyticsParameters parameters = own;
    parameters.emplace_back("session", SessionText());
    parameters.emplace_back("timer", TimerText());
    return parameters;
}

}  // namespace

void AnalyticsManager::SendEvent(const std::string& name, const platform::AnalyticsParameters& own) {
    const platform::AnalyticsParameters forAttribution = WithSessionAndTimer(own);
    if (auto* attribution = platform::AnalyticsServices::Attribution()) attribution->SendEvent(name, forAttribution);
    // The analytics services get their own map, with the tracker's values read again.
    const platform::AnalyticsParameters forAnalytics = WithSessionAndTimer(own);
    if (auto* first = platform::AnalyticsServices::First()) first->DesignEvent(name, forAnalytics, false);
    if (auto* second = platform::AnalyticsServices::Second()) {
        second->ReportEvent(name, forAnalytics);
        second->SendBufferedEvents();
    }
}

void AnalyticsManager::OnGuideStep(int step) { SendEvent("Guide", {{"Step", std::to_string(step)}}); }

void AnalyticsManager::OnCheckpointReached(const std::string& genId, int checkpointNo) {
    SendEvent("generator_checkpoint", {{"generator_id", genId}, {"checkpoint", std::to_string(checkpointNo)}});
}

void AnalyticsManager::OnUpgrade(int levelId, const std::string& upgradeId) {
    SendEvent("upgrade", {{"level", std::to_string(levelId)}, {"upgrade_id", upgradeId}});
}

void AnalyticsManager::OnRvWatched(const std::string& placement) {
    SendEvent("rv_watched", {{"placement", placement}});
}

void AnalyticsManager::OnBoxOpen(BoxType boxType) {
    // Any type other than Gold is reported as "Regular", so a new box type needs its own case
    // here.
    SendEvent("box_open", {{"box_type", boxType == BoxType::Gold ? "Gold" : "Regular"}});
}

void AnalyticsManager::OnStoreMultiplierPurchased(int multiplier) {
    // A multiplier of 2 is sent as "2x".
    SendEvent("store_multiplier", {{"type", std::to_string(multiplier) + "x"}});
}

void AnalyticsManager::OnStoreJanitorPurchase() { SendEvent("janitor", {}); }

void AnalyticsManager::OnStoreGoldenEntrancePurchase() { SendEvent("golden_entrance", {}); }

void AnalyticsManager::OnGeneratorLevelUpgrade(const std::string& /*genId*/, int /*level*/) {}
