#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Sprite.h"
#include "core/config/CheckpointModel.h"
#include "core/config/MeshProbability.h"
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/events/Event.h"
#include "platform/math/Curve.h"

// A treatment room's progression: authored prices, production range, curves and milestones,
// the room's two stored values (unlocked, level) and the numbers derived from them. The
// derived numbers are never stored; CalculateStats rebuilds them from scratch.
class GeneratorModel {
public:
    std::string id;
    std::string generatorName;
    std::string generatorDescription;
    platform::Sprite* generatorIcon = nullptr;
    Currency generatorUnlockCost;
    CurrencyType productionCurrency = CurrencyType::Money;
    double baseProduction = 1.0;
    double maxProduction = 1.0;
    platform::Curve productionCurve = EaseInOut();
    CurrencyType upgradeCurrency = CurrencyType::Money;
    double baseUpgradeCost = 0.0;
    double maxUpgradeCost = 0.0;
    platform::Curve upgradeCostCurve = EaseInOut();
    std::vector<CheckpointModel> checkpointLevels;
    std::vector<MeshProbability> miscInConfig;
    std::vector<MeshProbability> miscOutConfig;
    float wheelchairProbability = 0.0f;
    int totalLevels = 0;
    // One frame after a stored level change; the room popup also raises it right after an unlock.
    platform::Event<> onLevelChanged;

    // Set by the location's upgrades.
    int currentProductionMultiple = 1;
    float currentTimeMultiple = 1.0f;
    // Rebuilt by CalculateStats.
    int currentCheckpoint = 1;
    float currentCheckpointProgress = 0.0f;
    int currentBeds = 1;
    float currentTime = 0.0f;
    double currentProduction = 0.0;
    double currentUpgradeCost = 0.0;

    std::string Key() const { return "GeneratorModel_" + id; }
    // The preference keys of the room's two stored values.
    std::vector<std::string> PreferenceKeys() const;
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);
    int CurrentLevel() const;
    // Clamped to 1 .. totalLevels; a change is announced on onLevelChanged one frame later.
    void SetCurrentLevel(int value);

    void CalculateStats();

    static void Describe(platform::Fields<GeneratorModel>& f);

private:
    // Flat at (0, 0) and (1, 1): 3t² − 2t³ on [0, 1].
    static platform::Curve EaseInOut() {
        return {platform::CurveKey{0.0f, 0.0f, 0.0f, 0.0f}, platform::CurveKey{1.0f, 1.0f, 0.0f, 0.0f}};
    }
    // Milestones passed at a level and the fraction of the next stretch already done.
    std::pair<int, float> GetCheckpointAndSubLap(int subLapCount) const;
    // Locks the room again at level 1. The game does not call it yet.
    void ResetUpgrades();

    // The stored values' keys, made again only when the id changes: waits on a room's unlock
    // ask for it every frame.
    struct StoredKeys {
        bool made = false;
        std::string id, unlocked, level;
    };
    const StoredKeys& Keys() const;
    mutable StoredKeys _keys;
};
