/*
 * Tracks which wardrobe tab is active, gives the tabs their active or inactive look and tells
 * listeners to switch lists. Taps go through SetTabActive, which updates the index, then the look,
 * then raises onTabChange. The first frame raises the event once without a tap, so listeners have
 * to subscribe before it, as ShopScreen does in OnCreate.
 */
#include "ui/shop/ShopTabs.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTweens.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ShopTabs>("ShopTabs");

void TabModel::Describe(platform::Fields<TabModel>& f) {
    f.Field("btn", &TabModel::btn);
    f.Field("img", &TabModel::img);
    f.Field("icon", &TabModel::icon);
}

void ShopTabs::Describe(platform::Fields<ShopTabs>& f) {
    f.Field("tabs", &ShopTabs::tabs);
    f.Field("activeColor", &ShopTabs::activeColor);
    f.Field("inactiveColor", &ShopTabs::inactiveColor);
    f.Field("activeIconColor", &ShopTabs::activeIconColor);
    f.Field("inactiveIconColor", &ShopTabs::inactiveIconColor);
    f.Field("inactiveSize", &ShopTabs::inactiveSize);
    f.Field("activeSize", &ShopTabs::activeSize);
}

void ShopTabs::OnFirstFrame() {
    UpdateVisual(false);
    // Raised directly because SetTabActive(0) would return early: tab 0 is already the active one.
    onTabChange.Invoke(_activeTab);
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (tabs[i].btn) tabs[i].btn->onClick.Add([this, i] { SetTabActive(i); }, this);
}

void ShopTabs::SetTabActive(int index) {
    if (index == _activeTab) return;
    // Stored before the event, so a listener that asks ActiveTab() gets the new tab.
    _activeTab = index;
    UpdateVisual();
    onTabChange.Invoke(index);
}

void ShopTabs::UpdateVisual(bool animated) {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const bool active = i == _activeTab;
        const TabModel& tab = tabs[i];
        const glm::vec4 colour = active ? activeColor : inactiveColor,
                        iconColour = active ? activeIconColor : inactiveIconColor;
        const glm::vec2 size = active ? activeSize : inactiveSize;
        // The size belongs to the rect on the image's own node; without one, the tab changes
        // colour but not size.
        auto* rect = tab.img ? tab.img->node().Get<platform::UIRect>() : nullptr;
        // Stopped in both modes, or a tween from an earlier switch would go on writing over the
        // colour set below.
        if (tab.img) platform::Tweens::Stop(tab.img.Get(), true);
        if (rect) platform::Tweens::Stop(rect, true);
        if (!animated) {
            if (tab.img) tab.img->colour = colour;
            if (rect) rect->sizeOffset = size;
            if (tab.icon) tab.icon->colour = iconColour;
            continue;
        }
        if (tab.img) platform::UiTweens::Colour(tab.img.Get(), colour, 0.25f).Easing(platform::Ease::OutSine);
        if (rect) platform::UiTweens::SizeOffset(rect, size, 0.25f).Easing(platform::Ease::OutSine);
        if (tab.icon) platform::UiTweens::Colour(tab.icon.Get(), iconColour, 0.25f).Easing(platform::Ease::OutSine);
    }
}
