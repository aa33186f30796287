/*
 * Keeps a room's unlocked flag and level in the preference store and turns the level into beds,
 * time, production and upgrade cost. CalculateStats reads the stored level, asks
 * GetCheckpointAndSubLap which milestones are passed, samples the authored curves and applies the
 * milestone and upgrade factors. Storing a level recalculates nothing, so CalculateStats must run
 * after a change of level or of the two upgrade factors before the current values are right.
 */
#include "core/config/GeneratorModel.h"

#include <tuple>

#include "core/essentials/Utils.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/routine/RoutineScheduler.h"

static const bool kRegistered = platform::ContentRegistry::RegisterAsset<GeneratorModel>("GeneratorModel");

const GeneratorModel::StoredKeys& GeneratorModel::Keys() const {
    // id is a public field and can change after the keys were made; stale keys would read another
    // room's values. With id "xray" the level key is "GeneratorModel_xrayCurrentLevel".
    if (!_keys.made || _keys.id != id) {
        _keys.id = id;
        _keys.unlocked = Key() + "IsUnlocked";
        _keys.level = Key() + "CurrentLevel";
        _keys.made = true;
    }
    return _keys;
}

std::vector<std::string> GeneratorModel::PreferenceKeys() const { return {Keys().unlocked, Keys().level}; }

bool GeneratorModel::IsUnlocked() const { return PrefsUtility::GetBool(Keys().unlocked, false); }

void GeneratorModel::SetIsUnlocked(bool value) { PrefsUtility::SetBool(Keys().unlocked, value); }

int GeneratorModel::CurrentLevel() const { return PrefsUtility::GetInt(Keys().level, 1); }

void GeneratorModel::SetCurrentLevel(int value) {
    if (value < 1) value = 1;
    if (value > totalLevels) value = totalLevels;
    // Compared after clamping, so asking for more than the last level while already on it neither
    // writes nor announces anything.
    if (value == CurrentLevel()) return;
    PrefsUtility::SetInt(Keys().level, value);
    // A frame later, so listeners read the stored level; outside a running game (content
    // tools) there is nobody to tell.
    if (platform::Engine::CurrentOrNull() == nullptr) return;
    // The callback holds this, so the model must still exist one frame later.
    platform::RoutineService::RunAfterFrames(1, [this] {
        if (onLevelChanged.ListenerCount() > 0) onLevelChanged.Invoke();
    });
}

std::pair<int, float> GeneratorModel::GetCheckpointAndSubLap(int subLapCount) const {
    if (subLapCount < 1) subLapCount = 1;
    if (subLapCount > totalLevels) subLapCount = totalLevels;
    const int count = static_cast<int>(checkpointLevels.size());
    // The last level counts every milestone as passed, whatever their laps add up to.
    if (subLapCount == totalLevels) return {count, 1.0f};

    // With laps of 10, 15 and 25 and 50 levels, level 12 passes one milestone and leaves 2 of the
    // next 15 laps, giving {1, 0.133}; level 10 gives {1, 0}.
    float rem = static_cast<float>(subLapCount);
    int i = 0;
    while (i < count && rem >= static_cast<float>(checkpointLevels[i].laps)) {
        rem -= static_cast<float>(checkpointLevels[i].laps);
        ++i;
    }
    if (i < count) return {i, rem / static_cast<float>(checkpointLevels[i].laps)};
    return {i, 0.0f};
}

void GeneratorModel::CalculateStats() {
    const int level = CurrentLevel();
    std::tie(currentCheckpoint, currentCheckpointProgress) = GetCheckpointAndSubLap(level);
    currentBeds = 1;
    // checkpointLevels needs at least one entry here. Its first time applies until the second
    // milestone is passed.
    currentTime = checkpointLevels.front().time;

    // With 50 levels the curves are sampled from 0.02 at level 1 up to 1 at level 50.
    const float t = static_cast<float>(level) / static_cast<float>(totalLevels);
    currentProduction = Utils::Lerp(baseProduction, maxProduction, static_cast<double>(productionCurve.Evaluate(t)));
    currentUpgradeCost =
        Utils::Lerp(baseUpgradeCost, maxUpgradeCost, static_cast<double>(upgradeCostCurve.Evaluate(t)));

    // Multiples compound but time is replaced: passing production multiples 2 and 3 gives 6 times
    // the curve value and the second milestone's time.
    for (int i = 0; i < currentCheckpoint; ++i) {
        const CheckpointModel& checkpoint = checkpointLevels[i];
        if (checkpoint.unlockArea) ++currentBeds;
        currentProduction *= static_cast<double>(checkpoint.productionMultiple);
        currentUpgradeCost *= static_cast<double>(checkpoint.costMultiple);
        currentTime = checkpoint.time;
    }

    // Must follow the loop, which overwrites currentTime.
    currentTime *= currentTimeMultiple;
    currentProduction *= static_cast<double>(currentProductionMultiple);
}

void GeneratorModel::ResetUpgrades() {
    SetIsUnlocked(false);
    SetCurrentLevel(1);
    // Reads the level stored just above, so it comes last.
    CalculateStats();
}

void GeneratorModel::Describe(platform::Fields<GeneratorModel>& f) {
    f.Field("id", &GeneratorModel::id);
    f.Field("generatorName", &GeneratorModel::generatorName);
    f.Field("generatorDescription", &GeneratorModel::generatorDescription);
    f.Field("generatorIcon", &GeneratorModel::generatorIcon);
    f.Field("generatorUnlockCost", &GeneratorModel::generatorUnlockCost);
    f.Field("productionCurrency", &GeneratorModel::productionCurrency);
    f.Field("baseProduction", &GeneratorModel::baseProduction);
    f.Field("maxProduction", &GeneratorModel::maxProduction);
    f.Field("productionCurve", &GeneratorModel::productionCurve);
    f.Field("upgradeCurrency", &GeneratorModel::upgradeCurrency);
    f.Field("baseUpgradeCost", &GeneratorModel::baseUpgradeCost);
    f.Field("maxUpgradeCost", &GeneratorModel::maxUpgradeCost);
    f.Field("upgradeCostCurve", &GeneratorModel::upgradeCostCurve);
    f.Field("checkpointLevels", &GeneratorModel::checkpointLevels);
    f.Field("miscInConfig", &GeneratorModel::miscInConfig);
    f.Field("miscOutConfig", &GeneratorModel::miscOutConfig);
    f.Field("wheelchairProbability", &GeneratorModel::wheelchairProbability);
    f.Field("totalLevels", &GeneratorModel::totalLevels);
}
