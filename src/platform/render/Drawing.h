#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Engine.h"

namespace platform {

class Camera;
class Node;

// An image read back from a render target: RGBA rows from the top down.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    glm::u8vec4 At(int x, int y) const;  // x from the left, y from the top
    // Writes a PNG; false (with a logged error) when the file cannot be written.
    bool SavePng(const std::string& path) const;
};

// What the game asks of whoever draws its frames. Only the desktop front-end draws; the
// headless engine has no drawing at all.
class Drawing : public EngineModule {
public:
    ~Drawing() override;

    // The drawing of the running front-end, or null.
    static Drawing* Current() { return _current; }

    // Draws one frame now, whatever the display settings say.
    virtual void DrawFrame(Engine& engine) = 0;
    // Whether the last engine frame was drawn (so the front-end presents it).
    virtual bool DrewLastFrame() const = 0;
    // The default framebuffer as last drawn.
    virtual Pixels ReadFramebuffer() const = 0;
    // Renders only the meshes under `object` (itself included) through `camera` into an
    // off-screen target of the given size, cleared to transparent black, and reads it back.
    virtual Pixels RenderAlone(const Camera& camera, Node& object, int width, int height) = 0;

protected:
    Drawing() { _current = this; }

private:
    static Drawing* _current;
};

}  // namespace platform
