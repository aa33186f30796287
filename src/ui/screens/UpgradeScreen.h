/*
 * Declares the screen that fills a fixed set of authored cards from the current level's upgrade
 * list.
 */
#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class ScrollView;
class View;
}  // namespace platform
class UpgradeItem;

// The list of the current location's one-time upgrades (GamePlay/Upgrades).
class UpgradeScreen : public platform::Component {
public:
    // Card i stands for upgrade i, so the order matters; empty entries are tolerated.
    std::vector<platform::Ref<UpgradeItem>> upgradeItems;
    platform::Ref<platform::Node> allUnlockedObject;
    platform::Ref<platform::ScrollView> scrollRect;
    platform::Ref<platform::View> view;
    std::vector<platform::Ref<platform::Button>> closeButton;

    void OnFirstFrame() override;

    void Show();
    // Reacts to the view having been hidden; closing goes through OnCloseClick.
    void Hide();
    void OnCloseClick();
    void UpdateItems();

    static void Describe(platform::Fields<UpgradeScreen>& f);
};
