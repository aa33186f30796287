// The wardrobe in the window: each card shows its item's picture, and the preview character is
// drawn in its panel wearing what is worn.
#include <gtest/gtest.h>

#include "PlayDriver.h"
#include "WindowScenario.h"
#include "core/config/PlayerShopModel.h"
#include "core/config/ShopData.h"
#include "gameplay/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectSnapshot.h"
#include "ui/hud/GameHUD.h"
#include "ui/shop/EquippedCard.h"
#include "ui/shop/ShopItemCard.h"
#include "ui/shop/ShopItemPopup.h"
#include "ui/shop/ShopScreen.h"
#include "ui/shop/ShopTabs.h"

namespace pellmora::test {
namespace {

class WardrobeWindow : public WindowScenario {};

// Ink on a white card: anything but white and the light greys of its edge.
bool WardrobeInk(glm::vec3 c) { return glm::min(c.r, glm::min(c.g, c.b)) < 200.0f; }
// The worn scrubs' blue, lit or in shade.
bool WardrobeScrubs(glm::vec3 c) { return c.b > c.r + 40.0f && c.b > 90.0f; }
// A face under the cap: warm skin, lit or in shade.
bool WardrobeSkin(glm::vec3 c) { return c.r > 110.0f && c.r > c.g + 12.0f && c.g > c.b + 12.0f; }

TEST_F(WardrobeWindow, TheCardsShowTheItemsPicturesAndThePreviewWearsWhatIsWorn) {
    Boot();
    PlayDriver player(*engine);
    ASSERT_TRUE(player.WaitUntilPlayable());
    PlayerShopModel* coat = nullptr;
    for (PlayerShopModel* item : GameManager::instance->shopData->playerShopItems)
        if (item->itemName == "Lab Coat") coat = item;
    ASSERT_NE(coat, nullptr);
    coat->SetIsUnlocked(true);  // as a box would have left it

    ASSERT_TRUE(player.TapButton(GameHUD::Instance->shopButton.Get()));
    ShopScreen* shop = ShopScreen::Instance;
    ASSERT_TRUE(Opened(shop->view.Get()));
    const platform::Pixels before = Draw();
    auto& preview = *shop->previewPicture->node().Get<platform::UIRect>();
    const int scrubs = CountIn(before, preview, WardrobeScrubs);
    EXPECT_GT(scrubs, 1500) << "the preview character is not drawn";
    const int skin = CountIn(before, preview, WardrobeSkin);
    EXPECT_GT(skin, 400) << "the preview character has no head under its cap";

    int cards = 0;
    for (auto& card : shop->shopItemCards) {
        if (!card->node().IsShownInTree()) continue;
        ++cards;
        EXPECT_GT(CountIn(before, *card->icon->node().Get<platform::UIRect>(), WardrobeInk), 400)
            << card->PlayerShopModel()->itemName;
    }
    EXPECT_GT(cards, 0);
    for (EquippedCard* worn : shop->node().FindAllInTree<EquippedCard>())
        EXPECT_GT(CountIn(before, *worn->icon->node().Get<platform::UIRect>(), WardrobeInk), 150)
            << "worn " << static_cast<int>(worn->type);

    // The coat worn from its card: the preview takes it on.
    ASSERT_TRUE(player.TapButton(shop->shopTabs->tabs[1].btn.Get()));
    player.Wait(0.5);
    ShopItemCard* coatCard = nullptr;
    for (auto& card : shop->shopItemCards)
        if (card->node().IsShownInTree() && card->PlayerShopModel() == coat) coatCard = card.Get();
    ASSERT_NE(coatCard, nullptr);
    ASSERT_TRUE(player.TapButton(coatCard->btn.Get()));
    player.Wait(0.8);
    ASSERT_TRUE(player.TapButton(shop->shopItemPopup->wearButton.Get()));
    ASSERT_TRUE(player.TapButton(shop->shopItemPopup->closeButton.Get()));
    player.Wait(0.5);
    ASSERT_TRUE(coat->IsEquipped());
    EXPECT_LT(CountIn(Draw(), preview, WardrobeScrubs), scrubs / 4) << "the preview still wears the scrubs";
}

}  // namespace
}  // namespace pellmora::test
