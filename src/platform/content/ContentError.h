#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A fault in the authored data. The message says where: the file (relative to the content
// root), the node path inside its tree or the field path inside an asset, and the field, e.g.
//   scenes/boot.json: node "Boot/Splash": component "InitGame": field "lerpSpeed": expected a number
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
