#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace platform {

class SqlitePreferenceStore;

// Looks after the preference file while the game runs, on the engine's clock (real time since
// the start): writes the file could not take are tried again every second; a backup is taken
// every few minutes of play when something changed, and for a new player soon after the first
// writes, so that a damaged file loses little; and the player is told once in the session when
// progress cannot be saved.
class StoreUpkeep final : public EngineModule {
public:
    static constexpr double kRetrySeconds = 1.0;
    static constexpr double kBackupSeconds = 180.0;
    // Long enough for a first run's start (the name, the starting money, the first counts) to
    // have been written, short enough that a first session killed early is still backed up.
    static constexpr double kFirstBackupSeconds = 5.0;

    // `tell` shows the player a message; without one the log alone says it.
    using Tell = std::function<void(Engine&, const std::string&)>;
    StoreUpkeep(SqlitePreferenceStore& store, Tell tell);

    void AfterFrame(Engine& engine) override;

private:
    SqlitePreferenceStore& _store;
    Tell _tell;
    double _nextRetry = kRetrySeconds;
    double _lastBackup = 0.0;
    std::optional<double> _firstChange;  // a new player's first write, until its backup
    bool _firstBackupTaken = false;
    bool _told = false;
};

}  // namespace platform
