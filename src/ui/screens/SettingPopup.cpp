#include "ui/screens/SettingPopup.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/ui/View.h"

SettingPopup* SettingPopup::Instance = nullptr;

static const bool kStatics = platform::Statics::Register(&SettingPopup::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<SettingPopup>("SettingPopup");

void SettingPopup::Describe(platform::Fields<SettingPopup>& f) { f.Field("popup", &SettingPopup::popup); }

void SettingPopup::ResetStatics() { Instance = nullptr; }

void SettingPopup::OnCreate() { Instance = this; }

void SettingPopup::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingPopup::Show() {
    if (popup) popup->Show(true);
}
