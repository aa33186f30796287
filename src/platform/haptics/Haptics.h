#pragma once
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// The preset feedback patterns of the device's haptics. Content names them as written here.
enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    // The device's plain vibration: one buzz, no pattern.
    Vibrate,
};

// Plays preset haptics. Every preset played is kept, in order, for whoever wants to know what
// was felt; a device (the rumble of a game controller on the desktop) also feels it when one is
// set. The headless engine has none.
class Haptics {
public:
    using Device = std::function<void(HapticType)>;
    static void SetDevice(Device device);
    static void Play(HapticType type);
    // A preset by its authored name; an unknown name logs a warning and plays nothing.
    static void Play(std::string_view preset);

    static const std::vector<HapticType>& Played();
    static void ResetStatics();
};

}  // namespace platform
