/*
 * Declares a short-lived element that is driven by a single Init call and afterwards sees to its
 * own removal.
 */
#pragma once
#include <string>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Label;
class ParticleBurst;
}  // namespace platform
class WorldToScreenUIPosition;

// The amount earned, shown for a second where it was paid.
class EarnCurrencyUIElement : public platform::Component {
public:
    platform::Ref<WorldToScreenUIPosition> worldToScreenUIPosition;
    platform::Ref<platform::Label> amountText;
    platform::Ref<platform::ParticleBurst> particleBurst;

    void OnEnable() override;
    void Init(platform::Transform* target, const std::string& text);
    // Booked by Init to run a second later; it has CharacterUI drop the record and destroy the
    // node.
    void OnFinish();

    static void Describe(platform::Fields<EarnCurrencyUIElement>& f);
};
