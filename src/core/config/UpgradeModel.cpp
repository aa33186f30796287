/*
 * Stores whether a one-time upgrade is bought and describes its reward to the content system.
 * Setting the flag applies nothing by itself: LevelConfig::CalculateLevelStates reads it and must
 * run again for the reward to count.
 */
#include "core/config/UpgradeModel.h"

#include "core/config/GeneratorModel.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"

// The numbers must match the values of eUpgradeType.
static const bool kUpgradeTypeNames = platform::ContentRegistry::RegisterEnum<eUpgradeType>({
    {"None", 0},
    {"GeneratorProduction", 1},
    {"GeneratorTime", 2},
    {"AddCustomer", 3},
    {"AddAssistant", 4},
    {"AssistantSpeed", 5},
    {"MasterProductionMultiplier", 6},
});

bool UpgradeModel::IsUnlocked() const { return PrefsUtility::GetBool(UnlockedKey(), false); }

void UpgradeModel::SetIsUnlocked(bool value) { PrefsUtility::SetBool(UnlockedKey(), value); }

// True for the two reward types that LevelConfig applies to a single room; the others change
// location-wide values and do not use generator.
bool UpgradeModel::ShowGenerator() const {
    return rewardType == eUpgradeType::GeneratorProduction || rewardType == eUpgradeType::GeneratorTime;
}

void UpgradeModel::Describe(platform::Fields<UpgradeModel>& f) {
    f.Field("upgradeIcon", &UpgradeModel::upgradeIcon);
    f.Field("upgradeName", &UpgradeModel::upgradeName);
    f.Field("upgradeDescription", &UpgradeModel::upgradeDescription);
    f.Field("unlockCost", &UpgradeModel::unlockCost);
    f.Field("rewardType", &UpgradeModel::rewardType);
    f.Field("rewardAmount", &UpgradeModel::rewardAmount);
    f.Field("generator", &UpgradeModel::generator);
    f.Field("key", &UpgradeModel::key);
}
