#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Object.h"

namespace platform {

// A multicast: listeners run synchronously, in the order they were added. A listener bound to
// an owner is skipped, and dropped, once the owner is destroyed.
//
// Listeners may add, remove and invoke while an invocation runs: listeners added meanwhile wait
// for the next Invoke, removed ones are not called again. Removed entries are only marked while
// any invocation is running and erased when the outermost one ends; the deque keeps a running
// listener in place while others are appended.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id for Remove; 0 (and nothing added) for an empty function.
    int Add(Listener listener) { return Add(std::move(listener), nullptr); }
    int Add(Listener listener, const Object* owner) {
        if (!listener) return 0;
        Slot slot{_nextId++, std::move(listener), owner != nullptr, {}, false};
        if (owner) slot.owner = owner->Token();
        _slots.push_back(std::move(slot));
        return _slots.back().id;
    }

    void Remove(int id) {
        auto it = std::find_if(_slots.begin(), _slots.end(), [id](const Slot& s) { return s.id == id; });
        if (it == _slots.end()) return;
        if (_invoking > 0) {
            it->removed = true;
        } else {
            _slots.erase(it);
        }
    }

    void Invoke(Args... args) {
        const std::size_t count = _slots.size();
        {
            Guard guard(*this);
            for (std::size_t i = 0; i < count; ++i) {
                Slot& slot = _slots[i];
                if (slot.removed) continue;
                if (slot.owned && slot.owner.expired()) {
                    slot.removed = true;
                    continue;
                }
                slot.listener(args...);
            }
        }
        if (_invoking == 0) Compact();
    }

    void Clear() {
        if (_invoking > 0) {
            for (Slot& slot : _slots) slot.removed = true;
        } else {
            _slots.clear();
        }
    }

    // Listeners that would still be called: neither removed nor left by their owner.
    int ListenerCount() const {
        return static_cast<int>(std::count_if(
            _slots.begin(), _slots.end(), [](const Slot& s) { return !s.removed && !(s.owned && s.owner.expired()); }));
    }

private:
    struct Slot {
        int id;
        Listener listener;
        bool owned;
        std::weak_ptr<const int> owner;
        bool removed;
    };

    // Keeps the count right when a listener throws.
    struct Guard {
        explicit Guard(Event& e) : event(e) { ++event._invoking; }
        ~Guard() { --event._invoking; }
        Event& event;
    };

    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return s.removed || (s.owned && s.owner.expired()); });
    }

    std::deque<Slot> _slots;
    int _nextId = 1;
    int _invoking = 0;
};

}  // namespace platform
