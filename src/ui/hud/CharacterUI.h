#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
struct Sprite;
}
class Customer;
class GeneratorModel;
class CircleTimerUIElement;
class CharacterChatBubbleUIElement;

// Makes the screen elements that float over characters and rooms, and keeps a record of them
// so that a location load can sweep them all away at once.
class CharacterUI : public platform::Component {
public:
    static CharacterUI* instance;

    std::vector<platform::Ref<platform::Node>> _spawnedItems;
    platform::TemplateRef circleTimerUiElement;          // CircleTimerUIElement
    platform::TemplateRef characterChatBubbleUiElement;  // CharacterChatBubbleUIElement
    platform::TemplateRef earnCurrencyUiElement;         // EarnCurrencyUIElement
    platform::TemplateRef generatorUpgradeUiElement;     // GeneratorUpgradeUI

    void OnCreate() override;
    void OnDestroy() override;

    CircleTimerUIElement* ShowCircleTimer(platform::Transform* target, float duration);
    CharacterChatBubbleUIElement* ShowCharacterChatBubble(Customer* target, platform::Sprite* icon);
    void ShowCoinEarnUIElement(platform::Transform* target, const std::string& text);
    void InitGeneratorUi(GeneratorModel* model, platform::Transform* anchor);
    void RemoveItem(platform::Node* item);
    void OnReset();

    static void Describe(platform::Fields<CharacterUI>& f);
    static void ResetStatics();

private:
    // A fresh element from its template, under this object and on the record; null when the
    // template is missing or has no such component.
    template <class T>
    T* Spawn(const platform::TemplateRef& element);
};
