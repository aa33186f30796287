#pragma once
#include "gameplay/rooms/TreatmentRoom.h"

// A kind of treatment room of its own name for the content; it behaves like any other room.
class XRay : public TreatmentRoom {
public:
    static void Describe(platform::Fields<XRay>& f) { DescribeRoom(f); }
};
