#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TempDir.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Node.h"
#include "platform/desktop/Renderer.h"
#include "platform/ui/UIRect.h"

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
    std::shared_ptr<TempDir> folder;  // holds dataDir; removed with the run's last copy
};
struct GameRunOptions {
    std::vector<std::string> args;
    std::string inputScript;  // lines for --input; empty: none
    std::string environment;  // an env(1) prefix, e.g. "env -u DISPLAY"
    bool screenshot = true;   // adds --screenshot and reads it back
    std::string executable = PELLMORA_EXECUTABLE;
};
GameRun RunGame(const std::string& name, const GameRunOptions& options);

// Places taken from the authored content itself (the Main scene and the first location, built
// once per suite), so the checks follow the content.
class AuthoredPlacesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // An object of a root of the Main scene; path empty: the root itself.
    static platform::Node* Find(const std::string& root, const std::string& path);
    // The overlay rectangle of a screen element under the UI root.
    static platform::Rect OverlayRect(const std::string& path);
    // Where a point of the first location shows through the main camera, in overlay pixels.
    static glm::vec2 WorldToOverlay(glm::vec3 world);
    static glm::vec3 LocationPoint(const std::string& path);

    static inline std::unique_ptr<platform::ContentLibrary> content;
    static inline std::vector<std::unique_ptr<platform::Node>> mainScene;
    static inline std::unique_ptr<platform::Node> location;
};
// A windowed run with a picture of its last frame.
inline GameRun RunGame(const std::string& name, std::vector<std::string> args, std::string inputScript = {}) {
    GameRunOptions options;
    options.args = std::move(args);
    options.inputScript = std::move(inputScript);
    return RunGame(name, options);
}

}  // namespace pellmora::test
