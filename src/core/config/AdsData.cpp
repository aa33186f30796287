/*
 * Merges remote advert settings into the record, writes the record out as JSON, and keeps the
 * advert counters in the preferences store. SetData parses the whole text first and then copies
 * member by member, so a partial text changes only what it names. CopyJson uses the same three
 * names, so its output can be fed back to SetData. The static accessors never touch the record:
 * text kept through SetSavedJson takes effect only when it is passed to SetData.
 */
#include "core/config/AdsData.h"

#include <nlohmann/json.hpp>

#include "core/prefs/PrefsUtility.h"
#include "platform/content/Fields.h"
#include "platform/content/JsonReader.h"
#include "platform/log/Log.h"

void AdsData::Describe(platform::Fields<AdsData>& f) {
    f.Field("minAdsToWatch", &AdsData::minAdsToWatch);
    f.Field("forceInter", &AdsData::forceInter);
    f.Field("forceRv", &AdsData::forceRv);
}

namespace {

// Copies a member only when its JSON type fits the field, and otherwise keeps the old value. For
// an int field 3 is taken, while "3" and 3.0 are skipped; for a bool field 1 is skipped.
template <class T>
void ReadMember(const nlohmann::json& object, const char* name, T& field) {
    auto it = object.find(name);
    if (it == object.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) field = it->template get<bool>();
    } else {
        if (it->is_number_integer()) field = it->template get<T>();
    }
}

}  // namespace

// Remote text is outside input: a malformed value leaves the record as it was instead of
// taking the game down.
void AdsData::SetData(const std::string& json) {
    if (json.empty()) return;
    nlohmann::json object;
    std::string fault = platform::JsonReader::Parse(json, object);
    // Text such as [1] or 5 is valid JSON but has no named members; without this test it would
    // change nothing and leave no warning.
    if (fault.empty() && !object.is_object()) fault = "not a JSON object";
    if (!fault.empty()) {
        platform::Log::Warning("Advert settings ignored: " + fault);
        return;
    }
    ReadMember(object, "minAdsToWatch", minAdsToWatch);
    ReadMember(object, "forceInter", forceInter);
    ReadMember(object, "forceRv", forceRv);
}

std::string AdsData::CopyJson() const {
    // The ordered type keeps insertion order; plain nlohmann::json would sort the members by name
    // and put minAdsToWatch last.
    nlohmann::ordered_json object;
    object["minAdsToWatch"] = minAdsToWatch;
    object["forceInter"] = forceInter;
    object["forceRv"] = forceRv;
    return object.dump(4);
}

int AdsData::RvCount() { return PrefsUtility::GetInt("RvCount", 0); }
void AdsData::SetRvCount(int value) { PrefsUtility::SetInt("RvCount", value); }
int AdsData::InterCount() { return PrefsUtility::GetInt("InterCount", 0); }
void AdsData::SetInterCount(int value) { PrefsUtility::SetInt("InterCount", value); }
double AdsData::RewardRevenue() { return PrefsUtility::GetDouble("RewardRevenue", 0.0); }
void AdsData::SetRewardRevenue(double value) { PrefsUtility::SetDouble("RewardRevenue", value); }
double AdsData::InterstitialRevenue() { return PrefsUtility::GetDouble("InterstitialRevenue", 0.0); }
void AdsData::SetInterstitialRevenue(double value) { PrefsUtility::SetDouble("InterstitialRevenue", value); }
std::string AdsData::SavedJson() { return PrefsUtility::GetString("AdsData", ""); }
void AdsData::SetSavedJson(const std::string& value) { PrefsUtility::SetString("AdsData", value); }
