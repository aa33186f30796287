#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// One place where a character stands (a desk place, for now), held by at most one occupant
// at a time. Generic over the occupant so the same record serves customers and assistants.
template <class T>
class Slot {
public:
    platform::Ref<platform::Transform> position;

    Slot() = default;
    explicit Slot(platform::Transform* place) : position(place) {}

    bool IsOccupied() const { return _isOccupied; }
    // Reads as none once the occupant has been destroyed, even while it still holds the place.
    T* OccupyingObject() const { return _occupyingObject.Get(); }

    // The place is taken as long as an occupant was handed to it and not vacated: a character
    // destroyed without vacating keeps its place, so nobody walks into a spot that another
    // routine still believes is its own.
    bool Occupy(T* occupant) {
        if (_holdsOccupant) return false;
        _isOccupied = true;
        _occupyingObject = occupant;
        _holdsOccupant = occupant != nullptr;
        return true;
    }

    void Vacate() {
        _occupyingObject.Reset();
        _holdsOccupant = false;
        _isOccupied = false;
    }

    // Only the place is authored; who stands there is decided while the game runs.
    static void Describe(platform::Fields<Slot>& f) { f.Field("position", &Slot::position); }

private:
    bool _isOccupied = false;
    platform::Ref<T> _occupyingObject;
    bool _holdsOccupant = false;
};
