/*
 * Shows one payment: Init places the element at its target, sets the text, plays the burst and
 * books OnFinish for a second later, which has CharacterUI remove it.
 */
#include "ui/hud/EarnCurrencyUIElement.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleBurst.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<EarnCurrencyUIElement>("EarnCurrencyUIElement");

void EarnCurrencyUIElement::Describe(platform::Fields<EarnCurrencyUIElement>& f) {
    f.Field("worldToScreenUIPosition", &EarnCurrencyUIElement::worldToScreenUIPosition);
    f.Field("amountText", &EarnCurrencyUIElement::amountText);
    f.Field("particleBurst", &EarnCurrencyUIElement::particleBurst);
}

// Drawn above the other elements.
void EarnCurrencyUIElement::OnEnable() { node().MoveLast(); }

void EarnCurrencyUIElement::Init(platform::Transform* target, const std::string& text) {
    // The follower may have switched itself off after placing the element once.
    if (worldToScreenUIPosition) {
        worldToScreenUIPosition->SetEnabled(true);
        worldToScreenUIPosition->target = target;
    }
    if (amountText) amountText->SetText(text);
    if (particleBurst) particleBurst->Play();
    if (amountText) {
        // Whatever rise or fade the template plays starts again from the element's centre.
        platform::Tweens::Stop(amountText.Get());
        // The label and its transform are stopped as separate tween targets; a tween left running
        // on either could overwrite the position or alpha set below.
        platform::Tweens::Stop(&amountText->transform());
        amountText->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        amountText->SetAlpha(1.0f);
    }
    Invoke([this] { OnFinish(); }, 1.0f);
}

void EarnCurrencyUIElement::OnFinish() {
    // Going through RemoveItem takes the entry off CharacterUI's record together with the node,
    // instead of leaving an empty one behind.
    if (CharacterUI::instance) CharacterUI::instance->RemoveItem(&node());
}
