#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class View;
}  // namespace platform

// The no-adverts view (Common/NoAds) that the advert gateway opens when an advert cannot be
// shown; its buttons only close it.
class NoAdsScreen : public platform::Component {
public:
    platform::Ref<platform::View> view;
    std::vector<platform::Ref<platform::Button>> closeButtons;

    void OnFirstFrame() override;
    void Hide();

    static void Describe(platform::Fields<NoAdsScreen>& f);
};
