#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"

namespace platform {

namespace {

bool InDestroyedTree(const GameObject* o) {
    for (; o; o = o->Parent())
        if (o->IsDestroyRequested()) return true;
    return false;
}

bool Live(const Collider& c) { return c.IsActiveAndEnabled() && !InDestroyedTree(&c.gameObject()); }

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
    _colliders.push_back(&c);
}

void Physics::Unregister(Collider& c) {
    if (c._physicsId == 0) return;
    const std::uint64_t id = c._physicsId;
    c._physicsId = 0;
    std::erase(_colliders, &c);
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

void Physics::AfterPhysicsStep(Engine&) { Step(); }

void Physics::Step() {
    _live.clear();
    _liveBounds.clear();
    for (Collider* c : _colliders)
        if (Live(*c)) {
            _live.push_back(c);
            _liveBounds.push_back(c->WorldBounds());
        }

    // Only pairs with a trigger count, and locations hold few triggers among many solid
    // boxes: walk each trigger against every other collider. Colliders are in ascending id
    // order; a pair of two triggers is taken once, from the earlier one.
    _found.clear();
    for (std::size_t i = 0; i < _live.size(); ++i) {
        Collider* t = _live[i];
        if (!t->isTrigger) continue;
        for (std::size_t j = 0; j < _live.size(); ++j) {
            Collider* other = _live[j];
            if (j == i || (other->isTrigger && j < i)) continue;
            if (&t->gameObject() == &other->gameObject()) continue;
            if (!_liveBounds[i].Intersects(_liveBounds[j]) || !t->Overlaps(*other)) continue;
            Collider* a = i < j ? t : other;
            Collider* b = i < j ? other : t;
            _found.push_back({a, b, a->_physicsId, b->_physicsId, false});
        }
    }
    std::sort(_found.begin(), _found.end(),
              [](const Pair& x, const Pair& y) { return PairLess(x.idA, x.idB, y.idA, y.idB); });

    std::vector<Pair> exits;
    std::vector<Pair> next;
    next.reserve(_found.size());
    std::size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _found.size()) {
        if (j == _found.size() || (i < _pairs.size() && PairLess(_pairs[i].idA, _pairs[i].idB, _found[j].idA, _found[j].idB))) {
            // A pair whose side has left the world (pending destruction) ends as a removal.
            const Pair& p = _pairs[i++];
            if (p.announced && (reportExitOnRemoval || (Live(*p.a) && Live(*p.b)))) exits.push_back(p);
        } else if (i == _pairs.size() || PairLess(_found[j].idA, _found[j].idB, _pairs[i].idA, _pairs[i].idB)) {
            next.push_back(_found[j++]);
        } else {
            next.push_back(_pairs[i++]);
            ++j;
        }
    }
    _pairs = std::move(next);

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
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), std::make_pair(idA, idB), [](const Pair& p, auto key) {
        return PairLess(p.idA, p.idB, key.first, key.second);
    });
    return it != _pairs.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
}

void Physics::Notify(const Pair& pair, Contact contact) {
    auto tell = [contact](Collider& self, Collider& other) {
        if (InDestroyedTree(&self.gameObject())) return;
        // A snapshot: handlers may add or remove components.
        for (Component* c : self.gameObject().GetComponents<Component>()) {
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

int Physics::RaycastAll(const Ray& ray, RaycastHit* buffer, int capacity, float maxDistance, Triggers triggers) {
    return Current().CastAll(ray, buffer, capacity, maxDistance, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, Triggers triggers) {
    return Current().CastAll(ray, &hit, 1, maxDistance, triggers) == 1;
}

int Physics::CastAll(const Ray& ray, RaycastHit* buffer, int capacity, float maxDistance, Triggers triggers) {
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
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const int count = std::min(capacity, static_cast<int>(_hits.size()));
    std::copy_n(_hits.begin(), count, buffer);
    return count;
}

}  // namespace platform
