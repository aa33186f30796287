/*
 * Supplies the base fixture for wardrobe tests, with a catalogue built by hand instead of loaded.
 * SetUp makes the catalogue reachable through GameManager::instance, so a derived SetUp has to
 * call it before running code that looks there. Items and cards are then added one at a time, and
 * tests compare the pointers handed back with what the screen holds.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/config/ShopData.h"
#include "gameplay/flow/GameManager.h"
#include "platform/core/Node.h"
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
        platform::Node* managerObject = engine->CreateObject("GameManager");
        // Hidden before the component is added, so the manager does not start; its instance
        // pointer and shop data are therefore set by hand below.
        managerObject->SetShown(false);
        manager = managerObject->Add<GameManager>();
        GameManager::instance = manager;
        manager->shopData = &shop;
        // Indexed by rarity, like the badges: a Rare item uses entry 1 and badge 1.
        shop.rarityColors = {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}, {0.5f, 0, 1, 1}, {1, 0.8f, 0, 1}};
    }

    PlayerShopModel* AddItem(ItemType type, ItemRarity rarity, bool isDefault = false, const std::string& name = "") {
        auto item = std::make_unique<PlayerShopModel>();
        // Taken from the count before the item is stored, so ids run 9000, 9001 and so on without
        // repeats.
        item->id = 9000 + static_cast<int>(items.size());
        item->itemType = type;
        item->itemRarity = rarity;
        item->isDefaultItem = isDefault;
        item->itemName = name.empty() ? "Item" + std::to_string(items.size()) : name;
        // The item's own address gives each item a different mesh pointer, so equal pointers mean
        // the same item.
        item->itemMesh = reinterpret_cast<platform::Mesh*>(item.get());  // only compared, never drawn
        // The raw pointer stays valid after the move below, because moving a unique_ptr hands over
        // ownership without relocating the item.
        shop.playerShopItems.push_back(item.get());
        items.push_back(std::move(item));
        return items.back().get();
    }

    // A card alone in its slot, with four rarity badges.
    ShopItemCard* AddCard(platform::Node& parent, const std::string& slotName) {
        // The slot is a separate parent so that a card can be hidden while its slot stays shown.
        platform::Node* slot = parent.AddChild(Element(slotName, {0, 0}, {200, 260}));
        platform::Node* cardObject = slot->AddChild(Element("Card", {0, 0}, {200, 260}));
        cardObject->Add<platform::Image>();
        auto* card = cardObject->Add<ShopItemCard>();
        card->btn = cardObject->Add<platform::Button>();
        card->equippedRoot = cardObject->AddChild(Element("Equipped"));
        card->icon = cardObject->AddChild(Element("Icon"))->Add<platform::Image>();
        card->title = cardObject->AddChild(Element("Title"))->Add<platform::Label>();
        card->typeRoot = cardObject->AddChild(Element("Rarity"));
        for (int i = 0; i < 4; ++i) card->typeRoot->AddChild(Element("Badge" + std::to_string(i)));
        return card;
    }

    // Gives the index of the first shown child, or -1 when none is shown.
    static int ShownBadge(const platform::Node& root) {
        for (int i = 0; i < root.ChildCount(); ++i)
            if (root.Child(i)->IsShown()) return i;
        return -1;
    }

    GameManager* manager = nullptr;
    ShopData shop;
    // Owns the items; the catalogue and the tests hold plain pointers into it.
    std::vector<std::unique_ptr<PlayerShopModel>> items;
};

}  // namespace pellmora::test
