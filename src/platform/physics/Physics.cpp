#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Node.h"

namespace platform {

namespace {

bool InDestroyedTree(const Node* o) {
    for (; o; o = o->Parent())
        if (o->IsDestroyRequested()) return true;
    return false;
}

bool Live(const Collider& c) { return c.IsShownAndEnabled() && !InDestroyedTree(&c.node()); }

bool PairLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

}  // namespace

Physics& Physics::Of(Engine& engine) {
    if (auto* p = engine.Module<Physics>()) return *p;
    return engine.AddModule(std::make_unique<Physics>());
}

Physics& Physics::Current() { return Of(Engine::Current()); }

void Physics::Register(Collider& c) {
    if (c._physicsId != 0) return;
    c._physicsId = _nextId++;
    c._world = this;
    _colliders.push_back(&c);
    // Only colliders listen to transforms, so the one there heads this object's chain.
    Transform& t = c.transform();
    c._nextOnObject = static_cast<Collider*>(t.Listener());
    t.SetMoveListener(&c);
    QueueMoved(c);
}

void Physics::Unregister(Collider& c) {
    if (c._physicsId == 0) return;
    const std::uint64_t id = c._physicsId;
    c._physicsId = 0;
    std::erase(_colliders, &c);
    Unindex(c);
    if (c._moved) {
        c._moved = false;
        std::erase(_moved, &c);
    }
    Transform& t = c.transform();
    Collider* head = static_cast<Collider*>(t.Listener());
    if (head == &c) {
        t.SetMoveListener(c._nextOnObject);
    } else {
        for (Collider* k = head; k; k = k->_nextOnObject)
            if (k->_nextOnObject == &c) k->_nextOnObject = c._nextOnObject;
    }
    c._nextOnObject = nullptr;
    // Take the pairs out before telling anyone, so that handlers which switch off more
    // colliders find a consistent list.
    std::vector<Pair> ended;
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.idA != id && p.idB != id) return false;
        ended.push_back(p);
        return true;
    });
    if (!reportExitOnRemoval) return;
    for (const Pair& p : ended)
        if (p.announced) Notify(p, Contact::Exit);
}

void Physics::QueueMoved(Collider& c) {
    if (c._moved) return;
    c._moved = true;
    _moved.push_back(&c);
}

namespace {
std::uint64_t CellKey(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

struct CellRange {
    int x0, z0, x1, z1;
    long long Count() const { return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(z1) - z0 + 1); }
};

CellRange CellsOf(const Bounds& b, float cell) {
    const glm::vec3 lo = b.Min() / cell;
    const glm::vec3 hi = b.Max() / cell;
    // Far-off or broken boxes end up oversize rather than overflowing the cell numbers.
    constexpr float kLimit = 1e8f;
    if (!(std::abs(lo.x) < kLimit && std::abs(lo.z) < kLimit && std::abs(hi.x) < kLimit && std::abs(hi.z) < kLimit))
        return {0, 0, 1 << 30, 1 << 30};
    return {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.z)), static_cast<int>(std::floor(hi.x)),
            static_cast<int>(std::floor(hi.z))};
}
}  // namespace

void Physics::Unindex(Collider& c) {
    if (!c._indexed) return;
    c._indexed = false;
    if (c._oversize) {
        c._oversize = false;
        std::erase(_oversize, &c);
        return;
    }
    for (std::vector<Collider*>* cell : c._cells) std::erase(*cell, &c);
    c._cells.clear();
}

void Physics::Index(Collider& c) {
    const CellRange r = CellsOf(c.WorldBounds(), kCell);
    const bool oversize = r.Count() > kMaxCells;
    // A box that moved within its cells keeps its place.
    if (c._indexed && !oversize && !c._oversize && r.x0 == c._cellX0 && r.z0 == c._cellZ0 && r.x1 == c._cellX1 &&
        r.z1 == c._cellZ1)
        return;
    if (c._indexed && oversize && c._oversize) return;
    Unindex(c);
    c._indexed = true;
    if (oversize) {
        c._oversize = true;
        _oversize.push_back(&c);
        return;
    }
    c._cellX0 = r.x0;
    c._cellZ0 = r.z0;
    c._cellX1 = r.x1;
    c._cellZ1 = r.z1;
    // Cells stay in the map once made (a location has a few hundred), so the lists a collider
    // points at stay put.
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            std::vector<Collider*>& cell = _grid[CellKey(x, z)];
            cell.push_back(&c);
            c._cells.push_back(&cell);
        }
}

// Every pair of a moved collider with whatever its bounds reach, at least one of them a trigger.
void Physics::FindContacts(Collider& c) {
    const Bounds bounds = c.WorldBounds();
    if (++_query == 0) {
        for (Collider* k : _colliders) k->_seen = 0;
        _query = 1;
    }
    c._seen = _query;
    auto test = [&](Collider* other) {
        if (&c.node() == &other->node() || !Live(*other)) return;
        if (!bounds.Intersects(other->WorldBounds())) return;
        // The shape test is asked of the trigger, as it always has been.
        Collider* t = c.isTrigger ? &c : other;
        Collider* o = t == &c ? other : &c;
        if (!t->Overlaps(*o)) return;
        Collider* a = c._physicsId < other->_physicsId ? &c : other;
        Collider* b = a == &c ? other : &c;
        _found.push_back({a, b, a->_physicsId, b->_physicsId, false});
    };
    // Most of what a cell holds was seen already or is a solid met by a solid: those are
    // turned away before the full test.
    const bool trigger = c.isTrigger;
    const std::uint32_t query = _query;
    auto visit = [&](Collider* other) {
        if (other->_seen == query) return;
        other->_seen = query;
        if (trigger || other->isTrigger) test(other);
    };
    for (Collider* other : _oversize) visit(other);
    if (c._oversize) {
        for (Collider* other : _colliders) visit(other);
        return;
    }
    for (const std::vector<Collider*>* cell : c._cells)
        for (Collider* other : *cell) visit(other);
}

void Physics::AfterPhysicsStep(Engine& engine) { Step(engine.DestroyRequests()); }

bool Physics::Found(const Pair& pair) const {
    return std::binary_search(_found.begin(), _found.end(), pair,
                              [](const Pair& x, const Pair& y) { return PairLess(x.idA, x.idB, y.idA, y.idB); });
}

void Physics::Step(std::uint64_t destroyRequests) {
    _stepping.clear();
    for (Collider* c : _moved) {
        c->transform().ClearMoveReport();
        if (Live(*c)) {
            Index(*c);
            _stepping.push_back(c);
        } else {
            c->_moved = false;
        }
    }
    _moved.clear();
    // A side leaves the world through Unregister, or by a pending destruction, which only a
    // destroy request since the last step can have started: otherwise a pair of two resting
    // colliders stands as it was, unlooked at.
    const bool destroying = destroyRequests != _destroyRequestsSeen;
    _destroyRequestsSeen = destroyRequests;
    if (_stepping.empty() && !destroying) return;

    _found.clear();
    for (Collider* c : _stepping) FindContacts(*c);
    std::sort(_found.begin(), _found.end(),
              [](const Pair& x, const Pair& y) { return PairLess(x.idA, x.idB, y.idA, y.idB); });
    // Two moved colliders find each other twice.
    _found.erase(std::unique(_found.begin(), _found.end(),
                             [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                 _found.end());

    // The list itself changes only when a pair begins or ends.
    std::vector<Pair> exits;
    _ending.clear();
    for (std::size_t i = 0; i < _pairs.size(); ++i) {
        const Pair& p = _pairs[i];
        // A pair whose side has left the world (pending destruction) ends as a removal.
        const bool removed = destroying && !(Live(*p.a) && Live(*p.b));
        if (!removed && !((p.a->_moved || p.b->_moved) && !Found(p))) continue;
        _ending.push_back(i);
        if (p.announced && (!removed || reportExitOnRemoval)) exits.push_back(p);
    }
    _beginning.clear();
    for (const Pair& f : _found)
        if (!FindPair(f.idA, f.idB)) _beginning.push_back(f);
    for (Collider* c : _stepping) c->_moved = false;
    if (_ending.empty() && _beginning.empty()) return;

    std::vector<Pair>& next = _next;
    next.clear();
    next.reserve(_pairs.size() + _beginning.size());
    std::size_t ended = 0, begun = 0;
    for (std::size_t i = 0; i < _pairs.size(); ++i) {
        const Pair& p = _pairs[i];
        for (; begun < _beginning.size() && PairLess(_beginning[begun].idA, _beginning[begun].idB, p.idA, p.idB);
             ++begun)
            next.push_back(_beginning[begun]);
        if (ended < _ending.size() && _ending[ended] == i) {
            ++ended;
            continue;
        }
        next.push_back(p);
    }
    for (; begun < _beginning.size(); ++begun) next.push_back(_beginning[begun]);
    _pairs.swap(next);

    for (const Pair& p : exits) Notify(p, Contact::Exit);
    // A handler may end pairs (or the whole list may change under it), so each entry is looked
    // up again before it is sent.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    for (const Pair& p : _pairs)
        if (!p.announced) entries.emplace_back(p.idA, p.idB);
    for (auto [idA, idB] : entries) {
        Pair* p = FindPair(idA, idB);
        if (!p || p->announced) continue;
        p->announced = true;
        Pair copy = *p;
        Notify(copy, Contact::Enter);
    }
}

Physics::Pair* Physics::FindPair(std::uint64_t idA, std::uint64_t idB) {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), std::make_pair(idA, idB),
                               [](const Pair& p, auto key) { return PairLess(p.idA, p.idB, key.first, key.second); });
    return it != _pairs.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
}

void Physics::Notify(const Pair& pair, Contact contact) {
    auto tell = [contact](Collider& self, Collider& other) {
        if (InDestroyedTree(&self.node())) return;
        // A snapshot: handlers may add or remove components.
        for (Component* c : self.node().GetAll<Component>()) {
            if (contact == Contact::Enter) {
                c->OnTriggerEnter(other);
            } else {
                c->OnTriggerExit(other);
            }
        }
    };
    tell(*pair.a, *pair.b);
    tell(*pair.b, *pair.a);
}

int Physics::CastRayAll(const Ray& ray, RayHit* buffer, int capacity, float maxDistance, Triggers triggers) {
    return Current().CastAll(ray, buffer, capacity, maxDistance, triggers);
}

bool Physics::CastRay(const Ray& ray, RayHit& hit, float maxDistance, Triggers triggers) {
    return Current().CastAll(ray, &hit, 1, maxDistance, triggers) == 1;
}

int Physics::CastAll(const Ray& ray, RayHit* buffer, int capacity, float maxDistance, Triggers triggers) {
    if (!buffer || capacity <= 0 || !(maxDistance >= 0.0f)) return 0;
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return 0;
    const Ray unit{ray.origin, ray.direction / length};

    _hits.clear();
    for (Collider* c : _colliders) {
        if (!Live(*c) || (c->isTrigger && triggers == Triggers::Ignore)) continue;
        auto distance = c->IntersectRay(unit);
        if (distance && *distance <= maxDistance) _hits.push_back({c, unit.GetPoint(*distance), *distance});
    }
    std::stable_sort(_hits.begin(), _hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    const int count = std::min(capacity, static_cast<int>(_hits.size()));
    std::copy_n(_hits.begin(), count, buffer);
    return count;
}

}  // namespace platform
