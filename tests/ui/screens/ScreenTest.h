#pragma once
#include <memory>
#include <string>

#include "ui/hud/HudTest.h"
#include "core/currency/CurrencyFormat.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace pellmora::test {

// HudTest with small builders for the parts a screen is made of.
class ScreenTest : public HudTest {
protected:
    platform::Node* Child(platform::Node& parent, const std::string& name, glm::vec2 at = {0, 0},
                          glm::vec2 size = {100, 100}) {
        return parent.AddChild(Element(name, at, size));
    }
    platform::Label* AddLabel(platform::Node& parent, const std::string& name) {
        auto* label = Child(parent, name)->Add<platform::Label>();
        label->pointerTarget = false;
        return label;
    }
    platform::Image* AddImage(platform::Node& parent, const std::string& name, glm::vec2 at = {0, 0},
                              glm::vec2 size = {100, 100}) {
        return Child(parent, name, at, size)->Add<platform::Image>();
    }
    platform::Button* AddButton(platform::Node& parent, const std::string& name, glm::vec2 at = {0, 0}) {
        platform::Node* o = Child(parent, name, at);
        o->Add<platform::Image>();
        return o->Add<platform::Button>();
    }

    // A price as the screens paint it: greyed icon when it cannot be paid.
    static std::string Price(CurrencyType currency, double value, bool disabled) {
        return CurrencyFormat::GetShortNotationWithEmoji(currency, value, disabled);
    }
};

}  // namespace pellmora::test
