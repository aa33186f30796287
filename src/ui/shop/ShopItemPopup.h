/*
 * Declares the popup that works on one borrowed item at a time. ShowPopup must supply that item
 * before Wear or Remove can have an effect.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
class Label;
class View;
}  // namespace platform
class PlayerShopModel;

// The details of one wardrobe item, with its Wear or Remove button.
class ShopItemPopup : public platform::Component {
public:
    platform::Ref<platform::View> view;
    // Images that all take the single colour of the shown item's rarity; the palette itself is in
    // the shop data.
    std::vector<platform::Ref<platform::Image>> rarityColors;
    // Closes the popup through the same handler as closeButton.
    platform::Ref<platform::Button> closeCoverButton;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::Button> wearButton;
    platform::Ref<platform::Button> removeButton;
    platform::Ref<platform::Label> itemName;
    platform::Ref<platform::Node> rarityRoot;
    platform::Ref<platform::Image> itemIcon;
    // This label and the two below each need a parent node of their own, because a zero bonus
    // hides the label's parent.
    platform::Ref<platform::Label> itemProfitsDescription;
    platform::Ref<platform::Label> itemWalkSped;
    platform::Ref<platform::Label> itemTreatmentTime;

    class PlayerShopModel* PlayerShopModel() const {
        return _playerShopModel;
    }

    void OnCreate() override;
    void OnFirstFrame() override;

    void ShowPopup(class PlayerShopModel& item);
    void OnWearClick();
    void OnRemoveClick();
    void OnCloseClick();
    void Hide();

    // A bonus as a whole percentage, rounded down in single precision: 0.255 gives 25.
    static int Percent(float bonus);

    static void Describe(platform::Fields<ShopItemPopup>& f);

private:
    // Not owned. Null until the first ShowPopup, and kept after the popup closes.
    class PlayerShopModel* _playerShopModel = nullptr;
};
