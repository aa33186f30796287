/*
 * Runs the game executable through the shell and turns what it leaves behind into values a test
 * can check: an exit code, the console text and a decoded screenshot. To sample a picture, the
 * suite fixture finds an authored object, the main camera projects it to overlay pixels,
 * OverlayToPicture maps those into the screenshot and MeanColour averages the pixels there. The
 * fixture's library, scene and location are static, so its tests share them and they exist only
 * between suite set-up and tear-down.
 */
#include "WindowTest.h"

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Transform.h"

namespace pellmora::test {

platform::Pixels LoadPng(const std::filesystem::path& file) {
    platform::Pixels out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return out;
    // On a little-endian machine this packed format lies in memory as the bytes R, G, B, A, the
    // order the output rows need.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Rows are copied one by one because a surface's pitch may be larger than width * 4, while the
    // output has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    rgba->w * 4);
    SDL_FreeSurface(rgba);
    return out;
}

glm::ivec2 OverlayToPicture(glm::vec2 overlay, int width, int height) {
    const platform::PixelRect r =
        platform::FitOverlay(width, height, platform::Screen::Width(), platform::Screen::Height());
    const float x = r.x + overlay.x * r.width / platform::Screen::Width();
    const float y = r.y + overlay.y * r.height / platform::Screen::Height();
    // Overlay y runs up and picture rows run down, hence the flip. With a 1080x1920 screen fitted
    // to 540x960 at the origin, overlay (540, 1820) becomes x 270, y 910 and so row 49.
    return {static_cast<int>(x), height - 1 - static_cast<int>(y)};
}

glm::vec3 MeanColour(const platform::Pixels& pixels, glm::ivec2 centre, int radius) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            // Pixels beyond the edge are left out of the count as well as the sum: radius 3
            // averages 49 pixels inside the picture but 16 at a corner.
            if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) continue;
            sum += glm::vec3(glm::vec4(pixels.At(x, y)));
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

GameRun RunGame(const std::string& name, const GameRunOptions& options) {
    GameRun run;
    run.folder = std::make_shared<TempDir>("window-" + name);
    const std::filesystem::path dir = run.folder->path();
    // The prefix comes before the SDL assignment, so an env(1) prefix takes that assignment as one
    // of its own arguments.
    std::string command = options.environment.empty() ? "" : options.environment + " ";
    command += "SDL_AUDIODRIVER=dummy \"" + options.executable + "\" --data-dir \"" + (dir / "data").string() +
               "\" --time-service http://127.0.0.1:9";
    for (const std::string& a : options.args) command += " \"" + a + "\"";
    const std::filesystem::path picture = dir / "shot.png";
    if (options.screenshot) command += " --screenshot \"" + picture.string() + "\"";
    if (!options.inputScript.empty()) {
        std::ofstream(dir / "input.txt") << options.inputScript;
        command += " --input \"" + (dir / "input.txt").string() + "\"";
    }
    command += " > \"" + (dir / "output.txt").string() + "\" 2>&1";
    run.dataDir = dir / "data";
    const int status = std::system(command.c_str());
    // The call returns a wait status, not an exit code; an end other than a normal exit becomes
    // -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "output.txt");
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    if (options.screenshot) run.picture = LoadPng(picture);
    return run;
}

void AuthoredPlacesTest::SetUpTestSuite() {
    platform::Statics::ResetAll();
    content = std::make_unique<platform::ContentLibrary>(PELLMORA_SOURCE_CONTENT_DIR);
    platform::ContentLibrary::SetCurrent(content.get());
    mainScene = content->BuildScene("Main");
    location = content->Clone("locations/location1");
}

void AuthoredPlacesTest::TearDownTestSuite() {
    // The nodes go first, while the library that built them is still alive and current. The
    // current pointer is then cleared before the library is destroyed, so it never dangles.
    mainScene.clear();
    location.reset();
    platform::ContentLibrary::SetCurrent(nullptr);
    content.reset();
}

platform::Node* AuthoredPlacesTest::Find(const std::string& root, const std::string& path) {
    for (auto& r : mainScene)
        if (r->Name() == root) return path.empty() ? r.get() : r->Find(path);
    return nullptr;
}

platform::Rect AuthoredPlacesTest::OverlayRect(const std::string& path) {
    platform::Node* o = Find("UI", path);
    EXPECT_NE(o, nullptr) << path;
    // A missing element fails the test but does not stop it, so an empty rectangle is returned in
    // its place.
    return o ? o->Get<platform::UIRect>()->ScreenRect() : platform::Rect{};
}

glm::vec2 AuthoredPlacesTest::WorldToOverlay(glm::vec3 world) {
    return glm::vec2(Find("Camera", "")->Get<platform::Camera>()->ScreenPointOf(world));
}

glm::vec3 AuthoredPlacesTest::LocationPoint(const std::string& path) {
    return location->Find(path)->transform().Position();
}

}  // namespace pellmora::test
