#pragma once
#include <string>

#include "core/config/BoxOpener.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/services/analytics/AnalyticsParameters.h"

class AnalyticsTimer;

// Starts the attribution service and the two analytics services once, and sends the game's
// events to all three. The senders are static so that any component can report without a
// reference; the manager sits on the same object as the play-time tracker.
class AnalyticsManager : public platform::Component {
public:
    // Each sends at once, to attribution, then the first, then the second analytics service.
    static void OnCheckpointReached(const std::string& genId, int checkpointNo);
    static void OnUpgrade(int levelId, const std::string& upgradeId);
    static void OnRvWatched(const std::string& placement);
    static void OnBoxOpen(BoxType boxType);
    static void OnStoreMultiplierPurchased(int multiplier);
    static void OnStoreJanitorPurchase();
    static void OnStoreGoldenEntrancePurchase();
    // Called on every room level-up; nothing is reported for it.
    static void OnGeneratorLevelUpgrade(const std::string& genId, int level);

    void OnCreate() override;
    void OnFirstFrame() override;

    static void Describe(platform::Fields<AnalyticsManager>& f);
    static void ResetStatics();

private:
    // Reached only as the tutorial's step listener.
    static void OnGuideStep(int step);
    void StartAnalytics();
    // The game does not call it yet.
    void StopAnalytics();
    // Adds "session" and "timer" after the event's own parameters and hands it to the services.
    static void SendEvent(const std::string& name, const platform::AnalyticsParameters& own);

    platform::Ref<AnalyticsTimer> _analyticsTimer;
    bool _hasInitialized = false;
};
