#include "platform/render/Drawing.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// The picture is written beside its place under a name of its own and then moved there whole:
// a write that fails leaves whatever was at the path as it was, and the only file ever removed
// is that one of our own. A path that holds anything but a regular file (a device, a folder, a
// pipe, a link) is left alone.
bool Pixels::SavePng(const std::string& path) const {
    auto fail = [&path](const std::string& why) {
        Log::Error("Could not write the picture " + Log::Quote(path) + ": " + why);
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail("there is no picture");
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return fail("something other than a file is there");

    static int written = 0;
    const std::filesystem::path target(path);
    const std::filesystem::path temporary =
        target.parent_path() /
        ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++written));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(why);
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    bool ok = png_image_write_to_stdio(&image, file, 0, rgba.data(), width * 4, nullptr) != 0;
    std::string why = ok ? "" : image.message;
    png_image_free(&image);
    if (ok && (std::fflush(file) != 0 || ::fsync(fd) != 0)) {
        ok = false;
        why = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace platform
