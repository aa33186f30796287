/*
 * Assembles a small working location from plain nodes and config objects, so that tests can run
 * the level's own logic over it. SetUp installs the config singletons, creates the manager, HUD
 * and pool, and wires a hidden level object; a test then adds rooms and calls Start, which shows
 * the level and runs frames until an assistant exists. Because the level stays hidden until then,
 * its references and rooms can be filled in beforehand. The configs and room models belong to the
 * fixture, and the level and the singletons hold plain pointers into it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/config/ShopData.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/characters/Janitor.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/PoolManager.h"
#include "gameplay/level/Trash.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"
#include "ui/hud/GameHUD.h"

namespace level_test {

using platform::Node;
using platform::Ref;

inline std::filesystem::path Fixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

// A small location built in code around the real characters: a desk with four places, one
// entry/exit area and one assistant area, an investor, a janitor with three litter spots, two
// gates and the rooms a test adds. The level starts on the frame after Start().
class LevelWorld : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both ends are equal, so any draw from this range gives 5 and litter timing does not vary
        // between runs.
        config.trashSpawnTimeRange = {5.0f, 5.0f};
        GameConfig::SetInstance(&config);
        for (const char* name : {"Customer", "Assistant", "Doctor"}) {
            CharacterTypePool pool;
            pool.characterPoolType = name;
            skins.characterPool.push_back(pool);
        }
        CharacterSkinConfig::SetInstance(&skins);

        // Neither the manager nor the HUD is let run its own start: their objects stay off, and
        // the level only needs their instances.
        Node* managerObject = engine->CreateObject("GameManager");
        managerObject->SetShown(false);
        GameManager::instance = managerObject->Add<GameManager>();
        GameManager::instance->shopData = &shop;
        Node* hudObject = engine->CreateObject("GameHUD");
        hudObject->SetShown(false);
        GameHUD::Instance = hudObject->Add<GameHUD>();

        Node* factoryObject = engine->CreateObject("PoolManager");
        PoolManager* factory = factoryObject->Add<PoolManager>();
        factory->poolModels = {{platform::TemplateRef(library, "level_customer"), TemplateType::Customer},
                               {platform::TemplateRef(library, "level_assistant"), TemplateType::Assistant}};

        levelConfig.levelIndex = 1;
        // With no customers at the start, those a test sees arrive later. The assistant count
        // matters to Start, which waits for the assistants list to fill.
        levelConfig.initialCustomerCount = 0;
        levelConfig.initialAssistantsCount = 1;
        levelConfig.investorShowInterval = {40.0f, 50.0f};
        levelConfig.upgrades = &upgrades;

        levelObject = engine->CreateObject("Level");
        // Hidden before the component is added, so the level does not begin while the references
        // below are still unset; Start shows it.
        levelObject->SetShown(false);
        level = levelObject->Add<Level>();
        level->levelConfig = &levelConfig;

        Node* desk = Child(levelObject, "FrontDesk");
        for (const char* side : {"CustomerPlaces", "AssistantPlaces"}) {
            Node* places = Child(desk, side);
            // Places stand at local x 0, 2, 4 and 6 and are named after their side and index, such
            // as CustomerPlaces0.
            for (int i = 0; i < 4; ++i)
                Child(places, side + std::to_string(i))->transform().SetLocalPosition({2.0f * i, 0, 0});
        }
        level->frontDesk = desk->Add<FrontDesk>();

        level->normalGate = Child(levelObject, "NormalGate");
        level->goldenGate = Child(levelObject, "GoldenGate");
        level->investorButton = Child(levelObject, "Investor")->Add<ColliderButton>();
        level->customerEntryPoints = {Area("ExitPoint", {0, 0, -20})};
        // Entry and exit share the one area, so customers leave where they came in.
        level->customerExitPoints = level->customerEntryPoints;
        level->assistantExitPoints = {Area("Assistant", {10, 0, 10})};

        Node* janitorHome = Child(Child(levelObject, "Janitor"), "Home");
        Node* janitorObject = Child(janitorHome, "Figure");
        // Added ahead of the Janitor so that the path requester is already on the figure when that
        // component is created.
        janitorObject->Add<platform::PathRequester>();
        level->janitor = janitorObject->Add<Janitor>();
        for (int i = 0; i < 3; ++i) {
            Node* spot = Child(levelObject, "Trash" + std::to_string(i));
            Child(spot, "Litter");
            Trash* trash = spot->Add<Trash>();
            // spot->Child(0) is the node's own accessor, not the fixture's Child helper, and
            // yields the Litter node made just above, so a spot here has a single model.
            trash->trashObjects = {spot->Child(0)};
            level->janitor->trashList.emplace_back(trash);
        }
        // An empty parent that AddRoom looks up by name, so it has to exist before the first room
        // is added.
        Child(levelObject, "Generators");
    }

    void TearDown() override {
        // The singletons point at members of this fixture, so they are cleared while those members
        // are still alive.
        GameConfig::SetInstance(nullptr);
        CharacterSkinConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    // A room whose model has the given production and time and, at its stored level, `beds`
    // beds in use; the room holds one bed more than it uses.
    TreatmentRoom* AddRoom(double production, float time, int beds, bool unlocked) {
        auto model = std::make_unique<GeneratorModel>();
        // The count of models so far makes the id unique: room0, room1 and so on. The room's node
        // takes the same name.
        model->id = "room" + std::to_string(models.size());
        model->baseProduction = model->maxProduction = production;
        model->totalLevels = 100;
        // The first milestone is passed at level 1; each further one of one lap adds a bed.
        for (int i = 0; i < beds; ++i) model->checkpointLevels.push_back({time, 1, i > 0, {}, 1.0f, 1.0f});
        model->checkpointLevels.push_back({time, 100, false, {}, 1.0f, 1.0f});
        // For beds = 2 the loop adds two one-level milestones, the second granting a bed, so level
        // 2 has passed both and two beds are in use. The closing milestone of 100 is still ahead
        // and grants none.
        model->SetCurrentLevel(beds);
        model->SetIsUnlocked(unlocked);

        Node* roomObject = Child(levelObject->Find("Generators"), model->id);
        TreatmentRoom* room = roomObject->Add<TreatmentRoom>();
        room->generatorModel = model.get();
        // The bound is inclusive to create the spare: beds = 2 gives Bed0, Bed1 and an unused
        // Bed2.
        for (int i = 0; i <= beds; ++i) {
            Node* bedObject = Child(roomObject, "Bed" + std::to_string(i));
            BaseBed* bed = bedObject->Add<BaseBed>();
            bed->customerPosition = &Child(bedObject, "CustomerPosition")->transform();
            bed->assistantPosition = &Child(bedObject, "AssistantPosition")->transform();
            room->beds.emplace_back(bed);
        }
        level->treatmentRooms.emplace_back(room);
        levelConfig.generators.push_back(model.get());
        // Moving the unique_ptr leaves the model at its address, so the pointers already given to
        // the room and the level config stay valid.
        models.push_back(std::move(model));
        return room;
    }

    // Lets the level start and runs until its set-up is over and its first pass has begun.
    void Start() {
        levelObject->SetShown(true);
        // The limit is 100 frames. A failed assertion returns from Start alone, so the calling
        // test goes on unless it checks for a fatal failure.
        ASSERT_TRUE(RunUntil([this] { return !level->assistants.empty(); }, 100 * kFrame))
            << "the level's set-up did not finish";
    }

    Node* Child(Node* parent, const std::string& name) { return engine->CreateObject(name, parent); }

    Ref<platform::Collider> Area(const char* parent, glm::vec3 at) {
        Node* root = levelObject->Find(parent);
        // Reuses a parent of that name under the level if there is one and creates it otherwise.
        Node* area = Child(root ? root : Child(levelObject, parent), "Area");
        area->transform().SetPosition(at);
        auto* box = area->Add<platform::BoxCollider>();
        box->size = {4.0f, 0.0f, 4.0f};
        box->isTrigger = true;
        return box;
    }

    int Released() const {
        int n = 0;
        // The reference is tested before its state is read, so empty entries count as zero.
        for (const Ref<Customer>& c : level->customers) n += c && c->state != CustomerState::None;
        return n;
    }

    platform::ContentLibrary library{Fixtures()};
    GameConfig config;
    CharacterSkinConfig skins;
    ShopData shop;
    PrestigeUpgrades upgrades;
    LevelConfig levelConfig;
    // Owns the models that rooms and levelConfig.generators refer to by plain pointer, so entries
    // must not be dropped while a level is using them.
    std::vector<std::unique_ptr<GeneratorModel>> models;
    Node* levelObject = nullptr;
    Level* level = nullptr;
};

}  // namespace level_test
