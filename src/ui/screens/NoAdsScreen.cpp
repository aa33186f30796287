/*
 * Connects each close button that is set to one handler that hides the view, waiting for the first
 * frame because references are resolved after creation.
 */
#include "ui/screens/NoAdsScreen.h"

#include "platform/content/ContentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<NoAdsScreen>("NoAdsScreen");

void NoAdsScreen::Describe(platform::Fields<NoAdsScreen>& f) {
    f.Field("view", &NoAdsScreen::view);
    f.Field("closeButtons", &NoAdsScreen::closeButtons);
}

void NoAdsScreen::OnFirstFrame() {
    for (auto& button : closeButtons)
        if (button) button->onClick.Add([this] { Hide(); }, this);
}

void NoAdsScreen::Hide() {
    if (view) view->Hide(true);
}
