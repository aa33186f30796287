#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Bounds.h"
#include "platform/random/Random.h"

// Small helpers shared by the whole game. Static members only.
class Utils {
public:
    // A uniform pick. Every list pick in the game (desk places, rooms, customers to release,
    // free assistants, trash spots) draws from one generator of its own, seeded from the
    // operating system, so a run never repeats the last one. A missing or empty list throws
    // std::logic_error "List is null or empty.".
    static int GetRandomItem(const std::vector<int>& list);
    // Lists of Ref<T>, T* and anything else copyable.
    template <class T>
    static T GetRandomItem(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(NextIndex(list.size()))];
    }
    template <class T>
    static T GetRandomItem(const std::vector<T>* list) {
        if (!list) ThrowEmpty();
        return GetRandomItem(*list);
    }

    // A point of the box, faces included, drawn x, then y, then z with the engine's float range.
    static glm::vec3 GetRandomPointInCollider(const platform::Bounds& bounds);
    // A missing collider throws std::logic_error.
    static glm::vec3 GetRandomPointInCollider(const platform::Bounds* bounds);

    // Not clamped: t outside 0..1 extrapolates.
    static double Lerp(double startValue, double endValue, double t);

    // Starts the list picks' sequence of a seed over (tests and replays).
    static void Seed(std::uint64_t seed);
    // A fresh generator from the operating system's random source, as at start-up.
    static void ResetStatics();

private:
    // From 0 up to but excluding count; advances the generator even for a single element.
    static int NextIndex(std::size_t count);
    [[noreturn]] static void ThrowEmpty();
    static platform::Random& Generator();
};
