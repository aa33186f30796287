#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/content/FieldsFwd.h"

namespace platform {

// A shape shared by reference between every figure that shows it. The headless engine only
// carries it around; the desktop front-end draws it as a coloured primitive ("box", "capsule",
// "sphere", "cylinder") of the given size.
struct Mesh {
    std::string name;
    std::string shape = "box";
    glm::vec4 colour{1.0f};
    glm::vec3 size{1.0f};

    static void Describe(Fields<Mesh>& f);
};

}  // namespace platform
