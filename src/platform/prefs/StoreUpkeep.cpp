/*
 * Each frame deals with kept writes first and considers a backup only when none were waiting as
 * the frame began.
 */
#include "platform/prefs/StoreUpkeep.h"

#include <fmt/format.h>

#include <utility>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace platform {

StoreUpkeep::StoreUpkeep(SqlitePreferenceStore& store, Tell tell) : _store(store), _tell(std::move(tell)) {}

void StoreUpkeep::AfterFrame(Engine& engine) {
    const double now = engine.Time().realTimeSinceStart;
    if (!_store.HasKeptWrites()) {
        // Pushed ahead on every clean frame, so the first retry comes a full wait after the last
        // one: clean at 9.5, retried from 10.5.
        _nextRetry = now + kRetrySeconds;
    } else {
        if (!_told) {
            _told = true;
            if (_tell)
                _tell(engine, fmt::format("Your progress could not be saved just now ({}: {}). The game keeps it and "
                                          "saves it as soon as it can.",
                                          _store.Path().string(), _store.WriteProblem()));
        }
        if (now >= _nextRetry) {
            _nextRetry = now + kRetrySeconds;
            _store.StoreKeptWrites();
        }
        return;
    }

    if (!_store.ChangedSinceBackup()) return;
    if (_store.MadeNew() && !_firstBackupTaken) {
        // Set once, so later writes don't postpone the backup: a change seen at 2.0 is backed up
        // from 7.0, then the longer interval applies.
        if (!_firstChange) _firstChange = now;
        if (now - *_firstChange < kFirstBackupSeconds) return;
        _firstBackupTaken = true;
    } else if (now - _lastBackup < kBackupSeconds) {
        return;
    }
    // A backup that fails is not tried again at once: the log has said why, and the older
    // backups are still there.
    _lastBackup = now;
    _store.Backup();
}

}  // namespace platform
