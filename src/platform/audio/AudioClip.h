#pragma once
#include <string>

#include "platform/content/FieldsFwd.h"

namespace platform {

// A sound asset. The headless back-end keeps only its name and length; the desktop front-end
// plays the file.
struct AudioClip {
    std::string name;
    std::string file;     // relative to the content folder; may be empty until sounds are authored
    float length = 1.0f;  // seconds

    static void Describe(Fields<AudioClip>& f);
};

}  // namespace platform
