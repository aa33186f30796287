#pragma once
#include "core/config/PlayerShopModel.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

// The item worn in one slot; follows every change of clothes.
class EquippedCard : public platform::Component {
public:
    platform::Ref<platform::Node> rarityRoot;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Button> btn;
    ItemType type = ItemType::Head;

    class PlayerShopModel* PlayerShopModel() const {
        return _playerShopModel;
    }

    void OnCreate() override;
    // Shown with the worn item from its first frame, also inside a wardrobe not shown before.
    void OnEnable() override { LoadData(); }
    void LoadData();
    void SetData(class PlayerShopModel& item);
    void UpdateItem(class PlayerShopModel& item);
    void OnBtnClick();

    static void Describe(platform::Fields<EquippedCard>& f);

private:
    class PlayerShopModel* _playerShopModel = nullptr;
};
