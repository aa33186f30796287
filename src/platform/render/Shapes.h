#pragma once
#include <string_view>
#include <vector>

namespace platform {

// Triangle lists of the primitive shapes meshes name, each one unit across and centred on its
// origin: interleaved position and normal (six floats a vertex), faces facing out.
class Shapes {
public:
    static std::vector<float> Build(std::string_view shape);
};

}  // namespace platform
