/*
 * Runs the wardrobe: its item list, dressed preview, name field and exits. OnCreate connects the
 * tab strip, the view's show and hide events and the buttons to the handlers here. OnTabChange is
 * the central refresh: it deals the unlocked items of one type out to a fixed set of cards, then
 * dresses the preview and takes its picture. The static Instance lets the cards and the popup
 * reach this screen without a reference of their own.
 */
#include "ui/shop/ShopScreen.h"

#include "core/config/GameConfig.h"
#include "core/config/ShopData.h"
#include "gameplay/characters/Skin.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ObjectSnapshot.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "services/ads/AdManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/ViewId.h"
#include "ui/shop/ShopItemCard.h"
#include "ui/shop/ShopItemPopup.h"
#include "ui/shop/ShopTabs.h"

ShopScreen* ShopScreen::Instance = nullptr;

static const bool kStatics = platform::Statics::Register(&ShopScreen::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ShopScreen>("ShopScreen");

void ShopScreen::Describe(platform::Fields<ShopScreen>& f) {
    f.Field("view", &ShopScreen::view);
    f.Field("skin", &ShopScreen::skin);
    f.Field("previewPicture", &ShopScreen::previewPicture);
    f.Field("shopItemPopup", &ShopScreen::shopItemPopup);
    f.Field("shopTabs", &ShopScreen::shopTabs);
    f.Field("closeButton", &ShopScreen::closeButton);
    f.Field("shopItemCards", &ShopScreen::shopItemCards);
    f.Field("shopScroll", &ShopScreen::shopScroll);
    f.Field("scrollResetEase", &ShopScreen::scrollResetEase);
    f.Field("scrollResetTime", &ShopScreen::scrollResetTime);
    f.Field("userNameInputField", &ShopScreen::userNameInputField);
    f.Field("userNameSaveButton", &ShopScreen::userNameSaveButton);
    f.Field("storeButton", &ShopScreen::storeButton);
}

void ShopScreen::ResetStatics() { Instance = nullptr; }

namespace {

// A template because every lambda has its own type; an unset button is skipped.
template <class F>
void Connect(const platform::Ref<platform::Button>& button, ShopScreen* owner, F action) {
    if (button) button->onClick.Add(action, owner);
}

}  // namespace

void ShopScreen::OnCreate() {
    Instance = this;
    if (shopTabs) shopTabs->onTabChange.Add([this](int i) { OnTabChange(i); }, this);
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHideStarted.Add([this] { OnHide(); }, this);
    }
    if (shopItemPopup && shopItemPopup->view) shopItemPopup->view->Hide(true);
    Connect(closeButton, this, [this] { OnCloseClick(); });
    if (userNameInputField) {
        userNameInputField->onValueChanged.Add([this](const std::string& t) { OnUserNameChange(t); }, this);
        // Return in the field does what the save button does.
        userNameInputField->onSubmit.Add([this](const std::string&) { OnUserNameSave(); }, this);
    }
    Connect(userNameSaveButton, this, [this] { OnUserNameSave(); });
    Connect(storeButton, this, [this] { OnStoreClick(); });
}

void ShopScreen::OnDestroy() {
    // A newer screen may already have replaced Instance, and destroying the older one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void ShopScreen::OnTabChange(int index) {
    ResetScroll();
    // Hiding every card first leaves the surplus ones hidden: with ten cards and four matching
    // items, the last six stay out of sight.
    for (const auto& card : shopItemCards)
        if (card) card->SetData(nullptr);
    const ShopData* data = GameManager::instance ? GameManager::instance->shopData : nullptr;
    if (!data) return;

    // Index of the next card to fill. Empty slots are stepped over without losing an item: with
    // card, empty, card, two items land in slots 0 and 2. Once the cards run out, the remaining
    // items are not listed.
    std::size_t next = 0;
    for (PlayerShopModel* item : data->playerShopItems) {
        if (!item || static_cast<int>(item->itemType) != index || !item->IsUnlocked()) continue;
        while (next < shopItemCards.size() && !shopItemCards[next]) ++next;
        if (next == shopItemCards.size()) break;
        shopItemCards[next++]->SetData(item);
    }

    // Finds the mesh of the first equipped item of a type, or null when nothing of that type is
    // worn.
    auto worn = [data](ItemType type) -> platform::Mesh* {
        for (PlayerShopModel* item : data->playerShopItems)
            if (item && item->itemType == type && item->IsEquipped()) return item->itemMesh;
        return nullptr;
    };
    // All three types are looked up whichever tab is open, since the preview wears the whole
    // outfit.
    if (skin) skin->SetSkin({worn(ItemType::Body), worn(ItemType::Head), worn(ItemType::Misc)}, false);
    // Taken after SetSkin, so the picture shows the new outfit and not the previous one.
    if (previewPicture) previewPicture->Take();
}

void ShopScreen::ResetScroll() {
    if (!shopScroll) return;
    platform::Tweens::Stop(shopScroll.Get());
    if (shopScroll->content)
        platform::UiTweens::AnchoredPosition(shopScroll->content.Get(), {0.0f, 0.0f}, scrollResetTime)
            .Easing(scrollResetEase);
}

void ShopScreen::OnShow() {
    AdManager::HideBanner();
    ResetScroll();
    OnTabChange(0);
    // Hidden here as well, so the button is also off on a screen that has no name field.
    if (userNameSaveButton) userNameSaveButton->node().SetShown(false);
    if (userNameInputField) {
        userNameInputField->SetText(GameConfig::UserName());
        // Compares the text the field really holds after SetText, so the save button agrees with
        // what the player sees.
        OnUserNameChange(userNameInputField->Text());
    }
    // Paired with RemoveActiveView in OnHide, which takes the same view off the list again.
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
}

void ShopScreen::OnHide() {
    AdManager::HideBanner();
    if (view) GameManager::RemoveActiveView(view.Get());
}

void ShopScreen::OnCloseClick() {
    if (view) view->Hide(true);
    if (GameHUD::Instance) GameHUD::Instance->Show();
}

void ShopScreen::OnStoreClick() {
    // Unlike OnCloseClick this does not bring the HUD back, because the store view opens next.
    if (view) view->Hide(true);
    platform::ViewManager::Current().Show(ViewId::CategoryOf(ViewId::GamePlay::Store), ViewId::GamePlay::Store, true);
}

void ShopScreen::OnUserNameChange(const std::string& text) {
    // With "Ann" stored, typing "Anna" shows the button and deleting the last letter hides it
    // again.
    if (userNameSaveButton) userNameSaveButton->node().SetShown(GameConfig::UserName() != text);
}

// Stored exactly as typed: no trimming, and an empty name is never stored.
void ShopScreen::OnUserNameSave() {
    if (!userNameInputField) return;
    const std::string& text = userNameInputField->Text();
    if (text.empty()) return;
    GameConfig::SetUserName(text);
    // Saving does not edit the text, so no value change follows that would hide the button.
    if (userNameSaveButton) userNameSaveButton->node().SetShown(false);
}

void ShopScreen::ShowItemPopup(PlayerShopModel& item) {
    if (shopItemPopup) shopItemPopup->ShowPopup(item);
}
