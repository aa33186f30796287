#pragma once

#include "platform/services/analytics/AttributionService.h"
#include "platform/services/analytics/FirstAnalyticsService.h"
#include "platform/services/analytics/SecondAnalyticsService.h"

namespace platform {

// The three measurement services the game reports to. Start-up puts the local back-ends in
// place, tests a recording one; none is owned here. A missing service is skipped.
class AnalyticsServices {
public:
    static AttributionService* Attribution() { return _attribution; }
    static FirstAnalyticsService* First() { return _first; }
    static SecondAnalyticsService* Second() { return _second; }
    // The first service's remote configuration; null while no first service is in place.
    static RemoteValues* Remote() { return _first; }

    static void Set(AttributionService* attribution, FirstAnalyticsService* first, SecondAnalyticsService* second) {
        _attribution = attribution;
        _first = first;
        _second = second;
    }
    static void ResetStatics() { Set(nullptr, nullptr, nullptr); }

private:
    static inline AttributionService* _attribution = nullptr;
    static inline FirstAnalyticsService* _first = nullptr;
    static inline SecondAnalyticsService* _second = nullptr;
};

}  // namespace platform
