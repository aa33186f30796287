/*
 * Stores whether a location is unlocked and works out what its bought upgrades add up to.
 * CalculateLevelStates first puts the location's and its rooms' factors back to their starting
 * values, then applies each unlocked upgrade. Room factors are written into the shared
 * GeneratorModel objects, whose own CalculateStats turns them into production and time.
 */
#include "core/config/LevelConfig.h"

#include <string>

#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterAsset<LevelConfig>("LevelConfig");

// The price decides only while no flag is stored; a stored value wins even for a free location.
bool LevelConfig::IsUnlocked() const { return PrefsUtility::GetBool(UnlockedKey(), unlockCost.value == 0); }

void LevelConfig::SetIsUnlocked(bool value) { PrefsUtility::SetBool(UnlockedKey(), value); }

void LevelConfig::CalculateLevelStates() {
    currentCustomersCount = initialCustomerCount;
    currentAssistantCount = static_cast<float>(initialAssistantsCount);
    assistantSpeedMultiple = 1.0f;
    masterProductionMultiple = 1.0f;

    // Upgrades add to or multiply these factors, so without the reset every further call would
    // stack the same upgrades again. Only rooms in this list are reset, so an upgrade's generator
    // has to be one of them.
    for (GeneratorModel* generator : generators) {
        generator->currentProductionMultiple = 1;
        generator->currentTimeMultiple = 1.0f;
    }

    if (!upgrades) return;
    for (const UpgradeModel& upgrade : upgrades->upgrades) {
        if (!upgrade.IsUnlocked()) continue;
        const double amount = upgrade.rewardAmount;
        switch (upgrade.rewardType) {
            case eUpgradeType::GeneratorProduction:
                // Adds up from 1: amounts 2 and 3 give a factor of 6. The cast drops fractions, so
                // 2.9 counts as 2.
                if (upgrade.generator) upgrade.generator->currentProductionMultiple += static_cast<int>(amount);
                break;
            case eUpgradeType::GeneratorTime:
                // Time factors multiply instead: two upgrades of 0.5 leave a quarter of the time.
                if (upgrade.generator) upgrade.generator->currentTimeMultiple *= static_cast<float>(amount);
                break;
            case eUpgradeType::AddCustomer: currentCustomersCount += static_cast<int>(amount); break;
            case eUpgradeType::AddAssistant:
                // Cut to a whole number first, so the float count still grows in whole assistants.
                currentAssistantCount += static_cast<float>(static_cast<int>(amount));
                break;
            case eUpgradeType::AssistantSpeed: assistantSpeedMultiple += static_cast<float>(amount); break;
            case eUpgradeType::MasterProductionMultiplier:
                masterProductionMultiple += static_cast<float>(amount);
                break;
            default: break;
        }
    }
}

bool LevelConfig::MaxUpgrades() const {
    for (const GeneratorModel* generator : generators)
        if (generator->CurrentLevel() != generator->totalLevels) return false;
    return true;
}

void LevelConfig::Describe(platform::Fields<LevelConfig>& f) {
    f.Field("levelIndex", &LevelConfig::levelIndex);
    f.Field("investorDiamondProbability", &LevelConfig::investorDiamondProbability);
    f.Field("investorShowInterval", &LevelConfig::investorShowInterval);
    f.Field("investorOfferDiamondRange", &LevelConfig::investorOfferDiamondRange);
    f.Field("investorOfferSecondsOfEarnings", &LevelConfig::investorOfferSecondsOfEarnings);
    f.Field("investorOfferRoundToNearest", &LevelConfig::investorOfferRoundToNearest);
    f.Field("levelTemplate", &LevelConfig::levelTemplate);
    f.Field("icon", &LevelConfig::icon);
    f.Field("title", &LevelConfig::title);
    f.Field("description", &LevelConfig::description);
    f.Field("unlockCost", &LevelConfig::unlockCost);
    f.Field("cameraPanRange", &LevelConfig::cameraPanRange);
    f.Field("upgrades", &LevelConfig::upgrades);
    f.Field("generators", &LevelConfig::generators);
    f.Field("initialMoney", &LevelConfig::initialMoney);
    f.Field("initialCustomerCount", &LevelConfig::initialCustomerCount);
    f.Field("initialAssistantsCount", &LevelConfig::initialAssistantsCount);
}
