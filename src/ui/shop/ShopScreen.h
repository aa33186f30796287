#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace platform {
class Button;
class ObjectSnapshot;
class ScrollView;
class TextInput;
class View;
}  // namespace platform
class Skin;
class ShopItemPopup;
class ShopTabs;
class ShopItemCard;
class PlayerShopModel;

// The wardrobe (GamePlay/Shop): the owned items of one type per tab, the player character
// wearing what is worn, the player's name and the way to the store.
class ShopScreen : public platform::Component {
public:
    // The live screen; the newest one wins.
    static ShopScreen* Instance;

    platform::Ref<platform::View> view;
    platform::Ref<Skin> skin;
    // The preview character's picture in the panel: its meshes are not drawn with the world.
    platform::Ref<platform::ObjectSnapshot> previewPicture;
    platform::Ref<ShopItemPopup> shopItemPopup;
    platform::Ref<ShopTabs> shopTabs;
    platform::Ref<platform::Button> closeButton;
    std::vector<platform::Ref<ShopItemCard>> shopItemCards;
    platform::Ref<platform::ScrollView> shopScroll;
    platform::Ease scrollResetEase = platform::Ease::Default;
    float scrollResetTime = 0.25f;
    platform::Ref<platform::TextInput> userNameInputField;
    platform::Ref<platform::Button> userNameSaveButton;
    platform::Ref<platform::Button> storeButton;

    void OnCreate() override;
    void OnDestroy() override;

    void OnTabChange(int index);
    void OnShow();
    void OnHide();
    void OnCloseClick();
    void OnStoreClick();
    void OnUserNameChange(const std::string& text);
    void OnUserNameSave();
    void ResetScroll();
    // The cards open the popup themselves; the game does not call this yet.
    void ShowItemPopup(PlayerShopModel& item);

    static void Describe(platform::Fields<ShopScreen>& f);
    static void ResetStatics();
};
