/*
 * Binds the setting's fields and reads it; a random read draws afresh, so a caller that needs one
 * number twice must keep it, as Mover does.
 */
#include "core/essentials/RandomValue.h"

#include "platform/content/Fields.h"
#include "platform/random/Random.h"

void RandomValue::Describe(platform::Fields<RandomValue>& f) {
    f.Field("useRandomValue", &RandomValue::useRandomValue);
    f.Field("value", &RandomValue::value);
    f.Field("valueRange", &RandomValue::valueRange);
}

float RandomValue::GetValue() const {
    return useRandomValue ? platform::Random::Current().Range(valueRange.x, valueRange.y) : value;
}
