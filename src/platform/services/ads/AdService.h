#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

enum class AdError { NotInitialized, NotLoaded, AlreadyShowing, NoFill, Disabled, Internal };

// How a shown advert ended.
enum class AdCompletion { Completed, Skipped, Unknown };

class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnAdsInitialized() = 0;
    virtual void OnAdsInitializationFailed(AdError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& unitId) = 0;
    virtual void OnAdLoadFailed(const std::string& unitId, AdError error, const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnAdShowFailed(const std::string& unitId, AdError error, const std::string& message) = 0;
    virtual void OnAdShowStarted(const std::string& unitId) = 0;
    virtual void OnAdClicked(const std::string& unitId) = 0;
    virtual void OnAdShowCompleted(const std::string& unitId, AdCompletion completion) = 0;
};

// A rewarded-video advert service. Every request is answered exactly once, on the main thread,
// in a later frame than the one that asked; answers travel through the listener the request
// named. The engine owns the installed service; a listener that goes away calls Forget so that
// nothing is delivered to it afterwards.
class AdService : public EngineModule {
public:
    // The service installed on the engine, or null.
    static AdService* Of(Engine& engine);
    // Installs the service once per engine; later calls are ignored and return the first one.
    static AdService& Install(Engine& engine, std::unique_ptr<AdService> service);

    virtual void Initialize(const std::string& gameId, bool testMode, AdInitListener* listener) = 0;
    virtual void Load(const std::string& unitId, AdLoadListener* listener) = 0;
    virtual void Show(const std::string& unitId, AdShowListener* listener) = 0;
    // True while an advert of the service fills the screen.
    virtual bool IsShowing() const = 0;

    // Drops every answer still due to `listener`.
    void Forget(const AdInitListener* listener) { ForgetKey(listener); }
    void Forget(const AdLoadListener* listener) { ForgetKey(listener); }
    void Forget(const AdShowListener* listener) { ForgetKey(listener); }

    void BeforeFrame(Engine& engine) override;

protected:
    // Queues an answer for `listener`; it runs in the first frame after the current one.
    void Answer(const void* listener, std::function<void()> deliver);
    // The engine the service is installed on.
    Engine& Host() const { return *_engine; }
    // Called once a frame before the due answers are delivered.
    virtual void Tick(Engine&) {}
    // Back-ends drop their own requests of a listener that is going away.
    virtual void Forgotten(const void* /*listener*/) {}

private:
    void ForgetKey(const void* listener);

    struct Pending {
        std::int64_t askedInFrame;
        const void* listener;
        std::function<void()> deliver;
    };
    std::vector<Pending> _pending;
    Engine* _engine = nullptr;
};

}  // namespace platform
