#include "platform/core/Statics.h"

#include <vector>

namespace platform {

namespace {
// A function-local list, so registration from other files' static initializers is safe.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void Statics::ResetAll() {
    for (auto& reset : Resets()) reset();
}

}  // namespace platform
