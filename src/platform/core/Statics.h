#pragma once
#include <functional>

namespace platform {

// Classes with static state register one reset function here, so that every test can start
// from a fresh world. Register with one line beside the definitions:
//   static const bool kStatics = platform::Statics::Register(&MyClass::ResetStatics);
class Statics {
public:
    static bool Register(std::function<void()> reset);
    // Gives every registered static its first-use value, in the order of registration.
    static void ResetAll();
};

}  // namespace platform
