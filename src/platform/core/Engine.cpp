/*
 * Runs the world frame by frame: clocks, input, fixed steps, first frames, updates, routines,
 * tweens, late updates, drawing, then removal. Components get a rising arrival number in Register,
 * and the component list and the three per-frame lists stay sorted by it, which their binary
 * searches depend on. Destroy only marks and queues; RemoveDestroyed later runs the closing hooks,
 * empties the lists of raw pointers and frees the memory, in that order. Hooks may therefore add,
 * switch or destroy objects while a list is being walked.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/core/SceneManager.h"
#include "platform/device/DisplaySettings.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/InstallPhysicsAndInput.h"
#include "platform/random/Random.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/DeviceClock.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/InstallUi.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;

// Starts at the node itself and climbs to the root. Destroy marks just the top of a tree, so a
// descendant's own flag is not enough to tell that it is going away.
bool InDestroyedTree(const Node* o) {
    for (; o; o = o->Parent())
        if (o->IsDestroyRequested()) return true;
    return false;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : _manualClock(options.manualClock),
      _routines(std::make_unique<RoutineScheduler>(_clock)),
      _tweens(std::make_unique<TweenRunner>(&_clock)),
      _random(std::make_unique<Random>(options.seed)),
      _scenes(std::make_unique<SceneManager>(*this)),
      _http(std::make_unique<HttpClient>()) {
    // Remembered so that the destructor can make the earlier engine current again.
    _previous = gCurrent;
    gCurrent = this;
    TweenRunner::SetCurrent(_tweens.get());
    HttpClient::SetCurrent(_http.get());
    Random::SetCurrent(_random.get());
    if (_manualClock) DeviceClock::SetCurrent(_manualClock);
    InstallPhysicsAndInput(*this);
    // After input: the screen elements read the pointer that input has just sampled.
    InstallUi(*this);
    NavMesh::Of(*this);
}

Engine::~Engine() {
    _routines->StopAll();
    _tweens->StopAll(false);
    // Every root is marked before any hook runs, so a hook that calls Destroy on another root
    // returns at once.
    for (auto& root : _roots) root->_destroyRequested = true;
    // Works on a copy, because a hook that creates a root object would grow _roots during the
    // loop.
    std::vector<Node*> all;
    for (auto& root : _roots) all.push_back(root.get());
    for (Node* root : all) {
        // One failing tree is logged and the remaining roots still get their hooks; an exception
        // leaving a destructor would end the program.
        try {
            DestroyNow(root);
        } catch (const std::exception& e) {
            Log::Error(std::string("Error while shutting down: ") + e.what());
        }
    }
    _roots.clear();
    _components.clear();
    _updates.items.clear();
    _lateUpdates.items.clear();
    _physicsSteps.items.clear();
    // Each service is cleared only while it is still this engine's, so one installed since then
    // stays in place.
    if (_manualClock && &DeviceClock::Current() == _manualClock) DeviceClock::SetCurrent(nullptr);
    if (TweenRunner::Current() == _tweens.get()) TweenRunner::SetCurrent(nullptr);
    if (HttpClient::Current() == _http.get()) HttpClient::SetCurrent(nullptr);
    if (&Random::Current() == _random.get()) Random::SetCurrent(nullptr);
    gCurrent = _previous;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

std::uint64_t Engine::NextModuleStamp() {
    // Starts at 1 because an unused cache entry in Module holds stamp 0 and must not match an
    // engine.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void Engine::FrameList::Join(Component* c) {
    if (c->_noHooks & hook) return;
    auto at = std::upper_bound(items.begin(), items.end(), c,
                               [](const Component* a, const Component* b) { return a->_order < b->_order; });
    // upper_bound lands just past an equal order, so a component that is already listed sits right
    // before it and is not added twice.
    if (at != items.begin() && *(at - 1) == c) return;
    const auto index = static_cast<std::size_t>(at - items.begin());
    items.insert(at, c);
    // Keeps the walk on the same component. With orders 3, 7, 9 and next at 2, order 5 goes in at
    // index 1 and next becomes 3, still pointing at 9; otherwise 7 would be visited again.
    if (walking && index < next) ++next;
}

void Engine::FrameList::Leave(Component* c) {
    auto at = std::lower_bound(items.begin(), items.end(), c,
                               [](const Component* a, const Component* b) { return a->_order < b->_order; });
    // Not being listed is normal: LeaveFrameLists asks all three lists, whichever the component is
    // in.
    if (at == items.end() || *at != c) return;
    const auto index = static_cast<std::size_t>(at - items.begin());
    items.erase(at);
    // The reverse of Join: with orders 3, 7, 9 and next at 2, removing 7 moves 9 to index 1, and
    // next follows so that 9 is not skipped.
    if (walking && index < next) --next;
}

void Engine::JoinFrameLists(Component* c) {
    _updates.Join(c);
    _lateUpdates.Join(c);
    _physicsSteps.Join(c);
}

void Engine::LeaveFrameLists(Component* c) {
    _updates.Leave(c);
    _lateUpdates.Leave(c);
    _physicsSteps.Leave(c);
}

template <class Fn>
void Engine::Walk(FrameList& list, Fn fn) {
    // Components added during the walk wait for their first frame; destroyed ones stay in
    // memory until the end of the frame, so the pointers stay valid.
    list.walking = true;
    list.next = 0;
    while (list.next < list.items.size()) {
        // next moves on before the call, so a component that leaves the list inside its own hook
        // counts as visited and the step back in Leave is right. An override must not call the
        // base hook, since that sets the bit that drops it.
        Component* c = list.items[list.next++];
        if (!c->_started || c->_destroyRequested) continue;
        fn(c);
        // One that has only the base's empty hook leaves this walk for good.
        if (c->_noHooks & list.hook) list.Leave(c);
    }
    list.walking = false;
}

void Engine::Frame(float dt) {
    if (_paused) return;
    // 1. clocks
    _clock.frameCount++;
    _clock.unscaledDelta = dt;
    _clock.deltaTime = dt * _clock.timeScale;
    _clock.time += _clock.deltaTime;
    _clock.unscaledTime += dt;
    _clock.realTimeSinceStart += dt;
    if (_manualClock) _manualClock->AdvanceSeconds(dt);

    // 2. input sampling and request polling
    for (auto* m : _moduleOrder) m->BeforeFrame(*this);
    _http->Poll();

    // 3. fixed steps
    _fixedAccumulator += _clock.deltaTime;
    const float step = _clock.fixedStep;
    // Whole steps are taken and the rest is carried over. With a step of 0.02 and frames of 0.025,
    // three frames run one step each and leave 0.005, 0.010 and 0.015; the fourth reaches 0.040
    // and runs two. The small margin accepts a sum that rounding left just short. A step of zero
    // or less turns fixed steps off.
    while (step > 0 && _fixedAccumulator + 1e-6f >= step) {
        _fixedAccumulator -= step;
        _clock.fixedTime += step;
        Walk(_physicsSteps, [](Component* c) { c->OnPhysicsStep(); });
        for (auto* m : _moduleOrder) m->AfterPhysicsStep(*this);
    }

    // 4. first frames
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        // Read by index with the size checked each round, as OnFirstFrame may queue more
        // components; those get their first frame in this same pass.
        Component* c = _pendingStart[i];
        // An object destroyed before its first frame never gets one.
        if (!c->_started && c->IsShownAndEnabled() && !InDestroyedTree(c->_node)) {
            // Set before the call, so a second entry for the same component is passed over.
            c->_started = true;
            c->OnFirstFrame();
        }
    }
    // Those switched off before their first frame wait outside the list: switching them on
    // queues them again.
    std::erase_if(_pendingStart, [](Component* c) {
        if (c->_started || c->_destroyRequested) return true;
        // One that still qualifies stays queued, such as a component hidden when the loop passed
        // it and shown by a later OnFirstFrame; it gets its turn next frame.
        if (c->IsShownAndEnabled()) return false;
        c->_startQueued = false;
        return true;
    });

    // 5. updates
    Walk(_updates, [](Component* c) { c->OnUpdate(); });
    // 6. routines
    _routines->ResumeWaiting();
    // 7. tweens, delayed calls, timed actions
    _tweens->Update(_clock.deltaTime, _clock.unscaledDelta);
    _routines->RunTimed();
    // 8. late updates
    Walk(_lateUpdates, [](Component* c) { c->OnLateUpdate(); });
    // 9. drawing, on the frames the display settings draw
    if (DisplaySettings::ShouldDrawFrame(_clock.frameCount))
        for (auto* m : _moduleOrder) m->Draw(*this);
    // 10. end of frame
    _routines->ResumeEndOfFrame();
    // 11. destruction and scene loads
    RemoveDestroyed();
    // Runs between two removals: the first clears this frame's requests, the second those made
    // while scenes are processed, so AfterFrame starts with none waiting.
    _scenes->Process();
    RemoveDestroyed();
    for (auto* m : _moduleOrder) m->AfterFrame(*this);
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::RunSeconds(double seconds, float dt) {
    // The tiny allowance keeps rounding in the sum from adding a frame: one second at the default
    // 1/40 takes 40 frames. dt must be above zero for the clock to reach the end.
    double end = _clock.realTimeSinceStart + seconds - 1e-9;
    while (!_paused && _clock.realTimeSinceStart < end) Frame(dt);
}

Node* Engine::CreateObject(std::string name, Node* parent) { return Adopt(Node::Create(std::move(name)), parent); }

Node* Engine::Adopt(std::unique_ptr<Node> object, Node* parent) {
    if (parent) return parent->AddChild(std::move(object));
    // A negative scene index, with no scene active, falls back to scene 0.
    return AdoptRoot(std::move(object), std::max(_scenes->ActiveSceneIndex(), 0));
}

Node* Engine::AdoptRoot(std::unique_ptr<Node> object, int scene) {
    Node* raw = object.get();
    if (scene != Node::kSurvivingScene || raw->_scene != Node::kSurvivingScene) raw->_scene = scene;
    _roots.push_back(std::move(object));
    // An object that is already in the world, moved here from a parent, does not enter a second
    // time. It is in _roots by now, so code run from these calls can find it.
    if (!raw->_engine) raw->EnterWorld(this);
    raw->_transform.MarkChanged();
    raw->RefreshShown(true);
    return raw;
}

std::unique_ptr<Node> Engine::ReleaseRoot(Node* root) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it)
        if (it->get() == root) {
            auto out = std::move(*it);
            _roots.erase(it);
            return out;
        }
    return nullptr;
}

std::vector<Node*> Engine::RootObjects() const {
    std::vector<Node*> out;
    // Includes roots already marked for destruction, which FindRoot passes over.
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

Node* Engine::FindRoot(std::string_view name) const {
    for (auto& r : _roots)
        if (r->Name() == name && !r->_destroyRequested) return r.get();
    return nullptr;
}

void Engine::Register(Component* c) {
    _components.push_back(c);
    // Numbers only rise, so appending keeps _components sorted.
    c->_order = _nextOrder++;
}
void Engine::QueueStart(Component* c) { _pendingStart.push_back(c); }

std::size_t Engine::ComponentCount() const { return _components.size(); }

namespace {
// Marks nothing itself: it lists the components of a tree, parents before children, and DestroyNow
// calls the hooks in that order.
void MarkTree(Node* o, std::vector<Component*>& components) {
    for (auto& c : o->Components()) components.push_back(c.get());
    for (int i = 0; i < o->ChildCount(); ++i) MarkTree(o->Child(i), components);
}
}  // namespace

void Engine::Destroy(Node* object) {
    // Detached objects belong to whoever holds them.
    if (!object || !object->InWorld() || InDestroyedTree(object)) return;
    // Descendants keep their own flags clear until DestroyNow; until then InDestroyedTree finds
    // this mark from below.
    object->_destroyRequested = true;
    ++_destroyRequests;
    _destroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->_destroyRequested || InDestroyedTree(component->_node)) return;
    component->_destroyRequested = true;
    _doomedFrom = std::min(_doomedFrom, component->_order);
    _destroyComponents.push_back(component);
}

void Engine::DestroyScene() {
    for (auto& root : _roots)
        if (root->_scene != Node::kSurvivingScene) Destroy(root.get());
}

// Runs the hooks of a tree that is going away: disable, stop routines, destroy.
void Engine::DestroyNow(Node* object) {
    std::vector<Component*> components;
    MarkTree(object, components);
    // The whole tree is marked before the first hook, so no component in it reports itself as
    // shown and enabled, and Destroy calls on its parts do nothing.
    for (Component* c : components) {
        c->_destroyRequested = true;
        _doomedFrom = std::min(_doomedFrom, c->_order);
    }
    std::function<void(Node*)> mark = [&](Node* o) {
        o->_destroyRequested = true;
        for (int i = 0; i < o->ChildCount(); ++i) mark(o->Child(i));
    };
    mark(object);
    for (Component* c : components) {
        if (c->_enabledHooked) {
            // Cleared first, so that OnDisable is not run twice for one OnEnable.
            c->_enabledHooked = false;
            LeaveFrameLists(c);
            c->OnDisable();
        }
        _routines->StopOwnedBy(c);
    }
    // A separate pass: every component has been disabled before the first OnDestroy. Those that
    // were never active had no OnCreate and get no OnDestroy.
    for (Component* c : components)
        if (c->_created) c->OnDestroy();
    std::function<void(Node*)> leave = [&](Node* o) {
        o->_shownInTree = false;
        for (int i = 0; i < o->ChildCount(); ++i) leave(o->Child(i));
    };
    leave(object);
}

void Engine::RemoveDestroyed() {
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Hooks below may ask for more destruction. Those requests land in the emptied lists and
        // are handled by the next round of the loop.
        auto objects = std::move(_destroyObjects);
        auto components = std::move(_destroyComponents);
        _destroyObjects.clear();
        _destroyComponents.clear();

        // Only the top of each destroyed tree is handled; its descendants go with it.
        std::vector<Node*> tops;
        // If a child and then its parent were destroyed, both are queued; the child has a marked
        // ancestor, so just the parent is kept.
        for (Node* o : objects)
            if (!o->_parent || !InDestroyedTree(o->_parent)) tops.push_back(o);
        std::vector<Component*> lone;
        for (Component* c : components)
            if (!InDestroyedTree(c->_node)) lone.push_back(c);

        for (Node* o : tops) DestroyNow(o);
        for (Component* c : lone) {
            if (c->_enabledHooked) {
                c->_enabledHooked = false;
                LeaveFrameLists(c);
                c->OnDisable();
            }
            _routines->StopOwnedBy(c);
            if (c->_created) c->OnDestroy();
        }

        // Take every doomed component out of the engine's lists before freeing memory.
        auto doomed = [](Component* c) { return c->_destroyRequested; };
        const std::uint64_t from = _doomedFrom;
        auto eraseFrom = [&](std::vector<Component*>& list) {
            // Skips the older part by binary search: with orders 1 to 1000 and 990 the lowest
            // doomed, 11 entries are read. remove_if keeps the rest in order.
            auto first = std::lower_bound(list.begin(), list.end(), from,
                                          [](const Component* c, std::uint64_t order) { return c->_order < order; });
            list.erase(std::remove_if(first, list.end(), doomed), list.end());
        };
        eraseFrom(_components);
        eraseFrom(_updates.items);
        eraseFrom(_lateUpdates.items);
        eraseFrom(_physicsSteps.items);
        // This list follows the order of queueing, not of arrival, so it is searched in full.
        std::erase_if(_pendingStart, doomed);
        _doomedFrom = ~0ULL;

        // Erasing the owning pointer frees the component; its node lives on.
        for (Component* c : lone) {
            auto& list = c->_node->_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (Node* o : tops) {
            // Ownership is taken from the parent or from _roots, and the reset then frees the
            // whole tree.
            std::unique_ptr<Node> owned = o->_parent ? o->_parent->Release(o) : ReleaseRoot(o);
            owned.reset();
        }
    }
}

void Engine::SetFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    // By index, since a hook may add components and move the array; the new ones are reached too.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c->IsShownAndEnabled()) c->OnFocusChanged(hasFocus);
    }
}

void Engine::SetPaused(bool paused) {
    // Set before the hooks, so they see the new state. Anything they destroy on pausing waits for
    // the first frame after the pause, as Frame returns before the removal step.
    _paused = paused;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c->IsShownAndEnabled()) c->OnPauseChanged(paused);
    }
}

}  // namespace platform
