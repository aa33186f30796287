#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"

namespace platform {

struct Pixels;

// A picture shared by reference between every element that shows it. The headless engine only
// carries it around; the desktop front-end draws the image file when there is one, otherwise a
// rectangle of the sprite's colour. `size` is the picture's own size in pixels. A picture made
// while the game runs (ObjectSnapshot) brings its pixels instead of a file; a new picture is a
// new `picture`, never a change to the old one.
struct Sprite {
    std::string name;
    std::string file;
    glm::vec4 colour{1.0f};
    glm::vec2 size{100.0f};
    std::shared_ptr<const Pixels> picture;

    static void Describe(Fields<Sprite>& f);
    // Why a picture file cannot be drawn (missing, or not a PNG picture); empty when it can.
    static std::string PictureProblem(const std::filesystem::path& file);
};

// An authored list of sprites, in the order a label's <sprite=N> tags number them.
struct SpriteList {
    std::vector<Sprite*> sprites;

    static void Describe(Fields<SpriteList>& f);
};

}  // namespace platform
