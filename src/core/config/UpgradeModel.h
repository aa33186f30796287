#pragma once
#include <string>

#include "platform/render/Sprite.h"
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"

class GeneratorModel;

// The effect of a location upgrade. Stored as its number; unknown numbers do nothing.
enum class eUpgradeType {
    None = 0,
    GeneratorProduction = 1,
    GeneratorTime = 2,
    AddCustomer = 3,
    AddAssistant = 4,
    AssistantSpeed = 5,
    MasterProductionMultiplier = 6,
};

// A one-time upgrade of a location, bought once on the upgrades screen.
struct UpgradeModel {
    platform::Sprite* upgradeIcon = nullptr;
    std::string upgradeName;
    std::string upgradeDescription;
    Currency unlockCost;
    eUpgradeType rewardType = eUpgradeType::None;
    double rewardAmount = 0.0;
    GeneratorModel* generator = nullptr;  // the room that production and time upgrades act on
    std::string key;                      // stem of the stored flag; also the analytics id

    // Upgrades that share a key share the flag; no other id may make the same key.
    std::string UnlockedKey() const { return key + "IsUnlocked"; }
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);

    static void Describe(platform::Fields<UpgradeModel>& f);

private:
    // The game does not call it yet.
    bool ShowGenerator() const;
};
