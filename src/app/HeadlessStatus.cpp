/*
 * Takes a reading of the running game and turns it into one line of text. Capture copies the
 * values into a Snapshot, and Format works from that copy, so the two steps can be used apart.
 */
#include "app/HeadlessStatus.h"

#include <cmath>
#include <fmt/format.h>

#include "core/clock/TimeManager.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"

HeadlessStatus::Snapshot HeadlessStatus::Capture(double simulatedSeconds, std::int64_t customersServed) {
    Snapshot s;
    s.simulatedSeconds = simulatedSeconds;
    s.clock = TimeManager::CurrentTime();
    // With no manager the snapshot keeps its defaults, multiplier 0 and index -1; with a manager
    // but no configured level only the location stays at its default, which Format prints as "-".
    if (GameManager* manager = GameManager::instance) {
        s.masterMultiplier = manager->masterMultiplier;
        if (Level* level = manager->CurrentLevel(); level && level->levelConfig) {
            s.locationIndex = level->levelConfig->levelIndex;
            s.locationTitle = level->levelConfig->title;
        }
    }
    s.money = CurrencyManager::GetBalance(CurrencyType::Money);
    s.diamonds = CurrencyManager::GetBalance(CurrencyType::Diamond);
    s.customersServed = customersServed;
    return s;
}

std::string HeadlessStatus::Format(const Snapshot& s) {
    // Frames of 1/40 s add up to a whole minute only to within rounding.
    const long long minute = std::llround(std::floor(s.simulatedSeconds / 60.0 + 1e-9));
    const std::string location =
        s.locationIndex < 0 ? std::string("-") : fmt::format("{} {}", s.locationIndex, s.locationTitle);
    return fmt::format("minute {}  clock {}  location {}  money {}  diamonds {}  served {}  multiplier x{:g}", minute,
                       s.clock.ToIsoString(), location, CurrencyFormat::GetShortNotation(s.money),
                       CurrencyFormat::GetShortNotation(s.diamonds), s.customersServed, s.masterMultiplier);
}
