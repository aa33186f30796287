/*
 * Checks that each real location is wired completely and that its floor can be walked. SetUp loads
 * the configuration, clones the level template and disables its Level before the tree enters the
 * world, so the tests inspect authored data and not a running game. Configuration, template and
 * door volumes are checked directly. The last test scans a navigation mesh and sends one path
 * request per destination from the entrance, collecting the answers over many frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "gameplay/characters/Janitor.h"
#include "gameplay/input/AutomaticDoors.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/Trash.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentLibrary.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"

namespace {

using platform::Node;

// The expectations for one location: number counts from 1 as in the asset names, rooms must match
// exactly, and minTrash is only a lower bound.
struct LocationCase {
    int number;
    std::size_t rooms;
    std::size_t minTrash;
};

// Each location as the game loads it: its configuration from the content folder, its template
// instantiated into a world whose level is kept from starting (the location's own start needs
// the whole game around it), and a navigation mesh scanned over what the template authored.
class LocationContentTest : public pellmora::test::EngineTest, public ::testing::WithParamInterface<LocationCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::ContentLibrary::SetCurrent(&library);
        config = library.Asset<LevelConfig>("locations/location" + std::to_string(GetParam().number));
        ASSERT_TRUE(config->levelTemplate.Valid());
        std::unique_ptr<Node> tree = config->levelTemplate.Clone();
        level = tree->Get<Level>();
        ASSERT_NE(level, nullptr);
        // Has to come before the adoption below, because entering the world is what would start
        // the level. The level pointer outlives the move, since only ownership of the tree changes
        // hands.
        level->SetEnabled(false);
        root = engine->Adopt(std::move(tree));
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::ContentLibrary::SetCurrent(nullptr);
    }

    static glm::vec3 Centre(const platform::Ref<platform::Collider>& area) { return area->WorldBounds().center; }

    // Every path is asked for at once, each by its own requester, and answered over frames.
    struct Probe {
        Probe(std::string w, glm::vec3 t) : what(std::move(w)), to(t) {}
        std::string what;
        glm::vec3 to;
        // Stays false until the callback runs, which separates a request that got no answer from
        // one answered with an error.
        bool answered = false;
        platform::PathResult result;
    };
    // Sends a request for each probe, runs frames until all are answered or the time is up, then
    // judges each result. The probes are written in place, so the caller passes its own list.
    void ExpectPaths(glm::vec3 from, std::vector<Probe>& probes) {
        for (Probe& p : probes) {
            Node* walker = engine->CreateObject("Walker " + p.what);
            // The callback keeps a reference to the vector's element. The vector must therefore
            // not grow or be destroyed while requests are pending, which is why callers fill it
            // completely first.
            walker->Add<platform::PathRequester>()->RequestPath(from, p.to, [&p](const platform::PathResult& r) {
                p.answered = true;
                p.result = r;
            });
        }
        // Ends either when the last answer is in or after 400 frames' worth of time; the assertion
        // below tells the two apart.
        RunUntil([&] { return std::all_of(probes.begin(), probes.end(), [](const Probe& p) { return p.answered; }); },
                 400 * kFrame);
        for (const Probe& p : probes) {
            ASSERT_TRUE(p.answered) << p.what;
            EXPECT_FALSE(p.result.error) << p.what << ": " << p.result.errorText;
            // back() below needs at least one waypoint.
            if (p.result.error || p.result.waypoints.empty()) continue;
            // The path ends on the ground nearest the target: it must be the target itself, not
            // the edge of a walled-off pocket next to it.
            const glm::vec3 end = p.result.waypoints.back();
            // Measured on the ground plane, ignoring height. For a target at x 2, z 3, a path
            // ending at x 2.3, z 3 is 0.3 away and passes, while one ending at x 2.4 is 0.4 away
            // and fails.
            EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(p.to.x, p.to.z)), 0.35f)
                << p.what << " ends at " << end.x << ", " << end.z;
        }
    }

    platform::ContentLibrary library{PELLMORA_SOURCE_CONTENT_DIR};
    LevelConfig* config = nullptr;
    Level* level = nullptr;
    Node* root = nullptr;
};

TEST_P(LocationContentTest, ConfigurationHoldsTheLocationsRoomsAndUpgrades) {
    const LocationCase& c = GetParam();
    // The index counts from 0 while the location number counts from 1, so location 3 has index 2.
    EXPECT_EQ(config->levelIndex, c.number - 1);
    EXPECT_EQ(level->levelConfig, config) << "the template's level must point back at its own configuration";
    ASSERT_EQ(config->generators.size(), c.rooms);
    ASSERT_NE(config->upgrades, nullptr);
    EXPECT_FALSE(config->upgrades->upgrades.empty());
    for (const UpgradeModel& u : config->upgrades->upgrades) {
        EXPECT_FALSE(u.key.empty()) << u.upgradeName;
        if (u.rewardType == eUpgradeType::GeneratorProduction || u.rewardType == eUpgradeType::GeneratorTime) {
            ASSERT_NE(u.generator, nullptr) << u.upgradeName << " needs its room";
            // Searches by pointer, so the upgrade must refer to the very model in this location's
            // list; another model with equal values would not do.
            EXPECT_NE(std::find(config->generators.begin(), config->generators.end(), u.generator),
                      config->generators.end())
                << u.upgradeName << " acts on a room of another location";
        }
    }
    for (const GeneratorModel* g : config->generators) {
        EXPECT_GE(g->totalLevels, 30) << g->id;
        EXPECT_LE(g->totalLevels, 100) << g->id;
        ASSERT_FALSE(g->checkpointLevels.empty()) << g->id;
        // The laps of the milestones add up to the room's levels: milestones of 10, 15 and 25 laps
        // need totalLevels to be 50.
        int laps = 0;
        for (const CheckpointModel& cp : g->checkpointLevels) laps += cp.laps;
        EXPECT_EQ(laps, g->totalLevels) << g->id << ": the milestones must cover every level";
    }
}

TEST_P(LocationContentTest, TemplateHasEverythingTheLevelNeeds) {
    const LocationCase& c = GetParam();
    ASSERT_TRUE(level->frontDesk);
    const FrontDesk& desk = *level->frontDesk;
    EXPECT_GE(desk.customerSlots.size(), 4u);
    // Fatal, because the loop below uses the customer index on the assistant list too.
    ASSERT_GE(desk.assistantSlots.size(), desk.customerSlots.size()) << "every customer place needs its partner";
    for (std::size_t i = 0; i < desk.customerSlots.size(); ++i) {
        // Place i faces place i across the counter.
        const glm::vec3 customer = desk.customerSlots[i].position->Position();
        const glm::vec3 assistant = desk.assistantSlots[i].position->Position();
        EXPECT_NEAR(customer.x, assistant.x, 0.01f) << "place " << i;
        // The assistant stands on the side of greater z. With the customer at z 2, an assistant at
        // 3.6 passes and one at 3.4 fails.
        EXPECT_GT(assistant.z - customer.z, 1.5f) << "place " << i;
    }

    EXPECT_TRUE(level->normalGate);
    EXPECT_TRUE(level->goldenGate);
    EXPECT_TRUE(level->normalGate->IsShown() && !level->goldenGate->IsShown()) << "the ordinary gate shows first";
    EXPECT_TRUE(level->investorButton);
    EXPECT_TRUE(level->customerRoot && level->assistantRoot && level->treatmentRoomRoot && level->exitPoint);
    EXPECT_FALSE(level->customerEntryPoints.empty());
    EXPECT_FALSE(level->customerExitPoints.empty());
    EXPECT_FALSE(level->assistantExitPoints.empty());

    // Fatal on a mismatch, because the loop indexes both the rooms and the generators up to this
    // count.
    ASSERT_EQ(level->treatmentRooms.size(), c.rooms);
    for (std::size_t i = 0; i < c.rooms; ++i) {
        const TreatmentRoom& room = *level->treatmentRooms[i];
        const GeneratorModel* model = room.generatorModel;
        EXPECT_EQ(model, config->generators[i]) << "rooms and models in the same order";
        // Counts the beds a player can come to open: one from the start, plus what each milestone
        // unlocks. Milestones unlocking 0, 1 and 1 give 3, so the room needs at least three beds,
        // or a milestone would promise one that does not exist.
        int reachable = 1;
        for (const CheckpointModel& cp : model->checkpointLevels) reachable += cp.unlockArea;
        EXPECT_GE(room.beds.size(), static_cast<std::size_t>(reachable)) << model->id;
        EXPECT_GE(reachable, 2) << model->id << ": some milestone should add a bed";
        EXPECT_TRUE(room.lockedRoot && room.interactButton && room.uiAnchorIcon && room.uiAnchorUpgradePopup)
            << model->id;
        for (const auto& bed : room.beds) {
            ASSERT_TRUE(bed) << model->id;
            EXPECT_TRUE(bed->customerPosition && bed->assistantPosition && bed->groundArea && bed->rootMesh &&
                        bed->unlockBoxRoot && bed->unlockedBoxButton && bed->dummyCharacter && bed->doctorCharacter)
                << model->id << " " << bed->node().Name();
            EXPECT_FALSE(bed->areaCollider.empty());
        }
    }

    // Fatal, because the janitor is dereferenced below.
    ASSERT_TRUE(level->janitor) << "the level switches its janitor on and off";
    const std::vector<Trash*> spots = root->FindAllInTree<Trash>(true);
    EXPECT_GE(spots.size(), c.minTrash);
    EXPECT_EQ(level->janitor->trashList.size(), spots.size()) << "the janitor knows every litter spot";
    EXPECT_FALSE(level->janitor->node().IsShown()) << "the janitor starts off until the level allows it";

    // One fully wired door is enough. The others may lack an animator or a trigger without failing
    // the test.
    bool door = false;
    for (AutomaticDoors* d : root->FindAllInTree<AutomaticDoors>(true)) {
        // Comes back null when the door has no box collider, so the condition below tests it
        // before reading isTrigger.
        auto* volume = d->node().Get<platform::BoxCollider>();
        door = door || (d->animator && volume && volume->isTrigger);
    }
    EXPECT_TRUE(door) << "an automatic door with its trigger volume";
}

// A door volume that touches a floor, a wall or a furniture box would count it as someone
// standing there and never close.
TEST_P(LocationContentTest, DoorVolumesTouchNothingStatic) {
    for (AutomaticDoors* d : root->FindAllInTree<AutomaticDoors>(true)) {
        // Gives the physics frames to run before the list is read. The test spawns no characters,
        // so an entry can only come from the location's own objects.
        Frames(2);
        EXPECT_TRUE(d->activeCharacters.empty()) << d->node().Name() << " is held open by "
                                                 << (d->activeCharacters.empty() ? "" : d->activeCharacters[0]->Name());
    }
}

TEST_P(LocationContentTest, EveryBedDeskPlaceAndTheExitCanBeReachedFromTheEntrance) {
    // The scan needs the template already in the world, which SetUp has done, and has to precede
    // the path requests that search the mesh.
    platform::NavMesh::Of(*engine).Scan();
    ASSERT_TRUE(platform::NavMesh::Of(*engine).HasMesh());

    std::vector<Probe> probes;
    for (const auto& room : level->treatmentRooms)
        for (const auto& bed : room->beds) {
            const std::string name = room->generatorModel->id + "/" + bed->node().Name();
            probes.emplace_back(name + " customer", bed->customerPosition->Position());
            probes.emplace_back(name + " assistant", bed->assistantPosition->Position());
        }
    const FrontDesk& desk = *level->frontDesk;
    for (std::size_t i = 0; i < desk.customerSlots.size(); ++i) {
        probes.emplace_back("desk customer place " + std::to_string(i), desk.customerSlots[i].position->Position());
        probes.emplace_back("desk assistant place " + std::to_string(i), desk.assistantSlots[i].position->Position());
    }
    // Exits are areas rather than points, so the path aims at the centre of the collider's bounds.
    for (const auto& area : level->customerExitPoints) probes.emplace_back("exit", Centre(area));
    for (const auto& area : level->assistantExitPoints) probes.emplace_back("assistant area", Centre(area));
    for (const auto& trash : level->janitor->trashList)
        probes.emplace_back(trash->node().Name(), trash->transform().Position());
    // The home is the janitor's parent node, not the place where the janitor itself stands.
    probes.emplace_back("janitor home", level->janitor->transform().Parent()->Position());

    ExpectPaths(Centre(level->customerEntryPoints[0]), probes);
}

// Each case reads number, rooms, minimum litter: {2, 5, 6} is location 2 with exactly five rooms
// and at least six litter spots. The lambda puts the location number into the test name, where the
// framework would otherwise use an index from 0.
INSTANTIATE_TEST_SUITE_P(Locations, LocationContentTest,
                         ::testing::Values(LocationCase{1, 4, 0}, LocationCase{2, 5, 6}, LocationCase{3, 6, 6}),
                         [](const auto& p) { return "Location" + std::to_string(p.param.number); });

}  // namespace
