/*
 * Stores the process-wide screen size that Camera divides by; SetSize rejects zero and negative
 * sides before it changes either value, and a reset restores the upright default.
 */
#include "platform/camera/Screen.h"

#include <stdexcept>

#include "platform/core/Statics.h"

namespace platform {

static const bool kStatics = Statics::Register(&Screen::ResetStatics);

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("the screen needs a positive width and height");
    _width = width;
    _height = height;
}

void Screen::ResetStatics() {
    _width = 1080;
    _height = 1920;
}

}  // namespace platform
