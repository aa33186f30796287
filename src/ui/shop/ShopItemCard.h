#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
class Label;
}  // namespace platform
class PlayerShopModel;

// The card of one wardrobe item, in the wardrobe's list and on the box-opening screen.
class ShopItemCard : public platform::Component {
public:
    platform::Ref<platform::Node> equippedRoot;
    platform::Ref<platform::Button> btn;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Label> title;
    platform::Ref<platform::Node> typeRoot;  // child i is the badge of rarity i

    class PlayerShopModel* PlayerShopModel() const {
        return _playerShopModel;
    }

    // None hides the card.
    void SetData(class PlayerShopModel* item);
    void OnBtnClick();
    void OnFirstFrame() override;

    static const char* RarityName(int rarity);
    // Shows exactly the child of `root` at `index`.
    static void ShowOnlyChild(platform::Node* root, int index);

    static void Describe(platform::Fields<ShopItemCard>& f);

private:
    class PlayerShopModel* _playerShopModel = nullptr;
};
