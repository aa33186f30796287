/*
 * Checks for a display, reads scripted input and loads the desktop front-end from a shared module
 * at run time. Parsing and loading report failure by throwing std::runtime_error, while the
 * display check just answers false.
 */
#include "platform/window/FrontEnd.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace platform {

bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::vector<ScriptedEvent> ParseInputScript(const std::string& text) {
    std::vector<ScriptedEvent> out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the text.
        ++number;
        // The blank test comes first: it guarantees that the second search finds a character to
        // index.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        std::istringstream in(line);
        ScriptedEvent e;
        std::string kind;
        const std::string where = "input script line " + std::to_string(number);
        if (!(in >> e.frame >> kind) || e.frame < 0)
            throw std::runtime_error(where + ": expected FRAME press|release|move X Y");
        // Handled before the coordinates are read, because a close line has none.
        if (kind == "close") {
            e.kind = ScriptedEvent::Kind::Close;
            out.push_back(e);
            continue;
        }
        if (!(in >> e.position.x >> e.position.y))
            throw std::runtime_error(where + ": expected FRAME " + kind + " X Y");
        if (kind == "press") e.kind = ScriptedEvent::Kind::Press;
        else if (kind == "release") e.kind = ScriptedEvent::Kind::Release;
        else if (kind == "move") e.kind = ScriptedEvent::Kind::Move;
        else throw std::runtime_error("input script line " + std::to_string(number) + ": unknown event '" + kind + "'");
        out.push_back(e);
    }
    // Stable, so events of one frame keep their written order: frames 5 press, 2 move, 5 release
    // become move, press, release.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return out;
}

// RTLD_NOW resolves the module's functions during loading, so a missing one fails here with a
// message rather than at its first call later.
std::unique_ptr<FrontEnd> OpenFrontEnd(const std::string& executable, const WindowOptions& options) {
    const std::filesystem::path module = std::filesystem::path(executable).parent_path() / "pellmora-desktop.so";
    // Kept loaded for the rest of the process: the window's objects and the sound outlive any
    // one owner's idea of when to let go.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable, because dlerror clears the message and a second call would
        // return null.
        const char* why = dlerror();
        throw std::runtime_error("cannot load the desktop front-end: " + std::string(why ? why : module.string()));
    }
    // The cast takes its type from the header's declaration, and extern "C" keeps the name
    // unmangled so that dlsym can find it.
    auto open = reinterpret_cast<decltype(&pellmora_open_front_end)>(dlsym(handle, "pellmora_open_front_end"));
    if (!open) throw std::runtime_error("the desktop front-end " + module.string() + " has no entry point");
    std::string error;
    // Takes ownership at once; a null result means the module has put its reason in error.
    std::unique_ptr<FrontEnd> frontEnd(open(options, error));
    if (!frontEnd) throw std::runtime_error(error);
    return frontEnd;
}

}  // namespace platform
