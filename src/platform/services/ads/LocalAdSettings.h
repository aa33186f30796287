#pragma once
#include <cstdint>

#include "platform/content/FieldsFwd.h"

namespace platform {

// How the local advert service behaves (an authored asset beside the other service settings).
struct LocalAdSettings {
    bool enabled = true;         // off: initialization fails, so every show fails
    double loadSeconds = 1.0;    // real time a load takes
    double fillRate = 1.0;       // chance that a load finds an advert, 0 to 1
    double advertSeconds = 5.0;  // real time before the advert may be closed
    // Nobody taps in a headless run: the advert then closes itself once its time is up.
    bool closeWhenDone = false;
    std::uint64_t seed = 1;  // of the fill draws

    static void Describe(Fields<LocalAdSettings>& f);
};

}  // namespace platform
