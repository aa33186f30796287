#pragma once
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "platform/services/ads/AdService.h"

namespace platform {

// The advert service of tests: the test decides each answer and when it comes. Requests wait
// until the test answers them (oldest first), unless an automatic answer is set. It keeps the
// service's rules: a show before a successful initialization, with nothing loaded or while an
// advert is on screen fails by itself.
class ScriptedAdService final : public AdService {
public:
    enum class ShowOutcome { Completed, Skipped, Unknown, Failed };

    // Automatic answers, given in the frame after the request; none: wait for the test.
    std::optional<bool> autoInitialize = true;
    std::optional<bool> autoLoad = true;
    std::optional<ShowOutcome> autoShow;

    void Initialize(const std::string& gameId, bool testMode, AdInitListener* listener) override;
    void Load(const std::string& unitId, AdLoadListener* listener) override;
    void Show(const std::string& unitId, AdShowListener* listener) override;
    bool IsShowing() const override { return _onScreen.has_value(); }

    // Answer the oldest waiting request of each kind; false when none waits.
    bool AnswerInitialize(bool succeeded);
    bool AnswerLoad(bool succeeded);
    bool AnswerShow(ShowOutcome outcome);

    // What was asked.
    int initializeRequests = 0;
    int loadRequests = 0;
    int showRequests = 0;
    std::string lastGameId;
    bool lastTestMode = false;
    std::string lastUnitId;
    std::size_t WaitingLoads() const { return _loads.size(); }
    bool IsLoaded(const std::string& unitId) const { return _loaded.count(unitId) > 0; }

protected:
    void Forgotten(const void* listener) override;

private:
    struct Request {
        std::string unitId;
        void* listener;
    };
    void FailShow(const std::string& unitId, AdShowListener* listener, AdError error, const char* message);

    bool _initialized = false;
    std::deque<AdInitListener*> _inits;
    std::deque<Request> _loads;
    std::optional<Request> _onScreen;
    std::set<std::string> _loaded;
};

}  // namespace platform
