/*
 * Plays an advert service whose answers come from the test. Each request is counted and queued,
 * then an Answer method takes the oldest one, updates the state and passes the listener's callback
 * to the base class's Answer. Initialization gates loading, and a loaded unit gates showing, so
 * scripted success alone is not enough.
 */
#include "ScriptedAdService.h"

#include <algorithm>
#include <utility>

namespace platform {

void ScriptedAdService::Initialize(const std::string& gameId, bool testMode, AdInitListener* listener) {
    ++initializeRequests;
    lastGameId = gameId;
    lastTestMode = testMode;
    _inits.push_back(listener);
    // The request is queued first because the answer takes the front of the queue. With older
    // requests still waiting, the automatic answer goes to the oldest, not to this one.
    if (autoInitialize) AnswerInitialize(*autoInitialize);
}

void ScriptedAdService::Load(const std::string& unitId, AdLoadListener* listener) {
    ++loadRequests;
    lastUnitId = unitId;
    _loads.push_back({unitId, static_cast<void*>(listener)});
    if (autoLoad) AnswerLoad(*autoLoad);
}

void ScriptedAdService::FailShow(const std::string& unitId, AdShowListener* listener, AdError error,
                                 const char* message) {
    std::string text = message;
    // The callback owns copies of the unit id and text, so it does not depend on the caller's
    // strings.
    Answer(listener, [listener, unitId, error, text] { listener->OnAdShowFailed(unitId, error, text); });
}

void ScriptedAdService::Show(const std::string& unitId, AdShowListener* listener) {
    ++showRequests;
    lastUnitId = unitId;
    if (!_initialized) return FailShow(unitId, listener, AdError::NotInitialized, "not initialized");
    if (IsShowing()) return FailShow(unitId, listener, AdError::AlreadyShowing, "an advert is already showing");
    // Erasing both tests and uses up the load: one load pays for one show, and a second show of
    // the unit needs a new load.
    if (!_loaded.erase(unitId)) return FailShow(unitId, listener, AdError::NotLoaded, "nothing loaded");
    _onScreen = Request{unitId, static_cast<void*>(listener)};
    Answer(listener, [listener, unitId] { listener->OnAdShowStarted(unitId); });
    if (autoShow) AnswerShow(*autoShow);
}

bool ScriptedAdService::AnswerInitialize(bool succeeded) {
    if (_inits.empty()) return false;
    AdInitListener* listener = _inits.front();
    _inits.pop_front();
    if (succeeded) {
        _initialized = true;
        Answer(listener, [listener] { listener->OnAdsInitialized(); });
    } else {
        Answer(listener, [listener] { listener->OnAdsInitializationFailed(AdError::Internal, "scripted failure"); });
    }
    return true;
}

bool ScriptedAdService::AnswerLoad(bool succeeded) {
    if (_loads.empty()) return false;
    Request request = _loads.front();
    _loads.pop_front();
    auto* listener = static_cast<AdLoadListener*>(request.listener);
    // A load scripted to succeed still fails with NoFill while the service is uninitialized.
    if (succeeded && _initialized) {
        _loaded.insert(request.unitId);
        Answer(listener, [listener, unitId = request.unitId] { listener->OnAdLoaded(unitId); });
    } else {
        Answer(listener, [listener, unitId = request.unitId] {
            listener->OnAdLoadFailed(unitId, AdError::NoFill, "scripted failure");
        });
    }
    return true;
}

bool ScriptedAdService::AnswerShow(ShowOutcome outcome) {
    if (!_onScreen) return false;
    // Takes the advert off the screen before answering, so IsShowing is already false when the
    // outcome is handed over.
    Request request = *std::exchange(_onScreen, std::nullopt);
    auto* listener = static_cast<AdShowListener*>(request.listener);
    if (outcome == ShowOutcome::Failed) {
        FailShow(request.unitId, listener, AdError::Internal, "scripted failure");
        return true;
    }
    const AdCompletion completion = outcome == ShowOutcome::Completed ? AdCompletion::Completed
                                    : outcome == ShowOutcome::Skipped ? AdCompletion::Skipped
                                                                      : AdCompletion::Unknown;
    Answer(listener,
           [listener, unitId = request.unitId, completion] { listener->OnAdShowCompleted(unitId, completion); });
    return true;
}

// Drops what waits for this listener. An advert it had on screen disappears without a completion
// call, while loaded units stay loaded.
void ScriptedAdService::Forgotten(const void* listener) {
    std::erase(_inits, listener);
    std::erase_if(_loads, [listener](const Request& r) { return r.listener == listener; });
    if (_onScreen && _onScreen->listener == listener) _onScreen.reset();
}

}  // namespace platform
