#pragma once
#include <memory>
#include <string>

#include "core/clock/TimeManager.h"
#include "gameplay/flow/GameManager.h"
#include "platform/core/Node.h"
#include "platform/services/notifications/NotificationService.h"
#include "ScriptedNotificationService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/hud/HudTest.h"
#include "ui/hud/ViewId.h"

namespace pellmora::test {

// A world for one popup: the game clock at the device's time, a game manager that is never
// started (its popup queue and open-view list are static), a hidden splash so that the popup
// queue runs, and the scripted notification service.
class PopupTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine->CreateObject("TimeManager")->Add<TimeManager>();
        platform::Node* managerObject = engine->CreateObject("GameManager");
        managerObject->SetShown(false);
        GameManager::instance = managerObject->Add<GameManager>();
        AddView(platform::ViewCategory::Common, static_cast<int>(ViewId::Common::Splash));
        notifications = static_cast<platform::ScriptedNotificationService*>(&platform::NotificationService::Install(
            *engine, std::make_unique<platform::ScriptedNotificationService>()));
    }

    platform::View* AddView(platform::ViewCategory category, int id) {
        auto o = Element("View" + std::to_string(id), {0, 0}, {1080, 1920});
        auto* view = o->Add<platform::View>();
        view->category = category;
        view->id = id;
        view->startHidden = true;
        platform::Node* placed = engine->Adopt(std::move(o), canvas);
        (void)placed;
        return view;
    }
    platform::View* AddView(ViewId::GamePlay id) {
        return AddView(platform::ViewCategory::GamePlay, static_cast<int>(id));
    }

    static platform::Button* AddButton(platform::Node& parent, const std::string& name) {
        platform::Node* o = parent.AddChild(Element(name));
        o->Add<platform::Image>();
        return o->Add<platform::Button>();
    }
    static platform::Label* AddLabel(platform::Node& parent, const std::string& name) {
        return parent.AddChild(Element(name))->Add<platform::Label>();
    }

    static void Click(platform::Button* button) { button->onClick.Invoke(); }

    // Plays until the view's show or hide animation is over.
    void Settle() { Seconds(1.0); }

    platform::ScriptedNotificationService* notifications = nullptr;
};

}  // namespace pellmora::test
