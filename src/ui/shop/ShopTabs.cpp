#include "ui/shop/ShopTabs.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/GameObject.h"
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
    UpdateVisual();
    onTabChange.Invoke(_activeTab);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (tabs[i].btn) tabs[i].btn->onClick.Add([this, i] { SetTabActive(i); }, this);
}

void ShopTabs::SetTabActive(int index) {
    if (index == _activeTab) return;
    _activeTab = index;
    UpdateVisual();
    onTabChange.Invoke(index);
}

void ShopTabs::UpdateVisual() {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const bool active = i == _activeTab;
        const TabModel& tab = tabs[i];
        if (tab.img) {
            auto* rect = tab.img->gameObject().GetComponent<platform::UIRect>();
            platform::Tweens::Kill(tab.img.Get(), true);
            if (rect) platform::Tweens::Kill(rect, true);
            platform::UiTweens::Colour(tab.img.Get(), active ? activeColor : inactiveColor, 0.25f)
                .SetEase(platform::Ease::OutSine);
            if (rect)
                platform::UiTweens::SizeDelta(rect, active ? activeSize : inactiveSize, 0.25f)
                    .SetEase(platform::Ease::OutSine);
        }
        if (tab.icon)
            platform::UiTweens::Colour(tab.icon.Get(), active ? activeIconColor : inactiveIconColor, 0.25f)
                .SetEase(platform::Ease::OutSine);
    }
}
