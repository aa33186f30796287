#pragma once
#include <memory>
#include <string>

#include "ui/hud/HudTest.h"
#include "core/currency/CurrencyFormat.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace pellmora::test {

// HudTest with small builders for the parts a screen is made of.
class ScreenTest : public HudTest {
protected:
    platform::GameObject* Child(platform::GameObject& parent, const std::string& name, glm::vec2 at = {0, 0},
                                glm::vec2 size = {100, 100}) {
        return parent.AddChild(Element(name, at, size));
    }
    platform::Label* AddLabel(platform::GameObject& parent, const std::string& name) {
        auto* label = Child(parent, name)->AddComponent<platform::Label>();
        label->raycastTarget = false;
        return label;
    }
    platform::Image* AddImage(platform::GameObject& parent, const std::string& name, glm::vec2 at = {0, 0},
                              glm::vec2 size = {100, 100}) {
        return Child(parent, name, at, size)->AddComponent<platform::Image>();
    }
    platform::Button* AddButton(platform::GameObject& parent, const std::string& name, glm::vec2 at = {0, 0}) {
        platform::GameObject* o = Child(parent, name, at);
        o->AddComponent<platform::Image>();
        return o->AddComponent<platform::Button>();
    }

    // A price as the screens paint it: greyed icon when it cannot be paid.
    static std::string Price(CurrencyType currency, double value, bool disabled) {
        return CurrencyFormat::GetShortNotationWithEmoji(currency, value, disabled);
    }
};

}  // namespace pellmora::test
