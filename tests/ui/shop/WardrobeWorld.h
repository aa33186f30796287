#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/config/ShopData.h"
#include "gameplay/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/hud/HudTest.h"
#include "ui/shop/ShopItemCard.h"

namespace pellmora::test {

// A small wardrobe: a default item per slot and a few more, in a catalogue reached through a
// game manager that is never started.
class WardrobeWorldTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        platform::GameObject* managerObject = engine->CreateObject("GameManager");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<GameManager>();
        GameManager::instance = manager;
        manager->shopData = &shop;
        shop.rarityColors = {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}, {0.5f, 0, 1, 1}, {1, 0.8f, 0, 1}};
    }

    PlayerShopModel* AddItem(ItemType type, ItemRarity rarity, bool isDefault = false, const std::string& name = "") {
        auto item = std::make_unique<PlayerShopModel>();
        item->id = 9000 + static_cast<int>(items.size());
        item->itemType = type;
        item->itemRarity = rarity;
        item->isDefaultItem = isDefault;
        item->itemName = name.empty() ? "Item" + std::to_string(items.size()) : name;
        item->itemMesh = reinterpret_cast<platform::Mesh*>(item.get());  // only compared, never drawn
        shop.playerShopItems.push_back(item.get());
        items.push_back(std::move(item));
        return items.back().get();
    }

    // A card alone in its slot, with four rarity badges.
    ShopItemCard* AddCard(platform::GameObject& parent, const std::string& slotName) {
        platform::GameObject* slot = parent.AddChild(Element(slotName, {0, 0}, {200, 260}));
        platform::GameObject* cardObject = slot->AddChild(Element("Card", {0, 0}, {200, 260}));
        cardObject->AddComponent<platform::Image>();
        auto* card = cardObject->AddComponent<ShopItemCard>();
        card->btn = cardObject->AddComponent<platform::Button>();
        card->equippedRoot = cardObject->AddChild(Element("Equipped"));
        card->icon = cardObject->AddChild(Element("Icon"))->AddComponent<platform::Image>();
        card->title = cardObject->AddChild(Element("Title"))->AddComponent<platform::Label>();
        card->typeRoot = cardObject->AddChild(Element("Rarity"));
        for (int i = 0; i < 4; ++i) card->typeRoot->AddChild(Element("Badge" + std::to_string(i)));
        return card;
    }

    static int ShownBadge(const platform::GameObject& root) {
        for (int i = 0; i < root.ChildCount(); ++i)
            if (root.Child(i)->ActiveSelf()) return i;
        return -1;
    }

    GameManager* manager = nullptr;
    ShopData shop;
    std::vector<std::unique_ptr<PlayerShopModel>> items;
};

}  // namespace pellmora::test
