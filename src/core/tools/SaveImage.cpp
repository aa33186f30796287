/*
 * Draws each listed node alone through a camera and writes it as a PNG named after the node. The
 * run over the list turns exceptions from a single capture into a log line and false, while a
 * direct caller of the single capture has to catch them itself. A capture changes the scene: the
 * other listed nodes stay hidden afterwards.
 */
#include "core/tools/SaveImage.h"

#include <stdexcept>

#include "platform/camera/Screen.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/render/Drawing.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<SaveImage>("SaveImage");

void SaveImage::Describe(platform::Fields<SaveImage>& f) {
    f.Field("captureCamera", &SaveImage::captureCamera);
    f.Field("savePath", &SaveImage::savePath);
    f.Field("objectsToCapture", &SaveImage::objectsToCapture);
}

// With a data folder of /game/data, "icons" becomes /game/data/../icons and normalises to
// /game/icons; an empty savePath gives /game itself.
std::filesystem::path SaveImage::OutputFolder(const std::string& savePath) {
    const std::filesystem::path relative(savePath);
    // On Windows "C:icons" and "\icons" are not absolute, yet joining them would discard the data
    // folder, so root parts are tested too.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        throw std::invalid_argument("savePath \"" + savePath +
                                    "\" must be a folder relative to the game's folder, not an absolute path");
    // Whole parts are compared: "a..b" passes, "icons/../x" is refused even though it ends up
    // inside.
    for (const auto& part : relative)
        if (part == "..")
            throw std::invalid_argument("savePath \"" + savePath + "\" must stay inside the game's folder (no \"..\")");
    return (platform::Application::DataFolder() / ".." / relative).lexically_normal();
}

bool SaveImage::CaptureAllScreenshots() {
    try {
        // Empty entries are skipped. If the third object fails, the first two PNGs stay on disk.
        for (auto& object : objectsToCapture)
            if (object) CaptureScreenshot(*object);
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("SaveImage: ") + e.what());
        return false;
    }
    return true;
}

void SaveImage::CaptureScreenshot(platform::Node& object) {
    // Checked before anything changes in the scene.
    const std::filesystem::path folder = OutputFolder(savePath);
    platform::Drawing* drawing = platform::Drawing::Current();
    if (!drawing) throw std::runtime_error("nothing can be drawn without the desktop window");
    if (!captureCamera) throw std::runtime_error("no capture camera");

    for (auto& other : objectsToCapture)
        if (other) other->SetShown(false);
    // Must follow the loop, which hides this object too when it is in the list.
    object.SetShown(true);

    platform::Pixels pixels =
        drawing->RenderAlone(*captureCamera, object, platform::Screen::Width(), platform::Screen::Height());
    if (pixels.rgba.empty()) throw std::runtime_error("the capture of \"" + object.Name() + "\" could not be drawn");
    // Only fully opaque pixels stay: soft edges would leave a dark fringe on the icons.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] < 255) pixels.rgba[i] = 0;

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make the folder " + folder.string() + ": " + error.message());
    // The name is a file name, never a path of its own.
    if (object.Name().empty() || object.Name().find('/') != std::string::npos || object.Name() == "." ||
        object.Name() == "..")
        throw std::runtime_error("\"" + object.Name() + "\" cannot be used as a file name");
    // Appending keeps dots in the name: "bed.v2" becomes "bed.v2.png".
    const std::filesystem::path file = folder / (object.Name() + ".png");
    if (!pixels.SavePng(file.string())) throw std::runtime_error("cannot write " + file.string());
    platform::Log::Info("Screenshot saved to: " + std::filesystem::absolute(file).string());
}
