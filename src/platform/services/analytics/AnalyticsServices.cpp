/*
 * Registers, during static initialization, the reset that clears the service pointers.
 */
#include "platform/services/analytics/AnalyticsServices.h"

#include "platform/core/Statics.h"

static const bool kStatics = platform::Statics::Register(&platform::AnalyticsServices::ResetStatics);
