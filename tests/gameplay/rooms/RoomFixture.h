/*
 * Builds a treatment room with its beds, figures and model in code, for tests that exercise
 * booking, unlocking and treatment. Room creates the beds first and then the room component that
 * gathers them; NewCustomer, NewAssistant and BookedWithEscort supply the people a treatment
 * needs. Room does not call InitRoom, so a test can set the model first and then initialise, or
 * skip that and unlock beds by hand. Configs, meshes and the model are fixture members to which
 * the singletons and the room hold pointers.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/characters/Skin.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"

namespace pellmora::test {

// A room built in code the way the room template lays it out: beds in a row along x, each
// with its named children, a walkable floor patch under each bed, and the two anchors.
class RoomTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        config.generatorUnlockMusic = &unlockClip;
        config.buttonNormalClick = &clickClip;
        GameConfig::SetInstance(&config);
        CharacterTypePool doctors;
        doctors.characterPoolType = "Doctor";
        // One head shared by both lists and one body leave nothing to chance, so tests can compare
        // a doctor's look exactly.
        doctors.maleHeadMeshes = {{&doctorHead, 1}};
        doctors.femaleHeadMeshes = {{&doctorHead, 1}};
        doctors.bodyMeshes = {{&doctorBody, 1}};
        skins.characterPool = {doctors};
        CharacterSkinConfig::SetInstance(&skins);

        // Current values are written straight into the model with no checkpoints behind them, so a
        // test that changes the bed count must also invoke onLevelChanged itself.
        model.id = "room_under_test";
        model.totalLevels = 10;
        model.currentTime = 10.0f;
        model.currentBeds = 1;
        model.currentProduction = 100.0;
    }

    // A look of body, head and prop meshes under `parent`.
    Skin* Figure(platform::Node* parent, const char* name) {
        platform::Node* go = engine->CreateObject(name, parent);
        auto* skin = go->Add<Skin>();
        skin->body = go->CreateChild("Body")->Add<platform::MeshHolder>();
        skin->head = go->CreateChild("Head")->Add<platform::MeshHolder>();
        skin->misc = go->CreateChild("Misc")->Add<platform::MeshHolder>();
        skin->headUIAnchor = &go->CreateChild("HeadAnchor")->transform();
        return skin;
    }

    BaseBed* Bed(platform::Node* parent, int index) {
        platform::Node* go = engine->CreateObject("Bed" + std::to_string(index), parent);
        // Beds stand 20 apart and floor patches are 4 wide, so bed 0 covers x -2 to 2, bed 1
        // covers 18 to 22, and the patches never touch.
        go->transform().SetLocalPosition({20.0f * static_cast<float>(index), 0.0f, 0.0f});
        go->CreateChild("Visual");
        platform::Node* box = go->CreateChild("UnlockBox");
        box->transform().SetLocalPosition({0.0f, 0.5f, 1.0f});
        box->Add<platform::BoxCollider>();
        box->Add<ColliderButton>();
        platform::Node* ground = go->CreateChild("GroundArea");
        auto* floor = ground->CreateChild("Floor")->Add<platform::BoxCollider>();
        // Half the 0.2 height lies above this centre, which puts the walkable top at y = 0.
        floor->center = {0.0f, -0.1f, 0.0f};
        floor->size = {4.0f, 0.2f, 4.0f};
        floor->navRole = platform::BoxCollider::WalkableFloor;
        go->CreateChild("CustomerPosition")->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        go->CreateChild("AssistantPosition")->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});

        auto* bed = go->Add<BaseBed>();
        // The named children must exist by now: the bed's visual, floor, box and position
        // references are not assigned anywhere in this fixture.
        bed->SetRefs();
        bed->animator = go->Add<platform::Animator>();
        // The countdown test expects this state to be the one restarted when a treatment begins.
        bed->animator->entryState = "Idle";
        bed->dummyCharacter = Figure(go, "Patient");
        bed->doctorCharacter = Figure(go, "Doctor");
        return bed;
    }

    TreatmentRoom* Room(int bedCount) {
        platform::Node* go = engine->CreateObject("Room");
        platform::Node* core = go->CreateChild("GeneratorCore");
        core->CreateChild("UIAnchor");
        core->CreateChild("UpgradePopupAnchor");
        platform::Node* tap = go->CreateChild("Tap");
        tap->Add<platform::BoxCollider>();
        tap->Add<ColliderButton>();
        // Created before the room component, so that the beds are there when SetRefs runs.
        for (int i = 0; i < bedCount; ++i) Bed(go, i);
        room = go->Add<TreatmentRoom>();
        room->SetRefs();
        room->lockedRoot = go->CreateChild("Locked");
        room->generatorModel = &model;
        return room;
    }

    BaseBed& BedAt(int i) { return *room->beds[static_cast<std::size_t>(i)]; }

    Customer* NewCustomer() {
        platform::Node* go = engine->CreateObject("Customer");
        auto* customer = go->Add<Customer>();
        customer->characterSkin = Figure(go, "Look");
        // Three meshes that differ from the doctor's, so a figure wearing the wrong look is
        // caught.
        customer->characterSkin->SetSkin({&customerBody, &customerHead, &customerProp}, false);
        return customer;
    }

    Assistant* NewAssistant(float timeMultiple) {
        auto* assistant = engine->CreateObject("Assistant")->Add<Assistant>();
        assistant->timeMultiple = timeMultiple;
        return assistant;
    }

    // What the dispatcher and the escort have done by the time the treatment starts.
    Customer* BookedWithEscort(float timeMultiple = 1.0f) {
        Customer* customer = NewCustomer();
        // An EXPECT, because a fatal assertion is not allowed in a function that returns a value.
        EXPECT_TRUE(room->BookBed(customer));
        // Booking comes first because it writes the bedId used here to find the bed.
        BedAt(customer->bedId).assistant = NewAssistant(timeMultiple);
        return customer;
    }

    GameConfig config;
    CharacterSkinConfig skins;
    GeneratorModel model;
    platform::AudioClip unlockClip{"unlock", "", 1.0f};
    platform::AudioClip clickClip{"click", "", 0.2f};
    platform::Mesh doctorBody{"doctor body"}, doctorHead{"doctor head"};
    platform::Mesh customerBody{"customer body"}, customerHead{"customer head"}, customerProp{"customer prop"};
    // The room built last by Room, and null until that is called; BedAt does not check for either
    // that or a bad index.
    TreatmentRoom* room = nullptr;
};

}  // namespace pellmora::test
