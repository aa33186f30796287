#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "EngineTest.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UIRect.h"

namespace pellmora::test {

// Writes every pointer hook of its object into a shared log, as "<object> <hook>".
struct HookLog : platform::Component {
    std::vector<std::string>* log = nullptr;
    void Write(const char* hook) { log->push_back(node().Name() + " " + hook); }
    void OnPointerDown(const platform::PointerEvent&) override { Write("down"); }
    void OnPointerUp(const platform::PointerEvent&) override { Write("up"); }
    void OnPointerEnter(const platform::PointerEvent&) override { Write("enter"); }
    void OnPointerExit(const platform::PointerEvent&) override { Write("exit"); }
    void OnPointerClick(const platform::PointerEvent&) override { Write("click"); }
};

// A headless world with the UI installed and a full-screen root rectangle, "Canvas", whose
// pivot sits at the centre of the 1080 x 1920 screen: a child at local (x, y) is at screen
// (540 + x, 960 + y).
class UiTest : public EngineTest {
protected:
    static constexpr glm::vec2 kCentre{540.0f, 960.0f};

    void SetUp() override {
        EngineTest::SetUp();
        platform::InstallUi(*engine);
        canvas = engine->CreateObject("Canvas");
        auto* rect = canvas->Add<platform::UIRect>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeOffset = {0.0f, 0.0f};
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }

public:
    // A rectangle of `size` centred at local `at` under `parent` (the canvas when null).
    platform::Node* Rect(const std::string& name, glm::vec2 at, glm::vec2 size, platform::Node* parent = nullptr) {
        platform::Node* o = engine->CreateObject(name, parent ? parent : canvas);
        auto* rect = o->Add<platform::UIRect>();
        rect->sizeOffset = size;
        rect->SetAnchoredPosition(at);
        return o;
    }
    // The same with an Image that takes pointer hits.
    platform::Node* Box(const std::string& name, glm::vec2 at, glm::vec2 size, platform::Node* parent = nullptr) {
        platform::Node* o = Rect(name, at, size, parent);
        o->Add<platform::Image>();
        return o;
    }
    HookLog* Logged(platform::Node* o) {
        auto* hooks = o->Add<HookLog>();
        hooks->log = &log;
        return hooks;
    }
    static glm::vec2 Screen(glm::vec2 local) { return kCentre + local; }

protected:
    platform::Node* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace pellmora::test
