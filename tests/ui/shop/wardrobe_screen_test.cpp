/*
 * Runs the whole wardrobe, from tab strip and item cards to popup, name field and dressed preview,
 * on a screen wired by hand over a six-item catalogue. A tab tap or a wear from the popup makes
 * the screen list one item type again, which also refreshes the cards and the preview. Many tests
 * call click listeners or screen methods directly and then let frames pass, because slides and
 * closing take time. Several expectations concern state that deliberately lags, such as a tab
 * highlight that differs from the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WardrobeWorld.h"
#include "core/config/GameConfig.h"
#include "gameplay/characters/Skin.h"
#include "platform/render/MeshHolder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "ui/shop/EquippedCard.h"
#include "ui/shop/ShopItemPopup.h"
#include "ui/shop/ShopScreen.h"
#include "ui/shop/ShopTabs.h"

namespace {

using platform::Node;

class WardrobeTest : public pellmora::test::WardrobeWorldTest {
protected:
    void SetUp() override {
        WardrobeWorldTest::SetUp();
        // Listings keep the order in which items are added here, so Cap comes before Hat and
        // Scrubs before Coat.
        headDefault = AddItem(ItemType::Head, ItemRarity::Common, true, "Cap");
        hat = AddItem(ItemType::Head, ItemRarity::Rare, false, "Hat");
        crown = AddItem(ItemType::Head, ItemRarity::Legendary, false, "Crown");  // not owned
        bodyDefault = AddItem(ItemType::Body, ItemRarity::Common, true, "Scrubs");
        coat = AddItem(ItemType::Body, ItemRarity::Epic, false, "Coat");
        miscDefault = AddItem(ItemType::Misc, ItemRarity::Common, true, "Badge");
        // The defaults count as owned without being unlocked. With the crown left locked, the
        // three Head items give a listing of two.
        hat->SetIsUnlocked(true);
        coat->SetIsUnlocked(true);

        // The tree is built detached and adopted at the end of SetUp, so its components run their
        // first frame with their references already set.
        auto root = Element("Shop", {0, 0}, {1080, 1920});
        screen = root->Add<ShopScreen>();
        popup = root->Add<ShopItemPopup>();
        Node* viewObject = root->AddChild(Element("View", {0, 0}, {1080, 1920}));
        screen->view = View(*viewObject);
        screen->shopItemPopup = popup;
        screen->closeButton = Button(*viewObject, "Close");
        screen->storeButton = Button(*viewObject, "Store");
        screen->userNameSaveButton = Button(*viewObject, "Save");
        Node* field = viewObject->AddChild(Element("Name", {0, 300}, {600, 90}));
        screen->userNameInputField = field->Add<platform::TextInput>();
        // The starting name "Player_1" is exactly eight characters long, so it just fits.
        screen->userNameInputField->characterLimit = 8;

        Node* preview = viewObject->AddChild(Element("Preview"));
        skin = preview->Add<Skin>();
        skin->body = preview->AddChild(Element("Body"))->Add<platform::MeshHolder>();
        skin->head = preview->AddChild(Element("Head"))->Add<platform::MeshHolder>();
        skin->misc = preview->AddChild(Element("Misc"))->Add<platform::MeshHolder>();
        screen->skin = skin;

        Node* list = viewObject->AddChild(Element("List", {0, -300}, {900, 600}));
        screen->shopScroll = list->Add<platform::ScrollView>();
        Node* content = list->AddChild(Element("Content", {0, 0}, {900, 1200}));
        screen->shopScroll->content = content->Get<platform::UIRect>();
        // One card more than the longest listing here, which holds two items, so a listing also
        // has to hide a card it does not need.
        for (int i = 0; i < 3; ++i) screen->shopItemCards.push_back(AddCard(*content, "Slot" + std::to_string(i)));

        Node* strip = viewObject->AddChild(Element("Tabs"));
        tabs = strip->Add<ShopTabs>();
        // This order fixes the indexes used by TapTab: 0 is Head, 1 is Body and 2 is Misc.
        for (const char* name : {"Head", "Body", "Misc"}) {
            Node* tab = strip->AddChild(Element(name));
            TabModel model;
            model.img = tab->Add<platform::Image>();
            model.btn = tab->Add<platform::Button>();
            model.icon = tab->AddChild(Element("Icon"))->Add<platform::Image>();
            tabs->tabs.push_back(model);
        }
        tabs->activeColor = {1, 0, 0, 1};
        tabs->inactiveColor = {0, 0, 1, 1};
        screen->shopTabs = tabs;

        Node* popupObject = root->AddChild(Element("Popup", {0, 0}, {800, 900}));
        popup->view = View(*popupObject);
        popup->wearButton = Button(*popupObject, "Wear");
        popup->removeButton = Button(*popupObject, "Remove");
        popup->closeButton = Button(*popupObject, "Close");
        popup->itemName = popupObject->AddChild(Element("Name"))->Add<platform::Label>();
        popup->rarityRoot = popupObject->AddChild(Element("Rarity"));
        for (int i = 0; i < 4; ++i) popup->rarityRoot->AddChild(Element("Badge" + std::to_string(i)));
        popup->rarityColors.push_back(popupObject->AddChild(Element("Band"))->Add<platform::Image>());
        // Holds the addresses of the popup's own fields, so the loop fills the fields themselves
        // and not copies. Each label gets a parent node of its own, because a stat without a value
        // is hidden by hiding that parent.
        platform::Ref<platform::Label>* lines[] = {&popup->itemProfitsDescription, &popup->itemWalkSped,
                                                   &popup->itemTreatmentTime};
        for (auto* line : lines)
            *line = popupObject->AddChild(Element("Line"))->AddChild(Element("Text"))->Add<platform::Label>();

        // The name is kept in static configuration and some tests store another one, so each test
        // begins by writing a known name.
        GameConfig::SetUserName("Player_1");
        engine->Adopt(std::move(root), canvas);
        // The components get their first frames while the view is still hidden; the wardrobe
        // appears only when a test calls Open.
        Frames(2);
    }

    platform::View* View(Node& object) {
        auto* view = object.Add<platform::View>();
        view->category = platform::ViewCategory::GamePlay;
        view->startHidden = true;
        return view;
    }
    platform::Button* Button(Node& parent, const std::string& name) {
        Node* o = parent.AddChild(Element(name));
        o->Add<platform::Image>();
        return o->Add<platform::Button>();
    }

    void Open() {
        screen->view->Show(false);
        Frames(1);
    }
    // Calls the screen's close handler directly and waits half a second for the view to go before
    // a test opens it again.
    void Close() {
        screen->OnCloseClick();
        Seconds(0.5);
    }
    void TapTab(int i) {
        tabs->tabs[i].btn->onClick.Invoke();
        Frames(1);
    }

    // The names on the cards that show, in order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& card : screen->shopItemCards)
            if (card->node().IsShown() && card->PlayerShopModel()) names.push_back(card->PlayerShopModel()->itemName);
        return names;
    }
    bool SaveShown() const { return screen->userNameSaveButton->node().IsShown(); }

    // Assigned in SetUp and not owned here: the base fixture's list keeps the items alive.
    PlayerShopModel *headDefault, *hat, *crown, *bodyDefault, *coat, *miscDefault;
    ShopScreen* screen = nullptr;
    ShopItemPopup* popup = nullptr;
    ShopTabs* tabs = nullptr;
    Skin* skin = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(WardrobeTest, ShowingListsTheOwnedHeadItemsWhateverTabTheStripHighlights) {
    Open();
    EXPECT_EQ(Listed(), (Names{"Cap", "Hat"}));
    TapTab(1);
    EXPECT_EQ(Listed(), (Names{"Scrubs", "Coat"}));
    Close();
    Open();
    // Opening lists Head again, but the strip still has Body active from before the close, so list
    // and highlight now disagree.
    EXPECT_EQ(Listed(), (Names{"Cap", "Hat"}));
    EXPECT_EQ(tabs->ActiveTab(), 1);
    TapTab(1);  // already the active tab: nothing happens
    EXPECT_EQ(Listed(), (Names{"Cap", "Hat"}));
    // Since tapping the active tab does nothing, the test goes through Misc to get the Body
    // listing back.
    TapTab(2);
    EXPECT_EQ(Listed(), (Names{"Badge"}));
    TapTab(1);
    EXPECT_EQ(Listed(), (Names{"Scrubs", "Coat"}));
    // The tab colours get 0.3 seconds to settle before they are compared.
    Seconds(0.3);
    EXPECT_EQ(tabs->tabs[1].img->colour, tabs->activeColor);
    EXPECT_EQ(tabs->tabs[2].img->colour, tabs->inactiveColor);
}

TEST_F(WardrobeTest, EveryListingScrollsBackToTheStartAndDressesThePreview) {
    Open();
    // Scrolled away after opening, so the return to zero has to come from the listing that the tab
    // tap causes.
    screen->shopScroll->content->SetAnchoredPosition({0, 400});
    TapTab(1);
    // The scroll back takes scrollResetTime, so the wait adds a small margin before the exact
    // comparison.
    Seconds(screen->scrollResetTime + 0.05);
    EXPECT_EQ(screen->shopScroll->content->AnchoredPosition(), glm::vec2(0, 0));
    // Nothing has been put on in this test, so all three slots show their default items.
    EXPECT_EQ(skin->head->mesh, headDefault->itemMesh);
    EXPECT_EQ(skin->body->mesh, bodyDefault->itemMesh);
    EXPECT_EQ(skin->misc->mesh, miscDefault->itemMesh);
}

TEST_F(WardrobeTest, TheSaveButtonShowsWhileTheTypedNameDiffersAndAnEmptyNameIsNeverStored) {
    Open();
    EXPECT_FALSE(SaveShown());
    EXPECT_EQ(screen->userNameInputField->Text(), "Player_1");
    auto& field = *screen->userNameInputField;
    field.SetText("Zoë");
    EXPECT_TRUE(SaveShown());
    field.SetText("Player_1");
    EXPECT_FALSE(SaveShown());
    field.SetText("");
    // An empty field differs from the stored name, so the button shows. Saving it is refused and
    // the difference remains, which is why the button is still there at the end.
    EXPECT_TRUE(SaveShown());
    screen->userNameSaveButton->onClick.Invoke();
    EXPECT_EQ(GameConfig::UserName(), "Player_1");
    EXPECT_TRUE(SaveShown());
}

// Names are stored as typed, spaces kept; the field counts and deletes whole characters.
TEST_F(WardrobeTest, NamesOutsideAsciiAreStoredAndReadBackWholeCharactersUpToTheLimit) {
    Open();
    auto& ui = platform::UiInput::Of(*engine);
    screen->userNameInputField->SetText("");
    // Typed keys go to the field that is active, so it must be activated before the loop and again
    // after each reopening.
    screen->userNameInputField->ActivateInput();
    struct Case {
        std::vector<std::string> keys;  // "\b" is a backspace
        std::string stored;
    };
    // Lengths are counted in characters, not bytes. The first name has six, spaces included, and
    // fits. The second has five before "abcd", so only "abc" fits within eight. In the third, one
    // backspace removes the whole flower and the next the space, leaving "Zoë". In the fourth,
    // "Émile" loses its "e" and gains "ie".
    const Case cases[] = {
        {{" Zoë 🌸"}, " Zoë 🌸"},
        {{"Zoë 🌸abcd"}, "Zoë 🌸abc"},     // cut at eight characters
        {{"Zoë 🌸", "\b", "\b"}, "Zoë"},  // no half character is ever left
        {{"Émile", "\b", "ie"}, "Émilie"},
    };
    for (const Case& c : cases) {
        screen->userNameInputField->SetText("");
        for (const std::string& key : c.keys) key == "\b" ? ui.Backspace() : ui.Type(key);
        Frames(1);
        screen->userNameSaveButton->onClick.Invoke();
        EXPECT_EQ(GameConfig::UserName(), c.stored);
        // Closing and reopening makes the field load the stored name, so the next check reads what
        // was saved and not what was typed.
        Close();
        Open();
        EXPECT_EQ(screen->userNameInputField->Text(), c.stored);
        EXPECT_FALSE(SaveShown());
        screen->userNameInputField->ActivateInput();
    }
}

TEST_F(WardrobeTest, ACardShowsItsItemsRarityAndWornMarkAndNoneHidesIt) {
    Open();
    ShopItemCard* card = screen->shopItemCards[1];
    EXPECT_EQ(card->PlayerShopModel(), hat);
    EXPECT_EQ(ShownBadge(*card->typeRoot), 1);
    // The title carries the rarity's name and not the item's, so the Hat's card reads "Rare".
    EXPECT_EQ(card->title->Text(), "Rare");
    EXPECT_FALSE(card->equippedRoot->IsShown());
    // The Cap is worn from the start because it is the default Head item.
    EXPECT_TRUE(screen->shopItemCards[0]->equippedRoot->IsShown());
    // Only the card is hidden; its slot stays shown.
    EXPECT_FALSE(screen->shopItemCards[2]->node().IsShown());
    EXPECT_TRUE(screen->shopItemCards[2]->node().Parent()->IsShown());
}

TEST_F(WardrobeTest, ThePopupShowsTheItemsStatsAsWholePercentages) {
    struct Case {
        float profit, walk, treatment;
        std::vector<std::string> lines;  // the visible lines, in order
    };
    // Fractions are cut to whole percentages and not rounded: 0.255 is 25.5 percent and reads
    // +25%. Treatment time is written with a minus sign, and a stat of zero gets no line.
    const Case cases[] = {
        {0.15f, 0.255f, 1.0f, {"+15% Profits", "+25% Walk Speed", "-100% Treatment Time"}},
        {0.0f, 0.05f, 0.0f, {"+5% Walk Speed"}},
        {0.0f, 0.0f, 0.0f, {}},
    };
    // The same popup serves each case in turn, so the second case also shows that the profit and
    // treatment lines of the first are hidden again.
    for (const Case& c : cases) {
        hat->taskRewardMultiple = c.profit;
        hat->speedMultiple = c.walk;
        hat->taskTimeMultiple = c.treatment;
        popup->ShowPopup(*hat);
        std::vector<std::string> shown;
        for (const auto& label : {popup->itemProfitsDescription, popup->itemWalkSped, popup->itemTreatmentTime})
            if (label->node().Parent()->IsShown()) shown.push_back(label->Text());
        EXPECT_EQ(shown, c.lines);
    }
    EXPECT_EQ(popup->itemName->Text(), "Hat");
    EXPECT_EQ(ShownBadge(*popup->rarityRoot), 1);
    EXPECT_EQ(popup->rarityColors[0]->colour, shop.rarityColors[1]);
}

TEST_F(WardrobeTest, WearingFromThePopupListsTheItemsTypeAndOffersRemove) {
    Open();
    TapTab(2);                               // Misc highlighted
    screen->shopItemCards[1]->OnBtnClick();  // not a card of this listing
    // Shows the coat whatever the card click before it did, so the wear button below acts on a
    // Body item while Misc is highlighted.
    popup->ShowPopup(*coat);
    EXPECT_TRUE(popup->wearButton->node().IsShown());
    popup->wearButton->onClick.Invoke();
    EXPECT_TRUE(coat->IsEquipped());
    // The listing follows the type of the item just worn, not the highlighted tab. Wearing the
    // coat does not change its place in the order.
    EXPECT_EQ(Listed(), (Names{"Scrubs", "Coat"}));
    EXPECT_TRUE(screen->shopItemCards[1]->equippedRoot->IsShown());
    EXPECT_EQ(skin->body->mesh, coat->itemMesh);
    // The popup swaps its buttons as soon as the item is worn, without being shown again.
    EXPECT_TRUE(popup->removeButton->node().IsShown());
    EXPECT_FALSE(popup->wearButton->node().IsShown());

    popup->removeButton->onClick.Invoke();
    EXPECT_TRUE(bodyDefault->IsEquipped());
    EXPECT_TRUE(popup->wearButton->node().IsShown());
    // The preview is dressed by a listing, so it keeps the coat's mesh although the default is
    // already worn.
    EXPECT_EQ(skin->body->mesh, coat->itemMesh);  // Remove does not list again

    // A slot falls back to its default item, so taking off the default itself changes nothing and
    // Remove is still offered.
    popup->ShowPopup(*bodyDefault);
    popup->removeButton->onClick.Invoke();  // the default is worn again at once
    EXPECT_TRUE(bodyDefault->IsEquipped());
    EXPECT_TRUE(popup->removeButton->node().IsShown());
}

TEST_F(WardrobeTest, ACardTapOpensThePopupForItsItem) {
    Open();
    screen->shopItemCards[1]->btn->onClick.Invoke();
    EXPECT_EQ(popup->PlayerShopModel(), hat);
    EXPECT_TRUE(popup->view->IsVisible());
    popup->closeButton->onClick.Invoke();
    // Closing the popup also takes time, so its visibility is read half a second later.
    Seconds(0.5);
    EXPECT_FALSE(popup->view->IsVisible());
}

// The worn-item cards and the tab strip sit in the hidden wardrobe until its first showing:
// that first frame shown already has their real look.
TEST_F(WardrobeTest, WornCardsAndTabsHaveTheirLookOnTheFirstFrameShownAndCardsFollowWear) {
    // Added under the hidden view after SetUp, so this card has not been through the frames that
    // SetUp ran.
    Node* slot = screen->view->node().AddChild(Element("Equipped"));
    auto* card = slot->Add<EquippedCard>();
    card->type = ItemType::Body;
    card->rarityRoot = slot->AddChild(Element("Rarity"));
    for (int i = 0; i < 4; ++i) card->rarityRoot->AddChild(Element("Badge" + std::to_string(i)));
    // Time passes with the wardrobe hidden, and Open then advances a single frame, so the checks
    // below leave no room for a fade.
    Seconds(3.0);
    Open();
    EXPECT_EQ(card->PlayerShopModel(), bodyDefault);
    // The default Body item is Common, which is badge 0; the coat worn below is Epic, which is
    // badge 2.
    EXPECT_EQ(ShownBadge(*card->rarityRoot), 0);
    EXPECT_EQ(tabs->tabs[0].img->colour, tabs->activeColor);
    EXPECT_EQ(tabs->tabs[1].img->colour, tabs->inactiveColor);

    // Worn through the catalogue and not the popup, with no frame run afterwards, so the card has
    // to change within this call.
    shop.WearItem(*coat);
    EXPECT_EQ(card->PlayerShopModel(), coat);
    EXPECT_EQ(ShownBadge(*card->rarityRoot), 2);
    // The hat is a Head item, so a card for Body keeps showing the coat.
    shop.WearItem(*hat);  // another slot
    EXPECT_EQ(card->PlayerShopModel(), coat);
}

}  // namespace
