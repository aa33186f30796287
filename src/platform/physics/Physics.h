#pragma once
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayHit.h"

namespace platform {

// The physics world of one engine: the colliders that are active and enabled in it, ray casts
// against them and trigger entry and exit after every fixed step. It is an engine module; the
// static functions work on the module of Engine::Current().
//
// Triggers: after each fixed step every pair of colliders on different objects, at least one
// of them a trigger, is tested for overlap. When a pair starts overlapping, every component of
// each object (enabled or not) gets OnTriggerEnter with the other object's collider; when it
// stops, OnTriggerExit. A pair also ends when one side leaves the physics world (its collider
// disabled, its object deactivated or destroyed) silently, as the game's doors expect (a
// character removed inside a door's volume keeps it open); with `reportExitOnRemoval` on, the
// exit is sent at once instead. Objects whose destruction
// is pending are out of the world from the request on, and components of such objects get no
// calls. Exits of a step are sent before its entries, each in the order the colliders arrived.
//
// Most colliders of a location are walls that never move, so the pass looks only at what
// moved: a collider is queued when its transform (or an ancestor) changes or when it arrives,
// and every collider sits in a grid of floor cells that is updated only for queued ones. Pairs
// where neither side moved keep their state. A box or trigger flag edited in place on a
// collider already in the world counts from its next move.
class Physics final : public EngineModule {
public:
    enum class Triggers { Hit, Ignore };
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The module of the engine, installed when missing (engines normally install it at start).
    static Physics& Of(Engine& engine);
    static Physics& Current();

    // Every collider the ray meets within maxDistance, nearest first, written to the caller's
    // buffer; when more are met than the buffer holds, the farthest are dropped. Triggers are
    // hit unless told otherwise. A ray that starts inside a box meets it at distance 0. The
    // direction need not be of unit length; distances are world units. Returns the count.
    static int CastRayAll(const Ray& ray, RayHit* buffer, int capacity, float maxDistance = kInfinity,
                          Triggers triggers = Triggers::Hit);
    // The nearest collider the ray meets; `hit` is left alone when there is none.
    static bool CastRay(const Ray& ray, RayHit& hit, float maxDistance = kInfinity, Triggers triggers = Triggers::Hit);

    bool reportExitOnRemoval = false;

    void AfterPhysicsStep(Engine&) override;

    // Pairs that overlap now, for tests and debugging.
    int OverlapCount() const { return static_cast<int>(_pairs.size()); }

private:
    friend class Collider;
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t idA;
        std::uint64_t idB;
        bool announced;  // its entry has been sent
    };
    enum class Contact { Enter, Exit };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void QueueMoved(Collider& c);
    void Index(Collider& c);
    void Unindex(Collider& c);
    void FindContacts(Collider& c);
    int CastAll(const Ray& ray, RayHit* buffer, int capacity, float maxDistance, Triggers triggers);
    void Step(std::uint64_t destroyRequests);
    bool Found(const Pair& pair) const;  // among this step's contacts
    Pair* FindPair(std::uint64_t idA, std::uint64_t idB);
    static void Notify(const Pair& pair, Contact contact);

    std::vector<Collider*> _colliders;  // in order of arrival (ascending ids)
    std::vector<Pair> _pairs;           // sorted by (idA, idB), idA < idB
    std::uint64_t _nextId = 1;
    std::vector<Collider*> _moved;  // queued for the next step
    // Floor cells (x, z) of kCell metres, each with the colliders whose bounds reach it; boxes
    // too large for the grid are tested against every query instead.
    static constexpr float kCell = 2.0f;
    static constexpr int kMaxCells = 4096;
    std::unordered_map<std::uint64_t, std::vector<Collider*>> _grid;
    std::vector<Collider*> _oversize;
    std::uint32_t _query = 0;
    // Scratch kept between calls so steps and casts do not allocate.
    std::vector<Collider*> _stepping;
    std::vector<Pair> _found;
    std::vector<Pair> _next;
    std::vector<std::size_t> _ending;  // places in _pairs
    std::vector<Pair> _beginning;
    std::uint64_t _destroyRequestsSeen = 0;
    std::vector<RayHit> _hits;
};

}  // namespace platform
