#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace platform {
class Button;
}
class ColliderButton;
class GeneratorModel;
class Level;
class TreatmentRoom;
struct UpgradeModel;

namespace pellmora::test {

// Plays the real game the way a player would, through the screens only: pointer taps at the
// screen points of rooms and litter (from the camera's ScreenPointOf) and at the centres of
// buttons, the camera dragged to bring a room into view. Its policy is the one the economy is
// measured by: the cheapest affordable step first (the next room, one level of an open room,
// an upgrade, the next location), litter tapped as it shows, nothing else.
class PlayDriver {
public:
    // What one location took, in simulated seconds from its start.
    struct LocationRun {
        std::string title;
        double seconds = 0;          // until the next location was bought, or the last room maxed
        double firstRoomAt = -1;     // the first room unlocked
        double firstUpgradeAt = -1;  // after the first room: the cheapest upgrade on sale first in hand
        double roomsDoneAt = -1;     // every room at its top level
        int upgradesBought = 0;
        // The most a payout paid, in minutes of the open rooms' income and as a share of the
        // price of the next room still locked (0 once every room is open).
        double largestPayoutMinutes = 0;
        double largestPayoutShareOfNextRoom = 0;
        int litterCollected = 0;
        // The investor's money offer, valued the same way every second of play.
        double largestOfferMinutes = 0;
        double largestOfferShareOfNextRoom = 0;
        // Six hours away (the offline cap) right after the first room opened, as the offline
        // popup would pay them, as a share of the next room's price. The payout counts every
        // room at its level, locked ones too, so it is the same as with no room open at all.
        double offlineAtStartShareOfNextRoom = 0;
        bool finished = false;
    };

    explicit PlayDriver(platform::Engine& engine, float frame = 1.0f / 40.0f) : _engine(engine), _frame(frame) {}

    // Input.
    void Frames(int n);
    void Wait(double seconds);
    void Tap(glm::vec2 screen);
    bool TapButton(const platform::Button* button);
    // Pressed at its centre, held for `seconds`, released.
    bool HoldButton(const platform::Button* button, double seconds);
    // Drags the camera until the point lies in the middle band of the screen; its screen point.
    glm::vec2 BringIntoView(glm::vec3 world);
    // Brought into view and tapped; false when no part of it can be brought clear of the HUD.
    bool TapWorld(const ColliderButton& target);

    // Waits (at most ten seconds) until no loading screen covers the game and the HUD is up.
    bool WaitUntilPlayable();

    // Steps through the screens.
    bool OpenRoom(TreatmentRoom& room);
    void CloseRoomPopup();
    bool BuyInRoomPopup();
    bool BuyUpgrade(const UpgradeModel& upgrade);
    bool BuyNextLocation();
    int TapLitter();
    // Opens the boxes of beds that came into use.
    int TapBedBoxes();

    // One cheapest affordable step; false when nothing can be paid yet.
    bool Step();
    // Cheapest steps, litter and bed boxes included, until `done` holds; false when `limit`
    // simulated seconds pass first.
    bool PlayUntil(const std::function<bool()>& done, double limit);
    // Plays the current location until the next one is bought (or, in the last one, every room
    // is at its top level), at most `limit` simulated seconds.
    LocationRun PlayLocation(double limit);

    static Level* CurrentLevel();
    double Now() const { return _engine.Time().time; }

    // Called once a second of waiting, for tests that watch the run.
    std::function<void()> onWait;

private:
    struct Choice {
        enum class Kind { None, Room, Upgrade, Location } kind = Kind::None;
        double price = 0;
        bool affordable = false;
        TreatmentRoom* room = nullptr;
        UpgradeModel* upgrade = nullptr;
    };
    Choice Cheapest() const;
    // In minutes of the open rooms' income and as a share of the next locked room's price.
    std::pair<double, double> Weigh(double amount) const;
    void WatchInvestor();

    platform::Engine& _engine;
    float _frame;
    LocationRun* _run = nullptr;
};

}  // namespace pellmora::test
