#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "core/config/GeneratorModel.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/content/TemplateRef.h"

// One location of the chain: its card, price, scene template, investor and camera settings,
// its rooms and its upgrades. The last four fields are rebuilt from the bought upgrades by
// every CalculateLevelStates and are never stored.
class LevelConfig {
public:
    int levelIndex = 0;
    float investorDiamondProbability = 0.0f;
    glm::vec2 investorShowInterval{30.0f, 60.0f};      // x min, y max, seconds
    glm::vec2 investorOfferDiamondRange{5.0f, 20.0f};  // x min, y max
    double investorOfferSecondsOfEarnings = 1000.0;
    double investorOfferRoundToNearest = 1000.0;
    platform::TemplateRef levelTemplate;
    platform::Sprite* icon = nullptr;
    std::string title;
    std::string description;
    Currency unlockCost;                   // 0 means unlocked from the start
    glm::vec2 cameraPanRange{0.0f, 0.0f};  // x min, y max
    PrestigeUpgrades* upgrades = nullptr;
    std::vector<GeneratorModel*> generators;
    double initialMoney = 120.0;
    int initialCustomerCount = 1;
    int initialAssistantsCount = 1;

    int currentCustomersCount = 0;
    float assistantSpeedMultiple = 0.0f;
    float masterProductionMultiple = 0.0f;
    float currentAssistantCount = 1.0f;

    // Stored under the index's text + "IsUnlocked", the same pattern as wardrobe items: the
    // start-up check keeps the indexes and the items' ids apart.
    std::string UnlockedKey() const { return std::to_string(levelIndex) + "IsUnlocked"; }
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);

    // From the authored starting values, every bought upgrade in list order; the rooms see
    // their new factors at their next CalculateStats.
    void CalculateLevelStates();
    // Every room at its last level (true without rooms).
    bool MaxUpgrades() const;

    static void Describe(platform::Fields<LevelConfig>& f);
};
