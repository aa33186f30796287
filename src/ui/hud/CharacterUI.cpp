/*
 * Spawns floating elements along one path: Spawn clones a template, adopts the tree under this
 * node, records it and returns the wanted component, which the calling method then initialises.
 * The dial and the earned amount come back through the static instance when they are done, and
 * RemoveItem drops their record and destroys their node. OnReset destroys whatever recorded
 * elements are still alive.
 */
#include "ui/hud/CharacterUI.h"

#include <algorithm>

#include "core/config/GeneratorModel.h"
#include "gameplay/characters/Customer.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "ui/hud/CharacterChatBubbleUIElement.h"
#include "ui/hud/CircleTimerUIElement.h"
#include "ui/hud/EarnCurrencyUIElement.h"
#include "ui/hud/GeneratorUpgradeUI.h"

CharacterUI* CharacterUI::instance = nullptr;

static const bool kStatics = platform::Statics::Register(&CharacterUI::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<CharacterUI>("CharacterUI");

void CharacterUI::Describe(platform::Fields<CharacterUI>& f) {
    f.Field("circleTimerUiElement", &CharacterUI::circleTimerUiElement);
    f.Field("characterChatBubbleUiElement", &CharacterUI::characterChatBubbleUiElement);
    f.Field("earnCurrencyUiElement", &CharacterUI::earnCurrencyUiElement);
    f.Field("generatorUpgradeUiElement", &CharacterUI::generatorUpgradeUiElement);
}

void CharacterUI::ResetStatics() { instance = nullptr; }

void CharacterUI::OnCreate() {
    if (instance) {
        // A second copy destroys its own node and never becomes the instance, so elements recorded
        // by the first stay reachable.
        engine().Destroy(&node());
        return;
    }
    instance = this;
}

void CharacterUI::OnDestroy() {
    // The test matters for the duplicate refused in OnCreate, whose end must not clear the
    // surviving instance.
    if (instance == this) instance = nullptr;
}

template <class T>
T* CharacterUI::Spawn(const platform::TemplateRef& element) {
    std::unique_ptr<platform::Node> tree = element.Clone();
    if (!tree) {
        platform::Log::Error("CharacterUI: no template for " + platform::ContentRegistry::NameOf(typeid(T)));
        return nullptr;
    }
    platform::Node* item = engine().Adopt(std::move(tree), &node());
    // Recorded before the component is looked up, so a template without it still leaves a node
    // that OnReset can destroy.
    _spawnedItems.emplace_back(item);
    T* component = item->Get<T>();
    if (!component)
        platform::Log::Error("CharacterUI: template " + element.Id() + " has no " +
                             platform::ContentRegistry::NameOf(typeid(T)));
    return component;
}

CircleTimerUIElement* CharacterUI::ShowCircleTimer(platform::Transform* target, float duration) {
    auto* timer = Spawn<CircleTimerUIElement>(circleTimerUiElement);
    if (timer) timer->Init(target, duration);
    return timer;
}

CharacterChatBubbleUIElement* CharacterUI::ShowCharacterChatBubble(Customer* target, platform::Sprite* icon) {
    auto* bubble = Spawn<CharacterChatBubbleUIElement>(characterChatBubbleUiElement);
    // A missing customer, skin or head anchor gives a null anchor; the bubble is still made and
    // returned.
    platform::Transform* anchor = target && target->characterSkin ? target->characterSkin->headUIAnchor.Get() : nullptr;
    if (bubble) bubble->Init(anchor, icon);
    return bubble;
}

void CharacterUI::ShowCoinEarnUIElement(platform::Transform* target, const std::string& text) {
    if (auto* label = Spawn<EarnCurrencyUIElement>(earnCurrencyUiElement)) label->Init(target, text);
}

void CharacterUI::InitGeneratorUi(GeneratorModel* model, platform::Transform* anchor) {
    if (auto* badge = Spawn<GeneratorUpgradeUI>(generatorUpgradeUiElement)) badge->Init(model, anchor);
}

void CharacterUI::RemoveItem(platform::Node* item) {
    // A null item matches the first entry whose element is already gone; that entry is erased and
    // nothing is destroyed.
    auto it = std::find_if(_spawnedItems.begin(), _spawnedItems.end(),
                           [item](const platform::Ref<platform::Node>& r) { return r.Get() == item; });
    if (it != _spawnedItems.end()) _spawnedItems.erase(it);
    if (item) engine().Destroy(item);
}

// Entries of elements that are already gone stay on the record; they read as empty.
void CharacterUI::OnReset() {
    for (auto& item : _spawnedItems)
        if (item) engine().Destroy(item.Get());
}
