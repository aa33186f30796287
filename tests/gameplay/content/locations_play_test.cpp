/*
 * Plays each real location unattended, from an empty world until the first money arrives. SetUp
 * publishes the shared settings, the manager and HUD instances and the character pool, opens the
 * first room and only then builds the level from its template. The test steps frame by frame,
 * watching the entrance door and the money balance, and then checks how the open and locked rooms
 * look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTest.h"
#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/ShopData.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/AutomaticDoors.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/PoolManager.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentLibrary.h"
#include "ui/hud/GameHUD.h"

namespace {

using platform::Node;

// A location of the real content played on its own: the real character templates, settings
// and looks, the first room open, and nobody tapping. Customers must find the door, the desk
// and the beds that the content laid out, and pay.
class LocationPlayTest : public pellmora::test::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The library is published through a static pointer but belongs to this fixture, so
        // TearDown has to clear it again.
        platform::ContentLibrary::SetCurrent(&library);
        GameConfig::SetInstance(library.Asset<GameConfig>("config/game"));
        CharacterSkinConfig::SetInstance(library.Asset<CharacterSkinConfig>("config/skins"));

        // The manager and the HUD are only needed for their instances.
        Node* managerObject = engine->CreateObject("GameManager");
        // Hidden before the component is added; the instance is assigned by hand on the next line.
        managerObject->SetShown(false);
        GameManager::instance = managerObject->Add<GameManager>();
        GameManager::instance->shopData = library.Asset<ShopData>("shop/wardrobe");
        Node* hudObject = engine->CreateObject("GameHUD");
        hudObject->SetShown(false);
        GameHUD::Instance = hudObject->Add<GameHUD>();

        auto* factory = engine->CreateObject("PoolManager")->Add<PoolManager>();
        factory->poolModels = {{platform::TemplateRef(library, "characters/customer"), TemplateType::Customer},
                               {platform::TemplateRef(library, "characters/assistant"), TemplateType::Assistant}};

        config = library.Asset<LevelConfig>("locations/location" + std::to_string(GetParam()));
        // Opened before the template is cloned, so the level finds its first room unlocked when it
        // starts.
        config->generators.front()->SetIsUnlocked(true);
        root = engine->Adopt(config->levelTemplate.Clone());
        level = root->Get<Level>();
    }

    void TearDown() override {
        // The base teardown goes first, so whatever it runs still finds the settings and the
        // library in place.
        EngineTest::TearDown();
        GameConfig::SetInstance(nullptr);
        CharacterSkinConfig::SetInstance(nullptr);
        platform::ContentLibrary::SetCurrent(nullptr);
    }

    platform::ContentLibrary library{PELLMORA_SOURCE_CONTENT_DIR};
    LevelConfig* config = nullptr;
    Node* root = nullptr;
    Level* level = nullptr;
};

TEST_P(LocationPlayTest, CustomersComeInThroughTheDoorAreTreatedAndPay) {
    AutomaticDoors* door = root->FindInTree<AutomaticDoors>(true);
    ASSERT_NE(door, nullptr);
    bool doorOpened = false;
    double paidAfter = -1;
    // 40 * 120 is 4800 frames, the two minutes of the message below at 40 frames a second. The
    // negative paidAfter means not paid yet, and the first payment ends the loop early.
    for (int frame = 0; frame < 40 * 120 && paidAfter < 0; ++frame) {
        Frames(1);
        // Latched, because the list can be empty again once the customer has passed through.
        doorOpened = doorOpened || !door->activeCharacters.empty();
        if (CurrencyManager::GetBalance(CurrencyType::Money) > 0) paidAfter = engine->Time().time;
    }
    ASSERT_FALSE(level->assistants.empty());
    EXPECT_FALSE(level->customers.empty());
    EXPECT_TRUE(doorOpened) << "nobody walked through the entrance door";
    EXPECT_GT(paidAfter, 0.0) << "no treatment was paid within two minutes";

    const TreatmentRoom& first = *level->treatmentRooms.front();
    EXPECT_FALSE(first.lockedRoot->IsShown()) << "the open room shows its beds";
    EXPECT_FALSE(first.beds.front()->IsLocked());
    // SetUp unlocked only the first generator, so the last room must still be locked.
    EXPECT_TRUE(level->treatmentRooms.back()->lockedRoot->IsShown()) << "a locked room keeps its locked look";
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationPlayTest, ::testing::Values(1, 2, 3),
                         [](const auto& p) { return "Location" + std::to_string(p.param); });

}  // namespace
