#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Drawing.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UIRect.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace platform {

class Camera;
class Image;
class Label;
class ParticleBurst;
struct MeshPiece;
struct Sprite;

// A rectangle of pixels of a render target, origin at the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest rectangle of the screen overlay's aspect that fits a target of the given size,
// centred: the bars left over on two sides stay clear.
PixelRect FitOverlay(int targetWidth, int targetHeight, int overlayWidth, int overlayHeight);

// How much work the last drawn frame took, for benchmarks and the label cache's tests.
struct FrameStats {
    int meshes = 0;
    int quads = 0;
    int textRenders = 0;  // labels pieces whose texture had to be made this frame
};

// Draws the world and the screen overlay with OpenGL 3.3 core, into whatever framebuffer is
// bound: first every active mesh holder through the main camera (depth, one directional
// light), then the screen elements in their canvas draw order and tree order. Needs a
// current GL context for its whole life. As an engine module it draws in phase 9 of the frames
// the display settings let through.
class Renderer final : public Drawing {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The size of the default framebuffer in pixels; the overlay is fitted into it.
    void SetTargetSize(int width, int height);
    PixelRect OverlayRect() const { return FitOverlay(_targetWidth, _targetHeight, OverlayWidth(), OverlayHeight()); }

    // Each engine frame starts undrawn; Draw runs only on the frames the display settings draw.
    void BeforeFrame(Engine& engine) override;
    void Draw(Engine& engine) override;
    void DrawFrame(Engine& engine) override;
    bool DrewLastFrame() const override { return _drewLastFrame; }
    // Frames drawn so far, by Draw or DrawFrame.
    std::int64_t FramesDrawn() const { return _frameNumber; }
    const FrameStats& Stats() const { return _stats; }

    // A label's text as DrawLabel lays it out at the current target size: pieces in the label's
    // own rectangle, overlay pixels from its top-left corner, y down. Empty without a font.
    std::vector<TextPiece> LayOutLabel(const Label& label);

    Pixels ReadFramebuffer() const override;
    Pixels RenderAlone(const Camera& camera, Node& object, int width, int height) override;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0;
        int vertices = 0;
    };
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    struct TextEntry {
        Texture texture;
        std::int64_t lastUsed = 0;
    };
    struct UiItem {
        int layer;
        int order;
        Component* element;
        PixelRect clip;  // in overlay pixels; width < 0: no clip
        bool greyed;     // on a switched-off button
    };

    static int OverlayWidth();
    static int OverlayHeight();

    // Every mesh in the camera's world but those under screen elements, or only those under
    // `only`, for a target of the given shape (width / height).
    void DrawWorld(const Camera& camera, Node* only, float aspect);
    void CollectWorld(Node& object, bool screen, std::vector<MeshPiece>& out);
    void DrawOverlay(Engine& engine);
    void CollectUi(Node& object, PixelRect clip, bool greyed, std::vector<UiItem>& out, int& order);
    void DrawImage(Image& image);
    void DrawLabel(Label& label);
    // The pixel size of a label's font at a scale of overlay pixels to target pixels.
    static int PixelSize(const Label& label, float scale);
    std::vector<TextPiece> LayOut(const Label& label, glm::vec2 box, float scale);
    void DrawParticles(ParticleBurst& burst);
    void DrawSpriteQuad(const Sprite* sprite, glm::vec2 min, glm::vec2 max, glm::vec4 colour);
    // A quad in overlay pixels; fill settings only matter with an image.
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec4 colour, unsigned texture, const Image* fill = nullptr,
              glm::vec2 uvTop = {0, 0}, glm::vec2 uvBottom = {1, 1});
    void SetClip(const PixelRect& clip);

    const GpuMesh& ShapeMesh(const std::string& shape);
    const Texture* SpriteTexture(const Sprite* sprite);
    const Texture* PictureTexture(const Sprite& sprite);
    _TTF_Font* Font(int pixelSize);
    const Texture* TextTexture(const std::string& text, int pixelSize);
    void DropStaleText();

    int _targetWidth = 540, _targetHeight = 960;
    bool _drewLastFrame = false;
    FrameStats _stats;
    std::int64_t _frameNumber = 0;

    unsigned _meshProgram = 0, _uiProgram = 0;
    struct {
        int viewProjection, light;
    } _meshUniforms{};
    struct {
        int overlay, texture, colour, fill, amount, origin, clockwise, grey;
    } _uiUniforms{};
    unsigned _quadVao = 0, _quadVbo = 0;
    unsigned _instanceVbo = 0;  // the instances of the shape being drawn
    unsigned _white = 0;
    std::map<std::string, GpuMesh, std::less<>> _shapes;
    std::unordered_map<std::string, Texture> _sprites;  // by file
    // Pictures made while the game runs, by sprite, with the pixels last uploaded: held, so that
    // a new picture can never be taken for the old one.
    struct Picture {
        std::shared_ptr<const Pixels> pixels;
        Texture texture;
    };
    std::unordered_map<const Sprite*, Picture> _pictures;
    std::map<int, _TTF_Font*> _fonts;
    std::unordered_map<std::string, TextEntry> _text;
    // Overlay pixels to target pixels of the frame being drawn.
    PixelRect _viewport;
    float _scale = 1.0f;
};

}  // namespace platform
