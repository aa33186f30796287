#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class View;
}

// The settings popup (GamePlay/Settings).
class SettingPopup : public platform::Component {
public:
    // The live popup; the newest one wins.
    static SettingPopup* Instance;

    platform::Ref<platform::View> popup;

    void OnCreate() override;
    void OnDestroy() override;

    void Show();

    static void Describe(platform::Fields<SettingPopup>& f);
    static void ResetStatics();
};
