#include "platform/render/Drawing.h"

#include <png.h>

#include "platform/log/Log.h"

namespace platform {

Drawing* Drawing::_current = nullptr;

Drawing::~Drawing() {
    if (_current == this) _current = nullptr;
}

glm::u8vec4 Pixels::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Pixels::SavePng(const std::string& path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width) * height * 4 &&
                    png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr) != 0;
    if (!ok) Log::Error("Could not write the picture " + path + (image.message[0] ? std::string(": ") + image.message : ""));
    png_image_free(&image);
    return ok;
}

}  // namespace platform
