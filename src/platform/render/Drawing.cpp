#include "platform/render/Drawing.h"

#include <png.h>

#include <string>

#include "platform/device/RegularFile.h"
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

// Written whole or not at all, through the one careful writer of files: a write that fails
// leaves whatever was at the path as it was, and a path that holds anything but a regular file
// (a device, a folder, a pipe, a link) is left alone.
bool Pixels::SavePng(const std::string& path) const {
    auto fail = [&path](const std::string& why) {
        Log::Error("Could not write the picture " + Log::Quote(path) + ": " + why);
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail("there is no picture");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    std::string encoded;
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), width * 4, nullptr) != 0;
    if (ok) {
        encoded.resize(size);
        ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(), width * 4, nullptr) != 0;
        encoded.resize(size);
    }
    const std::string why = ok ? "" : image.message;
    png_image_free(&image);
    if (!ok) return fail(why);
    // Pictures are for the player to pass around, unlike the game's own files.
    if (const std::string fault = RegularFile::Replace(path, encoded, 0644); !fault.empty()) return fail(fault);
    return true;
}

}  // namespace platform
