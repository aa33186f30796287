#pragma once
#include <glm/vec2.hpp>

#include "platform/content/FieldsFwd.h"

// A setting that is either a fixed number or drawn anew from a range at every read.
struct RandomValue {
    bool useRandomValue = false;
    float value = 0.0f;
    glm::vec2 valueRange{0.0f, 0.0f};  // both ends included

    static void Describe(platform::Fields<RandomValue>& f);

    float GetValue() const;
};
