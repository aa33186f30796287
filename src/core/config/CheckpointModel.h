#pragma once
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"

// A milestone of a room: the last level of a stretch of `laps` levels. Once passed it sets the
// treatment time, multiplies production and level price, and may open one more bed.
struct CheckpointModel {
    float time = 0.0f;  // seconds; the first milestone's time also holds before any is passed
    int laps = 0;
    bool unlockArea = false;
    Currency reward;  // paid once when the milestone is reached
    float productionMultiple = 2.0f;
    float costMultiple = 1.5f;

    static void Describe(platform::Fields<CheckpointModel>& f);
};
