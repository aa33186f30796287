#pragma once
#include <string>

#include "platform/content/FieldsFwd.h"

// Advert settings kept with the settings asset and refreshable from remote configuration, with
// the advert counters the player's store keeps.
struct AdsData {
    int minAdsToWatch = 0;
    bool forceInter = false;
    bool forceRv = false;

    static void Describe(platform::Fields<AdsData>& f);

    // Overwrites the fields that the JSON text names; the others keep their values. Empty text
    // changes nothing, and so does text that is not a JSON object.
    void SetData(const std::string& json);
    // The record as pretty-printed JSON, members in declaration order.
    std::string CopyJson() const;

    // The game does not count adverts or their revenue yet: nothing calls these eight.
    static int RvCount();
    static void SetRvCount(int value);
    static int InterCount();
    static void SetInterCount(int value);
    static double RewardRevenue();
    static void SetRewardRevenue(double value);
    static double InterstitialRevenue();
    static void SetInterstitialRevenue(double value);
    static std::string SavedJson();
    static void SetSavedJson(const std::string& value);
};
