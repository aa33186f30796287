#include "platform/render/Sprite.h"

#include <png.h>

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<Sprite>("Sprite");
static const bool kListRegistered = ContentRegistry::RegisterAsset<SpriteList>("SpriteList");

void SpriteList::Describe(Fields<SpriteList>& f) { f.Field("sprites", &SpriteList::sprites); }

void Sprite::Describe(Fields<Sprite>& f) {
    f.Field("name", &Sprite::name);
    f.Field("file", &Sprite::file);
    f.Field("colour", &Sprite::colour);
    f.Field("size", &Sprite::size);
}

// The header is enough to tell a picture from a missing or wrong file; the pixels are read when
// the sprite is first drawn.
std::string Sprite::PictureProblem(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return "there is no such file";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const bool read = png_image_begin_read_from_file(&image, file.c_str()) != 0;
    const bool empty = read && (image.width == 0 || image.height == 0);
    png_image_free(&image);
    return !read ? "it is not a PNG picture" : empty ? "the picture is empty" : "";
}

}  // namespace platform
