#pragma once
#include <memory>
#include <string>

#include "EngineTest.h"
#include "WindowTest.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/desktop/Window.h"

namespace pellmora::test {

// A headless engine drawn by a real window's renderer, a quarter of the overlay's size
// (270 x 480), inside the test's virtual display. Layers are full-screen roots with a canvas;
// a rectangle at local (x, y) of a layer sits at overlay (540 + x, 960 + y).
class RendererTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        window = std::make_unique<platform::Window>(platform::Window::Options{270, 480, true});
    }
    static void TearDownTestSuite() { window.reset(); }

    platform::Renderer& renderer() { return window->GetRenderer(); }

    platform::Pixels Draw() {
        renderer().DrawFrame(*engine);
        return renderer().ReadFramebuffer();
    }

    platform::Node* Layer(int drawOrder) {
        platform::Node* o = engine->CreateObject("Layer" + std::to_string(drawOrder));
        o->Add<platform::Canvas>()->drawOrder = drawOrder;
        auto* rect = o->Add<platform::UIRect>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeOffset = {0.0f, 0.0f};
        o->transform().SetPosition({540.0f, 960.0f, 0.0f});
        return o;
    }
    platform::Node* Rect(platform::Node* parent, glm::vec2 at, glm::vec2 size, const std::string& name = "Rect") {
        platform::Node* o = engine->CreateObject(name, parent);
        auto* rect = o->Add<platform::UIRect>();
        rect->sizeOffset = size;
        rect->SetAnchoredPosition(at);
        return o;
    }
    platform::Image* Box(platform::Node* parent, glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
        auto* image = Rect(parent, at, size, "Box")->Add<platform::Image>();
        image->colour = colour;
        return image;
    }

    // The colour drawn at an overlay point, 0..255.
    static glm::vec3 At(const platform::Pixels& p, glm::vec2 overlay) {
        return MeanColour(p, OverlayToPicture(overlay, p.width, p.height), 0);
    }

    static inline std::unique_ptr<platform::Window> window;
};

inline bool Near(glm::vec3 colour, glm::vec3 expected, float tolerance = 12.0f) {
    return glm::all(glm::lessThanEqual(glm::abs(colour - expected), glm::vec3(tolerance)));
}

constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

}  // namespace pellmora::test
