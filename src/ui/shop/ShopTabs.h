#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

// One tab of the wardrobe's strip.
struct TabModel {
    platform::Ref<platform::Button> btn;
    platform::Ref<platform::Image> img;
    platform::Ref<platform::Image> icon;

    static void Describe(platform::Fields<TabModel>& f);
};

// The wardrobe's tab strip; tab i lists item type i.
class ShopTabs : public platform::Component {
public:
    std::vector<TabModel> tabs;
    glm::vec4 activeColor{1.0f};
    glm::vec4 inactiveColor{1.0f};
    glm::vec4 activeIconColor{1.0f};
    glm::vec4 inactiveIconColor{1.0f};
    glm::vec2 inactiveSize{100.0f};
    glm::vec2 activeSize{100.0f};
    platform::Event<int> onTabChange;

    int ActiveTab() const { return _activeTab; }

    void OnFirstFrame() override;
    void SetTabActive(int index);
    // Animated, except on the strip's first frame: the first showing has the real look at once.
    void UpdateVisual(bool animated = true);

    static void Describe(platform::Fields<ShopTabs>& f);

private:
    int _activeTab = 0;
};
