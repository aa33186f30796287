/*
 * Draws a frame with OpenGL 3.3 in two passes: the world's meshes, instanced and depth tested,
 * then the screen elements as textured quads in layer order. DrawFrame first works out _viewport
 * and _scale, which clipping and text in the later steps depend on. Shapes, sprites, pictures,
 * fonts and rendered texts are made on first use and kept in maps; only texts are let go again
 * while running, once they go unused. RenderAlone sends one object through the same world pass
 * into an off-screen target. All of it needs the OpenGL context to be current, the destructor
 * included.
 */
#include "platform/desktop/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Transform.h"
#include "platform/device/DisplaySettings.h"
#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/ScrollView.h"

namespace platform {

namespace {

// Meshes are drawn instanced: each instance brings its placement, the matrix of its normals
// and its colour.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColour;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vColour = aColour;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uLight;
out vec4 oColour;
void main() {
    float lit = max(dot(normalize(vNormal), -uLight), 0.0);
    oColour = vec4(vColour.rgb * (0.5 + 0.5 * lit), vColour.a);
}
)";

// Copied byte for byte into the instance buffer: 16 + 9 + 4 floats. A change of a field's type has
// to be matched by the attributes set in ShapeMesh and by the inputs of kMeshVertex.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 colour;
};

// Positions are overlay pixels with y up: on an overlay 1920 wide, x = 960 lands at 0, the middle
// of the viewport. aLocal runs from 0 to 1 across the quad whatever part of the texture is shown,
// which is what the fill test needs.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
uniform vec2 uOverlay;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    gl_Position = vec4(aPosition / uOverlay * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fill test mirrors Image::FillCovers, which the hit test uses.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform int uFill;
uniform float uAmount;
uniform int uOrigin;
uniform int uClockwise;
uniform float uGrey;
out vec4 oColour;
const float TURN = 6.28318530718;
void main() {
    if (uFill == 1) {
        if (uOrigin == 1 ? vLocal.x < 1.0 - uAmount : vLocal.x > uAmount) discard;
    } else if (uFill == 2 && uAmount < 1.0) {
        float origins[4] = float[4](-0.25 * TURN, 0.0, 0.25 * TURN, 0.5 * TURN);
        float o = origins[clamp(uOrigin, 0, 3)];
        float a = atan(vLocal.y - 0.5, vLocal.x - 0.5);
        float s = mod(uClockwise != 0 ? o - a : a - o, TURN);
        if (s >= uAmount * TURN) discard;
    }
    vec4 c = texture(uTexture, vUv) * uColour;
    // A switched-off button: its colours drained and a little darker.
    float light = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(light) * 0.8, uGrey);
    oColour = c;
}
)";

// Gives a shader the caller must delete, or throws with the start of the driver's log, cut to fit
// the buffer.
unsigned Compile(unsigned kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

unsigned Program(const char* vertex, const char* fragment) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program keeps what it needs; OpenGL frees the shaders themselves once the program
    // they are attached to is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("a shader program does not link");
    return program;
}

// Gives -1 for a name the linked program does not use, and OpenGL ignores values set at -1.
int Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// The camera's projection as Camera::ScreenPointOf computes it for a target of the given
// shape: x right, y up and z forward in the camera's space, depth from the near to the far plane.
glm::mat4 ViewProjection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    // Built from position and rotation only, so a scale on the camera's node does not distort the
    // picture.
    const glm::mat4 view = glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
    const float n = camera.nearClipPlane, f = camera.farClipPlane;
    // glm indexes by column, then row: p[3][2] is the offset added to z.
    glm::mat4 p(0.0f);
    if (camera.orthographic) {
        // Half the visible height: a size of 5 at aspect 2 shows y from -5 to 5 and x from -10 to
        // 10.
        const float h = camera.orthographicSize;
        p[0][0] = 1.0f / (h * aspect);
        p[1][1] = 1.0f / h;
        // Depth goes from -1 at the near plane to 1 at the far one. With n = 1 and f = 11 the
        // scale is 0.2 and the offset -1.2, so z = 1 gives -1 and z = 11 gives 1.
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        // Half the visible height at distance 1; a field of view of 90 degrees gives 1.
        const float h = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        p[0][0] = 1.0f / (h * aspect);
        p[1][1] = 1.0f / h;
        p[2][2] = (f + n) / (f - n);
        // w becomes z itself, since forward is positive z here; the usual OpenGL matrix has -1.
        // With n = 1 and f = 3, z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
        p[2][3] = 1.0f;
        p[3][2] = -2.0f * f * n / (f - n);
    }
    return p * view;
}

// Takes over the surface it is given and frees it whether or not the conversion works. The caller
// frees the result, which is null when there was nothing to convert or the conversion failed.
// ABGR8888 names a packed value: on a little-endian machine its bytes lie in memory as R, G, B, A,
// the order Upload expects.
SDL_Surface* AsRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// RGBA rows from the top, `rowPixels` apart, into the texture `id` (a new one when 0).
unsigned Upload(const void* rgba, int width, int height, int rowPixels, unsigned id = 0) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in pixels, not bytes. It lets rows with padding at their end go up without a copy,
    // and is set back to 0 below because it is global state that would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // There are no mipmaps, and OpenGL's default minifying filter needs them: without this the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so that linear filtering at an edge does not mix in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// SDL gives the pitch in bytes, and an RGBA pixel takes four.
unsigned Upload(SDL_Surface* rgba) { return Upload(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4); }

// A negative width means no limit, so the other rectangle wins whole. Otherwise {0, 0, 10, 10} and
// {5, 5, 10, 10} give {5, 5, 5, 5}. Rectangles that do not meet give a size of 0, not a negative
// one, which would read as no limit and show everything.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    if (a.width < 0) return b;
    if (b.width < 0) return a;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

constexpr PixelRect kNoClip{0, 0, -1, -1};
// Text textures and layouts unused for this many drawn frames are let go.
constexpr std::int64_t kTextKeepFrames = 120;

// Tried in this order; the first that opens is used.
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

}  // namespace

// The largest centred rectangle of the overlay's shape that fits the target. A 1920x1080 overlay
// in a 1280x1024 target has scales 0.667 and 0.948; the smaller gives 1280x720 at y = 152, with
// bars above and below. The overlay's sizes must not be 0; an empty target gives an empty
// rectangle.
PixelRect FitOverlay(int targetWidth, int targetHeight, int overlayWidth, int overlayHeight) {
    if (targetWidth <= 0 || targetHeight <= 0) return {};
    const double scale =
        std::min(static_cast<double>(targetWidth) / overlayWidth, static_cast<double>(targetHeight) / overlayHeight);
    const int w = std::max(1, static_cast<int>(std::lround(overlayWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(overlayHeight * scale)));
    return {(targetWidth - w) / 2, (targetHeight - h) / 2, w, h};
}

// Needs a current OpenGL context. A failure of the font library or of a shader is thrown to the
// caller.
Renderer::Renderer() {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("no font library: ") + TTF_GetError());
    _meshProgram = Program(kMeshVertex, kMeshFragment);
    _uiProgram = Program(kUiVertex, kUiFragment);
    _meshUniforms = {Uniform(_meshProgram, "uViewProjection"), Uniform(_meshProgram, "uLight")};
    // Must exist before the first ShapeMesh call, since the vertex arrays made there record this
    // buffer. drawRun later replaces its contents but keeps its name, so those records stay valid.
    glGenBuffers(1, &_instanceVbo);
    _uiUniforms = {Uniform(_uiProgram, "uOverlay"),   Uniform(_uiProgram, "uTexture"), Uniform(_uiProgram, "uColour"),
                   Uniform(_uiProgram, "uFill"),      Uniform(_uiProgram, "uAmount"),  Uniform(_uiProgram, "uOrigin"),
                   Uniform(_uiProgram, "uClockwise"), Uniform(_uiProgram, "uGrey")};

    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    // Room for four corners of six floats; Quad fills it anew for each quad.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 4, nullptr, GL_DYNAMIC_DRAW);
    // Position, texture point and local point, two floats each, at byte offsets 0, 8 and 16.
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 6,
                              reinterpret_cast<void*>(sizeof(float) * 2 * i));
    }
    // One white pixel: multiplied by a colour it gives that colour, so plain rectangles go through
    // the same shader as pictures.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Renderer::~Renderer() {
    for (auto& [shape, mesh] : _shapes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    // A sprite that could not be read has the id 0, which glDeleteTextures ignores; the same holds
    // for texts below.
    for (auto& [sprite, texture] : _sprites) glDeleteTextures(1, &texture.id);
    for (auto& [sprite, picture] : _pictures) glDeleteTextures(1, &picture.texture.id);
    for (auto& [key, entry] : _text) glDeleteTextures(1, &entry.texture.id);
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_quadVbo);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteProgram(_meshProgram);
    glDeleteProgram(_uiProgram);
}

int Renderer::OverlayWidth() { return Screen::Width(); }
int Renderer::OverlayHeight() { return Screen::Height(); }

// A size of 0 is raised to 1, so the rectangles and buffers worked out from it are not empty.
void Renderer::SetTargetSize(int width, int height) {
    _targetWidth = std::max(1, width);
    _targetHeight = std::max(1, height);
}

// Cleared ahead of Draw, so a frame in which Draw is not reached counts as not drawn.
void Renderer::BeforeFrame(Engine& /*engine*/) { _drewLastFrame = false; }

void Renderer::Draw(Engine& engine) {
    // On a skipped frame nothing is cleared or drawn, and _frameNumber stands still: the age of
    // texts counts drawn frames, not engine frames.
    _drewLastFrame = DisplaySettings::ShouldDrawFrame(engine.Time().frameCount);
    if (_drewLastFrame) DrawFrame(engine);
}

void Renderer::DrawFrame(Engine& engine) {
    ++_frameNumber;
    _stats = {};
    _viewport = OverlayRect();
    // Target pixels per overlay unit: 720 pixels for a height of 1080 give 0.667.
    _scale = static_cast<float>(_viewport.height) / static_cast<float>(OverlayHeight());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _targetWidth, _targetHeight);
    // glClear obeys the scissor, so it has to be off for the black to reach the bars around the
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
    // glClear does not obey the viewport; the scissor is what keeps the sky colour out of the
    // bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
    glClearColor(0.62f, 0.78f, 0.86f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // With no main camera the overlay is drawn straight onto the background.
    if (const Camera* camera = Camera::Main()) DrawWorld(*camera, nullptr, camera->Aspect());
    DrawOverlay(engine);
    glDisable(GL_SCISSOR_TEST);
    // After both passes, when the texts in use have been marked with this frame's number.
    DropStaleText();
}

// A mesh under a screen element (a Canvas) belongs to that screen, which shows it in a picture
// of its own (ObjectSnapshot); the world pass leaves it out.
void Renderer::CollectWorld(Node& object, bool screen, std::vector<MeshPiece>& out) {
    // A hidden object hides everything below it, as the walk stops here.
    if (!object.IsShownInTree()) return;
    if (!screen && object.Get<Canvas>()) return;
    for (const auto& c : object.Components())
        if (auto* holder = dynamic_cast<MeshHolder*>(c.get()); holder && holder->mesh && holder->enabled())
            holder->mesh->Pieces(object.transform().LocalToWorld(), out);
    for (int i = 0; i < object.ChildCount(); ++i) CollectWorld(*object.Child(i), screen, out);
}

void Renderer::DrawWorld(const Camera& camera, Node* only, float aspect) {
    std::vector<MeshPiece> meshes;
    // With an object given, screen is true and a Canvas in its tree does not stop the walk;
    // RenderAlone draws that way. Without one, the whole scene of the camera's engine is walked.
    if (only) {
        CollectWorld(*only, true, meshes);
    } else if (Engine* engine = camera.node().GetEngine()) {
        for (Node* root : engine->RootObjects()) CollectWorld(*root, false, meshes);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a face are drawn, whatever its winding.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Works only while depth writes are on, which is why they are switched on again at the end of
    // this method.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(_meshProgram);
    glUniformMatrix4fv(_meshUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(ViewProjection(camera, aspect)));
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
    glUniform3fv(_meshUniforms.light, 1, glm::value_ptr(light));
    // Opaque meshes first; then the see-through ones (door glass, the cover of a locked room)
    // from the farthest to the nearest, blended over them without hiding each other.
    std::stable_partition(meshes.begin(), meshes.end(), [](const MeshPiece& m) { return m.colour.a >= 1.0f; });
    // The partition puts alphas 1, 0.4, 1 in the order 1, 1, 0.4, and this points at the third. It
    // is the end when nothing is see-through. The sorts below stay on their own side of it, so it
    // remains the border.
    const auto firstClear =
        std::find_if(meshes.begin(), meshes.end(), [](const MeshPiece& m) { return m.colour.a < 1.0f; });
    const glm::vec3 eye = camera.transform().Position();
    // Measured to the piece's origin, the translation column of its matrix.
    auto distance = [&eye](const MeshPiece& m) { return glm::distance(glm::vec3(m.model[3]), eye); };
    // Opaque ones by shape, one draw call each, near to far within a shape so that the depth
    // test spares the rasteriser the hidden parts.
    std::sort(meshes.begin(), firstClear, [&](const MeshPiece& a, const MeshPiece& b) {
        // Compares the names, not the pointers, because equal names may be held in different
        // strings. Equal shapes must end up side by side for the runs below.
        if (*a.shape != *b.shape) return *a.shape < *b.shape;
        return distance(a) < distance(b);
    });
    std::sort(firstClear, meshes.end(),
              [&](const MeshPiece& a, const MeshPiece& b) { return distance(a) > distance(b); });

    std::vector<MeshInstance> instances;
    // Draws a range as one instanced call. The range must not be empty and must have a single
    // shape, as the mesh is taken from its first piece.
    auto drawRun = [&](auto from, auto to) {
        instances.clear();
        // The inverse transpose keeps normals at right angles to their faces under uneven scaling:
        // a scale of (2, 1, 1) turns into (0.5, 1, 1) for them. The fragment shader puts their
        // length right.
        for (auto it = from; it != to; ++it)
            instances.push_back({it->model, glm::transpose(glm::inverse(glm::mat3(it->model))), it->colour});
        const GpuMesh& gpu = ShapeMesh(*from->shape);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // Gives the buffer new storage for each run, so the driver need not wait for an earlier
        // draw still reading the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                     instances.data(), GL_STREAM_DRAW);
        glBindVertexArray(gpu.vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, gpu.vertices, static_cast<GLsizei>(instances.size()));
        _stats.meshes += static_cast<int>(instances.size());
    };
    // Finds where each run of equal shapes ends: ball, box, box makes two calls, with one and two
    // instances.
    for (auto it = meshes.begin(); it != firstClear;) {
        auto end = std::find_if(it, firstClear, [&](const MeshPiece& m) { return *m.shape != *it->shape; });
        drawRun(it, end);
        it = end;
    }
    if (firstClear != meshes.end()) {
        glEnable(GL_BLEND);
        // Colour is blended by alpha, while alpha itself adds up with a factor of 1. Half-clear
        // glass over an empty target leaves alpha 0.5; the colour's factors would leave 0.25. This
        // matters to RenderAlone, whose target starts transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through pieces are still hidden by opaque ones in front, but write no depth that
        // could hide the next piece.
        glDepthMask(GL_FALSE);
        // One call per piece, because grouping by shape would break the order from far to near.
        for (auto it = firstClear; it != meshes.end(); ++it) drawRun(it, std::next(it));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Builds the vertex buffer for a shape on its first use and returns the kept one afterwards.
const Renderer::GpuMesh& Renderer::ShapeMesh(const std::string& shape) {
    auto it = _shapes.find(shape);
    if (it != _shapes.end()) return it->second;
    const std::vector<float> data = Shapes::Build(shape);
    GpuMesh mesh;
    // A vertex is a position and a normal, six floats: 216 floats make 36 vertices.
    mesh.vertices = static_cast<int>(data.size() / 6);
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    // The vertex array records, for each attribute, the buffer bound when its pointer is set.
    // Attributes 0 and 1 therefore read mesh.vbo and the later ones the instance buffer, and
    // drawRun only has to bind this array.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 6, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 6, reinterpret_cast<void*>(sizeof(float) * 3));
    // Per instance: four columns of the placement, three of the normals' matrix, the colour.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    auto perInstance = [](unsigned location, int size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offset));
        // Moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // An attribute holds at most four floats, so a matrix takes one location per column: 2 to 5
    // here at byte offsets 0, 16, 32 and 48, then 6 to 8 for the normals' matrix, matching
    // kMeshVertex.
    for (unsigned c = 0; c < 4; ++c) perInstance(2 + c, 4, offsetof(MeshInstance, model) + sizeof(glm::vec4) * c);
    for (unsigned c = 0; c < 3; ++c)
        perInstance(6 + c, 3, offsetof(MeshInstance, normalMatrix) + sizeof(glm::vec3) * c);
    perInstance(9, 4, offsetof(MeshInstance, colour));
    return _shapes.emplace(shape, mesh).first->second;
}

// Walks the tree depth first and lists what is to be drawn, parents before children. Clip and
// greyed are passed by value, so a change reaches the objects below and not the siblings.
void Renderer::CollectUi(Node& object, PixelRect clip, bool greyed, std::vector<UiItem>& out, int& order) {
    if (!object.IsShownInTree()) return;
    // Kept apart from clip: a scroll view limits its children, not the elements on its own object.
    PixelRect childClip = clip;
    // Once an object shows as disabled, everything below it is greyed too.
    greyed = greyed || Button::ShowsDisabled(object);
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (!component->enabled()) continue;
        // NOLINTNEXTLINE(bugprone-branch-clone): a particle burst is drawn like an image, but only while it plays
        if (dynamic_cast<Image*>(component) || dynamic_cast<Label*>(component)) {
            out.push_back({Canvas::DrawOrderOf(object), order++, component, clip, greyed});
        } else if (auto* burst = dynamic_cast<ParticleBurst*>(component); burst && burst->IsPlaying()) {
            out.push_back({Canvas::DrawOrderOf(object), order++, component, clip, greyed});
        } else if (auto* scroll = dynamic_cast<ScrollView*>(component)) {
            if (UIRect* viewport = scroll->Viewport()) {
                const Rect r = viewport->ScreenRect();
                // Rounded outwards to whole units: from 10.4 to 20.2 gives x = 10 and width
                // ceil(10.2) = 11, which ends at 21.
                const PixelRect area{static_cast<int>(std::floor(r.min.x)), static_cast<int>(std::floor(r.min.y)),
                                     static_cast<int>(std::ceil(r.max.x - std::floor(r.min.x))),
                                     static_cast<int>(std::ceil(r.max.y - std::floor(r.min.y)))};
                // Intersected with what is already there, so a scroll view inside another cannot
                // show past the outer one.
                childClip = Intersect(childClip, area);
            }
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i) CollectUi(*object.Child(i), childClip, greyed, out, order);
}

void Renderer::DrawOverlay(Engine& engine) {
    std::vector<UiItem> items;
    int order = 0;
    for (Node* root : engine.RootObjects()) CollectUi(*root, kNoClip, false, items, order);
    // Stable, so elements of the same layer keep their tree order and a child is painted over its
    // parent. The depth test is off in this pass; what comes later covers what came before.
    std::stable_sort(items.begin(), items.end(), [](const UiItem& a, const UiItem& b) { return a.layer < b.layer; });

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_uiProgram);
    glUniform2f(_uiUniforms.overlay, static_cast<float>(OverlayWidth()), static_cast<float>(OverlayHeight()));
    glUniform1i(_uiUniforms.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Bound once for the whole pass. Quad writes to this buffer and draws from this array without
    // binding them itself.
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    bool greyed = false;
    // A uniform keeps its value from the last frame, so it is set to agree with the flag above;
    // after that it is sent only when an item differs from the one before.
    glUniform1f(_uiUniforms.grey, 0.0f);
    for (const UiItem& item : items) {
        SetClip(item.clip);
        if (item.greyed != greyed) glUniform1f(_uiUniforms.grey, (greyed = item.greyed) ? 1.0f : 0.0f);
        if (auto* image = dynamic_cast<Image*>(item.element)) DrawImage(*image);
        else if (auto* label = dynamic_cast<Label*>(item.element)) DrawLabel(*label);
        else if (auto* burst = dynamic_cast<ParticleBurst*>(item.element)) DrawParticles(*burst);
    }
    SetClip(kNoClip);
}

// Turns a clip in overlay units into a scissor in target pixels. A negative width opens the whole
// viewport, still keeping the bars out.
void Renderer::SetClip(const PixelRect& clip) {
    if (clip.width < 0) {
        glScissor(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
        return;
    }
    // Rounded outwards, so partly covered pixels stay visible. At scale 0.5 with the viewport at x
    // = 10, a clip from 101 to 151 becomes 60 to 86.
    const int x0 = _viewport.x + static_cast<int>(std::floor(clip.x * _scale));
    const int y0 = _viewport.y + static_cast<int>(std::floor(clip.y * _scale));
    const int x1 = _viewport.x + static_cast<int>(std::ceil((clip.x + clip.width) * _scale));
    const int y1 = _viewport.y + static_cast<int>(std::ceil((clip.y + clip.height) * _scale));
    // Keeps scrolled content out of the bars and the size at 0 or more; glScissor refuses negative
    // sizes.
    const PixelRect inside = Intersect(_viewport, {x0, y0, x1 - x0, y1 - y0});
    glScissor(inside.x, inside.y, inside.width, inside.height);
}

// Draws one rectangle in overlay units. It counts on DrawOverlay having bound the UI program, the
// vertex array and its buffer.
void Renderer::Quad(glm::vec2 min, glm::vec2 max, glm::vec4 colour, unsigned texture, const Image* fill,
                    glm::vec2 uvTop, glm::vec2 uvBottom) {
    // Nothing is drawn for an invisible, empty or reversed rectangle, so callers need not check.
    if (colour.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    // uvTop is the texture point at the top-left corner, uvBottom at the bottom-right one.
    const float v[] = {
        min.x, min.y, uvTop.x,    uvBottom.y, 0, 0,  //
        max.x, min.y, uvBottom.x, uvBottom.y, 1, 0,  //
        min.x, max.y, uvTop.x,    uvTop.y,    0, 1,  //
        max.x, max.y, uvBottom.x, uvTop.y,    1, 1,
    };
    // The corners go bottom left, bottom right, top left, top right, as a triangle strip wants.
    // Textures are uploaded from their top row, so v = 0 is the top and the lower corners take
    // uvBottom.y. Reusing one buffer works because OpenGL carries out writes and draws in order.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : _white);
    glUniform4fv(_uiUniforms.colour, 1, glm::value_ptr(colour));
    int method = 0;
    if (fill) method = fill->fillMethod == FillMethod::Horizontal ? 1 : fill->fillMethod == FillMethod::Radial ? 2 : 0;
    glUniform1i(_uiUniforms.fill, method);
    // For method 0 the shader does not read the other fill values, so whatever the last image left
    // there does no harm.
    if (method) {
        glUniform1f(_uiUniforms.amount, fill->FillAmount());
        glUniform1i(_uiUniforms.origin, fill->fillOrigin);
        glUniform1i(_uiUniforms.clockwise, fill->fillClockwise ? 1 : 0);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++_stats.quads;
}

void Renderer::DrawSpriteQuad(const Sprite* sprite, glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
    const Texture* texture = SpriteTexture(sprite);
    if (sprite) colour *= sprite->colour;
    // With no sprite, or one whose file could not be read, Quad falls back to the white texture
    // and a plain rectangle appears.
    Quad(min, max, colour, texture ? texture->id : 0);
}

void Renderer::DrawImage(Image& image) {
    UIRect* rect = image.Rect();
    if (!rect) return;
    const Rect r = rect->ScreenRect();
    // The alpha comes from DrawnAlpha, not from the image's own colour. The sprite's colour is
    // then multiplied in, its alpha as well.
    glm::vec4 colour(glm::vec3(image.colour), image.DrawnAlpha());
    const Texture* texture = SpriteTexture(image.sprite);
    if (image.sprite) colour *= image.sprite->colour;
    Quad(r.min, r.max, colour, texture ? texture->id : 0, &image);
}

// The font size in target pixels, not overlay units: 24 at a scale of 0.667 is rendered at 16, so
// text is not stretched afterwards. It does not go below 4.
int Renderer::PixelSize(const Label& label, float scale) {
    return std::max(4, static_cast<int>(std::lround(label.fontSize * scale)));
}

// Measures with the font as it will be rendered and divides by the scale, since the box is in
// overlay units: 48 pixels at scale 0.5 count as 96. Lines thus break where the drawn text really
// ends. Without a font there are no pieces.
std::vector<TextPiece> Renderer::LayOut(const Label& label, glm::vec2 box, float scale) {
    TTF_Font* font = Font(PixelSize(label, scale));
    if (!font) return {};
    const float lineHeight = static_cast<float>(TTF_FontHeight(font)) / scale;
    auto measure = [&](const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return static_cast<float>(w) / scale;
    };
    return TextLayout::Lay(label.Runs(), box, label.alignment, lineHeight, measure);
}

std::vector<TextPiece> Renderer::LayOutLabel(const Label& label) {
    UIRect* rect = label.Rect();
    if (!rect || label.Text().empty()) return {};
    // Worked out anew instead of taken from _scale, which holds the value of the last drawn frame.
    const float scale = static_cast<float>(OverlayRect().height) / static_cast<float>(OverlayHeight());
    return LayOut(label, rect->LocalRect().Size(), scale);
}

void Renderer::DrawLabel(Label& label) {
    UIRect* rect = label.Rect();
    if (!rect || label.Text().empty()) return;
    const int pixelSize = PixelSize(label, _scale);
    if (!Font(pixelSize)) return;
    // Laid out in the element's own space, then placed through its transform, so a label that
    // a tween scales grows with its rectangle without its text being rendered again.
    rect->ScreenRect();  // brings the transform in line with the rectangle
    const Rect local = rect->LocalRect();
    const Transform& t = rect->transform();
    const std::vector<TextPiece> pieces = LayOut(label, local.Size(), _scale);
    const glm::vec4 base(glm::vec3(label.colour), label.DrawnAlpha());
    // Pieces are placed from the top left with y down, while the element's space has y up.
    const glm::vec2 topLeft(local.min.x, local.max.y);
    // Takes two corners through the transform and sorts them again, because a negative scale swaps
    // them and Quad drops reversed rectangles.
    auto place = [&](glm::vec2 min, glm::vec2 max) {
        const glm::vec2 a(t.TransformPoint({min, 0.0f})), b(t.TransformPoint({max, 0.0f}));
        return std::pair{glm::min(a, b), glm::max(a, b)};
    };
    for (const TextPiece& p : pieces) {
        // With the top at 50, a piece at y = 10 and 20 high has its lower edge at 50 - 10 - 20 =
        // 20.
        const glm::vec2 min(topLeft.x + p.position.x, topLeft.y - p.position.y - p.size.y);
        if (p.isSprite) {
            const std::vector<Sprite*>& sprites = label.SpritesToDraw();
            // A text may name a sprite the label does not have; that piece is left out and the
            // rest is still drawn.
            if (p.sprite < 0 || p.sprite >= static_cast<int>(sprites.size()) || !sprites[p.sprite]) continue;
            // A margin of 8% of the height on each side: a piece 25 high holds a picture 21 high.
            const float inset = p.size.y * 0.08f;
            const auto [a, b] = place(min + inset, min + p.size - inset);
            // The picture fades with the label but does not take on its text colour.
            DrawSpriteQuad(sprites[p.sprite], a, b, glm::vec4(1, 1, 1, base.a));
            continue;
        }
        const Texture* texture = TextTexture(p.text, pixelSize);
        if (!texture) continue;
        // The texture's own size in overlay units, so an unscaled label shows one texel per target
        // pixel.
        const glm::vec2 size = glm::vec2(texture->width, texture->height) / _scale;
        // Lines up the top edges: the texture hangs from the top of the piece, even when its
        // height differs.
        const glm::vec2 textMin(min.x, min.y + p.size.y - size.y);
        const auto [a, b] = place(textMin, textMin + size);
        // Texts are rendered white, so one texture serves every colour the text is shown in.
        Quad(a, b, base * p.colour, texture->id);
    }
}

void Renderer::DrawParticles(ParticleBurst& burst) {
    const glm::vec2 origin(burst.transform().Position());
    // A sprite's longer side, but no more than 40; particles without a sprite are 24 across.
    const float size = burst.sprite ? std::min(40.0f, std::max(burst.sprite->size.x, burst.sprite->size.y)) : 24.0f;
    // Multiplied into the fade of each particle: in a group at 0.5, one a quarter through its life
    // is drawn at 0.5 * 0.75 = 0.375. A lifetime of 0 or less means no fading, which also avoids
    // dividing by it.
    const float alpha = ElementGroup::AlphaOf(burst.node());
    for (const ParticleBurst::Particle& p : burst.Particles()) {
        // Each particle fades out over its life.
        const float life =
            alpha * (burst.lifetime > 0.0f ? std::clamp(1.0f - p.age / burst.lifetime, 0.0f, 1.0f) : 1.0f);
        const glm::vec2 centre = origin + p.position;
        const glm::vec4 colour = burst.sprite ? glm::vec4(1, 1, 1, life) : glm::vec4(1.0f, 0.9f, 0.3f, life);
        DrawSpriteQuad(burst.sprite, centre - size * 0.5f, centre + size * 0.5f, colour);
    }
}

const Renderer::Texture* Renderer::SpriteTexture(const Sprite* sprite) {
    // A picture held in memory comes before the file.
    if (sprite && sprite->picture) return PictureTexture(*sprite);
    if (!sprite || sprite->file.empty()) return nullptr;
    auto it = _sprites.find(sprite->file);
    // An id of 0 marks a file that could not be read. It gives null without reading the file or
    // logging again.
    if (it != _sprites.end()) return it->second.id ? &it->second : nullptr;
    Texture texture;
    std::filesystem::path path = sprite->file;
    if (ContentLibrary* content = ContentLibrary::Current(); content && path.is_relative())
        path = content->Root() / path;
    // Read by the game itself: the picture library would wait for ever on a FIFO.
    const RegularFile::Contents file =
        RegularFile::Read(path, ContentLibrary::kMaxMediaBytes, RegularFile::Links::Follow);
    // The bytes are only borrowed by SDL, so file has to live until the picture is decoded. The
    // last argument makes the loader close the stream itself.
    SDL_Surface* rgba =
        file.Ok() ? AsRgba(IMG_Load_RW(SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size())), 1))
                  : nullptr;
    if (rgba) {
        texture = {Upload(rgba), rgba->w, rgba->h};
        SDL_FreeSurface(rgba);
    } else {
        // Drawn as a plain rectangle of its colour from now on.
        Log::Warning("Sprite " + sprite->name + ": cannot read " + path.string() +
                     (file.reason.empty() ? "" : " (" + file.reason + ")"));
    }
    // Kept under the file's name as the sprite gives it, so sprites with the same file share one
    // texture.
    auto& stored = _sprites[sprite->file] = texture;
    return stored.id ? &stored : nullptr;
}

// Uploaded again only when the sprite brings a new picture.
const Renderer::Texture* Renderer::PictureTexture(const Sprite& sprite) {
    Picture& held = _pictures[&sprite];
    if (held.pixels != sprite.picture) {
        const Pixels& p = *sprite.picture;
        // Passing the old id back replaces the contents of that texture instead of leaving it
        // behind; the first time it is 0 and a texture is made.
        held.texture = {Upload(p.rgba.data(), p.width, p.height, p.width, held.texture.id), p.width, p.height};
        held.pixels = sprite.picture;
    }
    return &held.texture;
}

_TTF_Font* Renderer::Font(int pixelSize) {
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    for (const char* file : kFontFiles)
        if ((font = TTF_OpenFont(file, pixelSize))) break;
    // Tested before the result is stored: without any font the first size logs one line, and later
    // sizes find the map no longer empty. A null is kept too, so that size is not tried again.
    if (!font && _fonts.empty()) Log::Error("No DejaVu font found: labels are not drawn");
    _fonts[pixelSize] = font;
    return font;
}

// Gives the texture of a text at a size, rendering it if it is not held. DrawLabel checks the font
// first, so Font gives a usable one here.
const Renderer::Texture* Renderer::TextTexture(const std::string& text, int pixelSize) {
    std::string key = std::to_string(pixelSize);
    // Separates the size from the text: without it, size 1 with "2a" and size 12 with "a" would
    // share the key "12a".
    key += '\x1f';
    key += text;
    auto it = _text.find(key);
    if (it == _text.end()) {
        TextEntry entry;
        if (SDL_Surface* rgba =
                AsRgba(TTF_RenderUTF8_Blended(Font(pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255}))) {
            entry.texture = {Upload(rgba), rgba->w, rgba->h};
            SDL_FreeSurface(rgba);
        }
        // Counts attempts, failed ones included. A failure is stored with id 0 and so is not
        // repeated while the text stays in use.
        ++_stats.textRenders;
        it = _text.emplace(std::move(key), entry).first;
    }
    // Set on every use, which is what keeps a text on screen from being dropped by DropStaleText.
    it->second.lastUsed = _frameNumber;
    return it->second.texture.id ? &it->second.texture : nullptr;
}

void Renderer::DropStaleText() {
    for (auto it = _text.begin(); it != _text.end();) {
        // A text last used in frame 10 is still held in frame 130 and goes in frame 131, when 121
        // > 120.
        if (_frameNumber - it->second.lastUsed > kTextKeepFrames) {
            glDeleteTextures(1, &it->second.texture.id);
            it = _text.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the window's framebuffer as it stands, bars included. With a double-buffered window it
// has to run after the drawing and before the swap, which leaves the back buffer undefined.
Pixels Renderer::ReadFramebuffer() const {
    Pixels out;
    out.width = _targetWidth;
    out.height = _targetHeight;
    out.rgba.resize(static_cast<std::size_t>(_targetWidth) * _targetHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(out.rgba.size());
    glReadPixels(0, 0, _targetWidth, _targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(_targetWidth) * 4;
    // OpenGL gives the bottom row first, while Pixels starts at the top: with three rows, output
    // row 0 comes from raw row 2.
    for (int y = 0; y < _targetHeight; ++y)
        std::copy_n(raw.data() + (_targetHeight - 1 - y) * row, row, out.rgba.data() + y * row);
    return out;
}

// Draws one object with the given camera into a picture with a transparent background. Its target
// is made and deleted on each call. The viewport and the scissor are left changed, and DrawFrame
// sets both again.
Pixels Renderer::RenderAlone(const Camera& camera, Node& object, int width, int height) {
    unsigned fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    Pixels out;
    // Without a complete target the error is logged and an empty picture returned; the clean-up
    // below runs either way.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        // A scissor left from elsewhere would cut both the clear and the drawing.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Uses the picture's own shape instead of the camera's aspect, so the object is not
        // stretched.
        DrawWorld(camera, &object, static_cast<float>(width) / static_cast<float>(height));
        out.width = width;
        out.height = height;
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        out.rgba.resize(raw.size());
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(raw.data() + (height - 1 - y) * row, row, out.rgba.data() + y * row);
    } else {
        Log::Error("The off-screen render target could not be made");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

}  // namespace platform
