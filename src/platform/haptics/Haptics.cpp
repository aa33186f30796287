/*
 * Records each haptic type played in one process-wide list and forwards it to a single optional
 * device callback. Playing by name looks the name up in a table, which is also registered with the
 * content registry, then goes through the typed Play, so both routes record and forward alike.
 */
#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
std::vector<HapticType> gPlayed;
Haptics::Device gDevice;

const EnumNames kNames = {
    {"Selection", static_cast<int>(HapticType::Selection)},
    {"Success", static_cast<int>(HapticType::Success)},
    {"Warning", static_cast<int>(HapticType::Warning)},
    {"Failure", static_cast<int>(HapticType::Failure)},
    {"LightImpact", static_cast<int>(HapticType::LightImpact)},
    {"MediumImpact", static_cast<int>(HapticType::MediumImpact)},
    {"HeavyImpact", static_cast<int>(HapticType::HeavyImpact)},
    {"RigidImpact", static_cast<int>(HapticType::RigidImpact)},
    {"SoftImpact", static_cast<int>(HapticType::SoftImpact)},
    {"Vibrate", static_cast<int>(HapticType::Vibrate)},
};
}  // namespace

static const bool kStatics = Statics::Register(&Haptics::ResetStatics);
// Must stay below kNames: dynamic initialisation within a source file follows the order of
// definition.
static const bool kRegistered = ContentRegistry::RegisterEnum<HapticType>(kNames);

void Haptics::Play(HapticType type) {
    gPlayed.push_back(type);
    // Recorded before the device is called, so a type counts as played even when no device is set.
    if (gDevice) gDevice(type);
}

void Haptics::SetDevice(Device device) { gDevice = std::move(device); }

void Haptics::Play(std::string_view preset) {
    for (auto& [name, value] : kNames)
        if (name == preset) {
            Play(static_cast<HapticType>(value));
            return;
        }
    Log::Warning("Unknown haptic preset " + Log::Quote(preset));
}

const std::vector<HapticType>& Haptics::Played() { return gPlayed; }

void Haptics::ResetStatics() {
    gPlayed.clear();
    // An empty function tests false in Play, so types are then only recorded.
    gDevice = nullptr;
}

}  // namespace platform
