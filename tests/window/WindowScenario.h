#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "WindowTest.h"
#include "platform/desktop/Window.h"
#include "platform/render/Sprite.h"
#include "ScriptedAdService.h"
#include "ScriptedNotificationService.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "scenario/scenario_world.h"

namespace pellmora::test {

// The whole game on the real content, as in the scenario tests, drawn by a real window's
// renderer (540 x 960) when asked. Adverts never show (so the no-adverts notice can be seen);
// notifications are scripted, the next start coming from `openedFrom`.
class WindowScenario : public ScenarioTest {
protected:
    void SetUp() override {
        window = std::make_unique<platform::Window>(platform::Window::Options{540, 960, true});
        ScenarioTest::SetUp();
    }

    void TearDown() override {
        ScenarioTest::TearDown();
        platform::Label::SetDefaultSprites({});
        window.reset();
    }

    void Prepare() override {
        ScenarioTest::Prepare();
        platform::Label::SetDefaultSprites(library->Asset<platform::SpriteList>("config/label_sprites")->sprites);
        auto ads = std::make_unique<platform::ScriptedAdService>();
        ads->autoShow = platform::ScriptedAdService::ShowOutcome::Failed;
        platform::AdService::Install(*engine, std::move(ads));
        auto notifications = std::make_unique<platform::ScriptedNotificationService>();
        notifications->intent = openedFrom;
        platform::NotificationService::Install(*engine, std::move(notifications));
    }

    platform::Renderer& renderer() { return window->GetRenderer(); }
    platform::Pixels Draw() {
        renderer().DrawFrame(*engine);
        return renderer().ReadFramebuffer();
    }

    static bool Shown(const platform::View* view) { return view && view->IsVisible() && !view->IsShowing(); }
    // Until the view has shown, then a moment for the elements that come in after it.
    bool Opened(platform::View* view) {
        if (!RunUntil([view] { return Shown(view); }, 10.0)) return false;
        Seconds(0.5);
        return true;
    }

    // How many pixels of an element's rectangle in a picture pass `test`.
    template <class Test>
    static int CountIn(const platform::Pixels& p, platform::UIRect& element, Test test) {
        const platform::Rect r = element.ScreenRect();
        const glm::ivec2 a = OverlayToPicture(r.min, p.width, p.height), b = OverlayToPicture(r.max, p.width, p.height);
        int n = 0;
        for (int y = std::max(0, b.y); y <= std::min(p.height - 1, a.y); ++y)
            for (int x = std::max(0, a.x); x <= std::min(p.width - 1, b.x); ++x)
                if (test(glm::vec3(glm::vec4(p.At(x, y))))) ++n;
        return n;
    }

    std::unique_ptr<platform::Window> window;
    std::optional<int> openedFrom;
};

}  // namespace pellmora::test
