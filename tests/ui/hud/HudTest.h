#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "platform/core/Node.h"
#include "platform/net/Network.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/UIRect.h"

namespace pellmora::test {

// A headless world with the screen UI installed, a settings asset of our own and a full-screen
// root rectangle "Canvas" whose pivot is the centre of the 1080 x 1920 screen.
class HudTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game clock never reaches the web here.
        platform::Network::SetOverride(platform::NetworkReachability::Unreachable);
        GameConfig::SetInstance(&config);
        platform::InstallUi(*engine);
        canvas = engine->CreateObject("Canvas");
        auto* rect = canvas->Add<platform::UIRect>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeOffset = {0.0f, 0.0f};
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }

    // A detached element of `size` at local `at`: fill its fields, then Adopt it.
    static std::unique_ptr<platform::Node> Element(const std::string& name, glm::vec2 at = {0, 0},
                                                   glm::vec2 size = {100, 100}) {
        auto o = platform::Node::Create(name);
        auto* rect = o->Add<platform::UIRect>();
        rect->sizeOffset = size;
        o->transform().SetLocalPosition({at.x, at.y, 0.0f});
        return o;
    }

    GameConfig config;
    platform::Node* canvas = nullptr;
};

}  // namespace pellmora::test
