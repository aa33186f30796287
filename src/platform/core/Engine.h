#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Node.h"

namespace platform {

class RoutineScheduler;
class TweenRunner;
class Random;
class DeviceClock;
class ManualClock;
class SceneManager;
class HttpClient;

// The clocks of the frame. `time`/`deltaTime` are game time (scaled by timeScale); the unscaled
// pair ignores the scale; realTimeSinceStart follows the measured (or fixed) frame length.
// Running times are doubles so that an hour of play keeps frame-exact timings.
struct FrameClock {
    double time = 0.0;
    float deltaTime = 0.0f;
    double unscaledTime = 0.0;
    float unscaledDelta = 0.0f;
    double realTimeSinceStart = 0.0;
    std::int64_t frameCount = 0;
    float timeScale = 1.0f;
    float fixedStep = 0.02f;
    double fixedTime = 0.0;
};

// A piece of the runtime that takes part in the frame (input, physics, network, drawing).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeforeFrame(Engine&) {}       // phase 2: input is sampled
    virtual void AfterPhysicsStep(Engine&) {}  // phase 3: trigger entry and exit
    virtual void Draw(Engine&) {}              // phase 9
    virtual void AfterFrame(Engine&) {}        // end of phase 11
};

struct EngineOptions {
    std::uint64_t seed = 1;
    // When set the engine uses it as the device clock and advances it by every frame's real
    // length (the headless engine); otherwise the device's own clock stays in use.
    ManualClock* manualClock = nullptr;
};

// Runs frames in a fixed, documented order over the objects of the world.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game, for the game's static services.
    static Engine& Current();
    static Engine* CurrentOrNull();

    void Frame(float dt);
    void RunFrames(int frames, float dt = 1.0f / 40.0f);
    // Runs whole frames until at least `seconds` of real frame time have passed (at once while
    // paused, when no time passes).
    void RunSeconds(double seconds, float dt = 1.0f / 40.0f);

    const FrameClock& Time() const { return _clock; }
    void SetTimeScale(float scale) { _clock.timeScale = scale; }
    void SetFixedStep(float step) { _clock.fixedStep = step; }

    // World objects. New objects go to the root of the active scene unless given a parent.
    Node* CreateObject(std::string name, Node* parent = nullptr);
    Node* Adopt(std::unique_ptr<Node> object, Node* parent = nullptr);
    // Deferred to the end of the frame; repeating it is harmless.
    void Destroy(Node* object);
    // Counts the objects whose destruction was asked for: whoever keeps objects that a pending
    // destruction takes out of the world need look at them again only when it went up.
    std::uint64_t DestroyRequests() const { return _destroyRequests; }
    void Destroy(Component* component);
    std::vector<Node*> RootObjects() const;
    Node* FindRoot(std::string_view name) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (auto& root : _roots)
            if (auto* t = root->FindInTree<T>(includeInactive)) return t;
        return nullptr;
    }

    // Focus and pause reach every active, enabled component. While paused (the application in
    // the background) the engine stands still: Frame does nothing, so game time, the frame
    // count, updates, routines, tweens and drawing all wait for the pause to end.
    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    bool HasFocus() const { return _hasFocus; }
    bool IsPaused() const { return _paused; }

    RoutineScheduler& Routines() { return *_routines; }
    TweenRunner& Tweens() { return *_tweens; }
    Random& Rng() { return *_random; }
    SceneManager& Scenes() { return *_scenes; }
    HttpClient& Http() { return *_http; }

    template <class T>
    T* Module() const {
        // Asked for from per-frame code: the last answer for this type stands while it was
        // given by this engine with this set of modules (a stamp no other engine ever has).
        struct Last {
            std::uint64_t stamp = 0;
            T* module = nullptr;
        };
        thread_local Last last;
        if (last.stamp == _moduleStamp) return last.module;
        auto it = _modules.find(std::type_index(typeid(T)));
        T* found = it == _modules.end() ? nullptr : static_cast<T*>(it->second.get());
        last = {_moduleStamp, found};
        return found;
    }
    template <class T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        _moduleOrder.push_back(module.get());
        _modules[std::type_index(typeid(T))] = std::move(module);
        _moduleStamp = NextModuleStamp();
        return ref;
    }

    // Number of components in the world, for tests and benchmarks.
    std::size_t ComponentCount() const;

private:
    friend class Node;
    friend class Component;
    friend class SceneManager;

    void Register(Component* c);
    void QueueStart(Component* c);
    void RemoveDestroyed();
    void DestroyNow(Node* object);
    Node* AdoptRoot(std::unique_ptr<Node> object, int scene);
    std::unique_ptr<Node> ReleaseRoot(Node* root);
    void DestroyScene();
    // The components of one per-frame hook that are active and enabled, in order of arrival.
    // A walk in progress keeps its place when members join or leave under it.
    struct FrameList {
        unsigned char hook;
        std::vector<Component*> items;
        std::size_t next = 0;  // of the walk in progress
        bool walking = false;
        void Join(Component* c);
        void Leave(Component* c);
    };
    void JoinFrameLists(Component* c);
    void LeaveFrameLists(Component* c);
    template <class Fn>
    void Walk(FrameList& list, Fn fn);

    FrameClock _clock;
    float _fixedAccumulator = 0.0f;
    ManualClock* _manualClock = nullptr;
    bool _hasFocus = true;
    bool _paused = false;

    std::vector<std::unique_ptr<Node>> _roots;
    std::vector<Component*> _components;  // every component in the world, in order of arrival
    std::uint64_t _nextOrder = 1;
    // Active, enabled components that (as far as is known yet) have each per-frame hook.
    FrameList _updates{Component::kUpdateHook, {}};
    FrameList _lateUpdates{Component::kLateUpdateHook, {}};
    FrameList _physicsSteps{Component::kPhysicsStepHook, {}};
    std::vector<Component*> _pendingStart;
    std::vector<Node*> _destroyObjects;
    std::uint64_t _destroyRequests = 0;
    std::vector<Component*> _destroyComponents;
    // The lowest arrival order among components marked for destruction and not yet taken out
    // of the lists: those are kept in order of arrival, so the older part is left unread.
    std::uint64_t _doomedFrom = ~0ULL;
    bool _componentsDirty = false;

    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenRunner> _tweens;
    std::unique_ptr<Random> _random;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<HttpClient> _http;
    static std::uint64_t NextModuleStamp();
    std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> _modules;
    std::vector<EngineModule*> _moduleOrder;
    std::uint64_t _moduleStamp = NextModuleStamp();
    Engine* _previous = nullptr;
};

}  // namespace platform
