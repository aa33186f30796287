#pragma once
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

// The line a headless run prints once per simulated minute, so a long unattended run shows at
// a glance whether the game is earning: the game clock, the location, both balances, the
// customers served so far and the boost multiplier.
class HeadlessStatus {
public:
    struct Snapshot {
        double simulatedSeconds = 0.0;
        platform::DateTime clock;
        int locationIndex = -1;  // -1 while no location is loaded
        std::string locationTitle;
        double money = 0.0;
        double diamonds = 0.0;
        std::int64_t customersServed = 0;
        float masterMultiplier = 0.0f;
    };

    // Reads the running game: TimeManager's clock, the game manager's current location and
    // multiplier, the wallet. The count of served customers is the caller's.
    static Snapshot Capture(double simulatedSeconds, std::int64_t customersServed);

    // "minute 3  clock 2025-01-01T10:03:00  location 0 Harbour Clinic  money 1.25K  diamonds 5
    //  served 12  multiplier x2"
    static std::string Format(const Snapshot& snapshot);
};
