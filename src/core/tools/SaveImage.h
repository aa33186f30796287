#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// A development tool placed in a scene: renders each object of its list alone through its
// camera onto transparent black and writes one PNG per object, named after it, for icons.
// Needs the desktop window's renderer; the headless engine cannot draw. No scene places it yet.
class SaveImage : public platform::Component {
public:
    SaveImage() { SkipFrameCalls(); }

    platform::Ref<platform::Camera> captureCamera;
    std::string savePath;  // a folder inside the one above the data folder
    std::vector<platform::Ref<platform::Node>> objectsToCapture;

    static void Describe(platform::Fields<SaveImage>& f);

    // Every object in list order; the first failure is logged and ends the run (false).
    bool CaptureAllScreenshots();
    // Throws std::runtime_error when the picture cannot be made or written.
    void CaptureScreenshot(platform::Node& object);

    // The data folder, "..", then savePath; a savePath that is absolute or steps out with
    // ".." is refused (std::invalid_argument), so a scene cannot write anywhere on the disk.
    static std::filesystem::path OutputFolder(const std::string& savePath);
};
