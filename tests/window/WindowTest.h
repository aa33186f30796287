#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/Renderer.h"

namespace pellmora::test {

// A PNG read back into RGBA rows from the top; empty when the file cannot be read.
platform::Pixels LoadPng(const std::filesystem::path& file);

// Where an overlay point (pixels, y up) lands in a window picture of the given size.
glm::ivec2 OverlayToPicture(glm::vec2 overlay, int width, int height);

// The mean colour of a square of pixels around a point of a picture.
glm::vec3 MeanColour(const platform::Pixels& pixels, glm::ivec2 centre, int radius = 3);

// The game executable run once in a folder of its own, with a closed loopback time service
// and the sound on SDL's dummy device.
struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
    platform::Pixels picture;
    std::filesystem::path dataDir;
};
struct GameRunOptions {
    std::vector<std::string> args;
    std::string inputScript;  // lines for --input; empty: none
    std::string environment;  // an env(1) prefix, e.g. "env -u DISPLAY"
    bool screenshot = true;   // adds --screenshot and reads it back
    std::string executable = PELLMORA_EXECUTABLE;
};
GameRun RunGame(const std::string& name, const GameRunOptions& options);
// A windowed run with a picture of its last frame.
inline GameRun RunGame(const std::string& name, std::vector<std::string> args, std::string inputScript = {}) {
    GameRunOptions options;
    options.args = std::move(args);
    options.inputScript = std::move(inputScript);
    return RunGame(name, options);
}

}  // namespace pellmora::test
