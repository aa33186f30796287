#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "EngineTest.h"
#include "TempDir.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/characters/Skin.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Level.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshHolder.h"
#include "ui/hud/CharacterUI.h"

namespace pellmora::test {

// A small location built in code: an open floor, a front desk with two places on each side,
// one room of one unlocked bed, an exit area and an assistant area. The level component holds
// the lists and areas but is switched off, so neither its spawn loop nor its dispatcher runs:
// the tests play the dispatcher themselves.
//
//   z = 10   bed (customer place x = 9, assistant place x = 11)
//   z =  2   assistant places x = -2, 2
//   z =  0   customer places  x = -2, 2
//   z = -6   assistant area
//   z = -12  exit area, entrance
class VisitWorld : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::SetInstance(&config);
        levelConfig.assistantSpeedMultiple = 1.0f;
        model.productionCurrency = CurrencyType::Money;
        model.currentProduction = 100.0;
        model.currentTime = 3.0f;
        model.currentBeds = 1;

        Box("floor", {0, -0.1f, 0}, {40, 0.2f, 40}, platform::BoxCollider::WalkableFloor);

        platform::Node* levelObject = engine->CreateObject("Level");
        level = levelObject->Add<Level>();
        level->SetEnabled(false);
        level->levelConfig = &levelConfig;

        platform::Node* deskObject = engine->CreateObject("Desk");
        platform::Node* customerPlaces = deskObject->CreateChild("CustomerPlaces");
        platform::Node* assistantPlaces = deskObject->CreateChild("AssistantPlaces");
        for (float x : {-2.0f, 2.0f}) {
            customerPlaces->CreateChild("place")->transform().SetPosition({x, 0, 0});
            assistantPlaces->CreateChild("place")->transform().SetPosition({x, 0, 2});
        }
        desk = deskObject->Add<FrontDesk>();
        level->frontDesk = desk;

        level->customerExitPoints = {Box("exit", {0, 0.5f, -12}, {2, 1, 2}, platform::BoxCollider::None)};
        level->customerEntryPoints = level->customerExitPoints;
        level->assistantExitPoints = {Box("assistant area", {0, 0.5f, -6}, {2, 1, 2}, platform::BoxCollider::None)};

        platform::Node* roomObject = engine->CreateObject("Room");
        room = roomObject->Add<TreatmentRoom>();
        room->generatorModel = &model;
        platform::Node* bedObject = roomObject->CreateChild("Bed");
        bedObject->transform().SetPosition({10, 0, 10});
        bed = bedObject->Add<BaseBed>();
        bed->customerPosition = &bedObject->CreateChild("CustomerPosition")->transform();
        bed->customerPosition->SetPosition({9, 0, 10});
        bed->assistantPosition = &bedObject->CreateChild("AssistantPosition")->transform();
        bed->assistantPosition->SetPosition({11, 0, 10});
        bed->SetIsLocked(false);
        room->beds = {bed};
        level->treatmentRooms = {room};

        platform::NavMesh::Of(*engine).Scan();
    }

    void TearDown() override {
        GameConfig::SetInstance(nullptr);
        EngineTest::TearDown();
        library.reset();
    }

    // A content folder of the test's own, for the few templates a test needs.
    platform::ContentLibrary& Library() {
        if (!library) {
            contentRoot = std::make_unique<TempDir>("visit");
            std::filesystem::create_directories(contentRoot->path() / "templates");
            library = std::make_unique<platform::ContentLibrary>(contentRoot->path());
        }
        return *library;
    }
    platform::TemplateRef Template(const std::string& id, const std::string& json) {
        platform::ContentLibrary& content = Library();
        contentRoot->Write("templates/" + id + ".json", json);
        return platform::TemplateRef(content, id);
    }

    // The factory of the in-world elements, with plain templates of the timer, the chat
    // bubble and the earned amount.
    CharacterUI* InstallWorldUI() {
        worldUI = engine->CreateObject("CharacterUI")->Add<CharacterUI>();
        worldUI->circleTimerUiElement = Template("timer", R"({"name": "Timer", "components": [
            {"type": "Image"}, {"type": "WorldToScreenUIPosition"},
            {"type": "CircleTimerUIElement", "worldToScreenUIPosition": {"ref": "."}, "circleImage": {"ref": "."}}]})");
        worldUI->characterChatBubbleUiElement = Template("bubble", R"({"name": "Bubble", "components": [
            {"type": "Image"}, {"type": "WorldToScreenUIPosition"},
            {"type": "CharacterChatBubbleUIElement", "worldToScreenUIPosition": {"ref": "."}, "itemIconImage": {"ref": "."}}]})");
        worldUI->earnCurrencyUiElement = Template("earned", R"({"name": "Earned", "components": [
            {"type": "WorldToScreenUIPosition"},
            {"type": "EarnCurrencyUIElement", "worldToScreenUIPosition": {"ref": "."}, "amountText": {"ref": "./Amount"}}],
            "children": [{"name": "Amount", "components": [{"type": "Label"}]}]})");
        return worldUI;
    }
    // The live in-world elements of one kind, oldest first.
    std::vector<platform::Node*> Elements(const std::string& name) const {
        std::vector<platform::Node*> out;
        platform::Node& root = worldUI->node();
        for (int i = 0; i < root.ChildCount(); ++i)
            if (root.Child(i)->Name() == name && !root.Child(i)->IsDestroyRequested()) out.push_back(root.Child(i));
        return out;
    }

    platform::BoxCollider* Box(const char* name, glm::vec3 center, glm::vec3 size,
                               platform::BoxCollider::NavRole role) {
        platform::Node* go = engine->CreateObject(name);
        go->transform().SetPosition(center);
        auto* box = go->Add<platform::BoxCollider>();
        box->size = size;
        box->navRole = role;
        return box;
    }

    // The figure as the character templates carry it: meshes, wheelchair and head anchor.
    static Skin* AddLook(platform::Node* owner) {
        platform::Node* look = owner->CreateChild("Look");
        auto* skin = look->Add<Skin>();
        skin->body = look->CreateChild("Body")->Add<platform::MeshHolder>();
        skin->head = look->CreateChild("Head")->Add<platform::MeshHolder>();
        skin->misc = look->CreateChild("Misc")->Add<platform::MeshHolder>();
        skin->wheelchair = look->CreateChild("Wheelchair");
        skin->wheelchair->SetShown(false);
        skin->headUIAnchor = &look->CreateChild("HeadAnchor")->transform();
        return skin;
    }

    // A customer of the level, invisible at the entrance as the level spawns it.
    Customer* SpawnCustomer(glm::vec3 at = {0, 0, -12}) {
        platform::Node* go = engine->CreateObject("Customer");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(glm::vec3(0.0f));
        go->Add<platform::PathRequester>();
        auto* customer = go->Add<Customer>();
        customer->characterSkin = AddLook(go);
        customer->level = level;
        level->customers.emplace_back(customer);
        return customer;
    }

    // Starts the visit of a customer toward the fixture's room, as a release would; the level's
    // own release needs its spawn loop's room pool.
    void StartVisit(Customer* customer) {
        customer->treatmentRoom = room;
        customer->_routineHandle = customer->StartRoutine(customer->CustomerCycle());
    }

    // An assistant of the level in its gift box; `unboxed` opens it at once.
    Assistant* SpawnAssistant(bool unboxed, glm::vec3 at = {0, 0, -6}) {
        platform::Node* go = engine->CreateObject("Assistant");
        go->transform().SetPosition(at);
        go->Add<platform::PathRequester>();
        auto* assistant = go->Add<Assistant>();
        assistant->characterSkin = AddLook(go);
        assistant->boxButton = go->CreateChild("Box")->Add<ColliderButton>();
        assistant->level = level;
        level->assistants.emplace_back(assistant);
        if (unboxed) {
            Frames(1);  // the first frame boxes it
            assistant->OnBoxButtonClicked(false);
        }
        return assistant;
    }

    Slot<Customer>& CustomerPlace(int index) { return desk->customerSlots[static_cast<std::size_t>(index)]; }
    Slot<Assistant>& AssistantPlace(int index) { return desk->assistantSlots[static_cast<std::size_t>(index)]; }

    static float FlatDistance(glm::vec3 a, glm::vec3 b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }

    GameConfig config;
    LevelConfig levelConfig;
    GeneratorModel model;
    Level* level = nullptr;
    FrontDesk* desk = nullptr;
    TreatmentRoom* room = nullptr;
    BaseBed* bed = nullptr;
    CharacterUI* worldUI = nullptr;
    std::unique_ptr<TempDir> contentRoot;
    std::unique_ptr<platform::ContentLibrary> library;
};

}  // namespace pellmora::test
