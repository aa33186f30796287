/*
 * Spawns characters from a factory fixture that is cloned anew for each test, and checks how they
 * are found, parented and removed. Characters become children of the factory's node, so its child
 * count shows what is left. Removal and reset take effect only when the frame ends, so the tests
 * run Frames(1) before expecting anything to be gone. They hold Ref handles across that frame,
 * because a Ref turns false once its object is destroyed while a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "EngineTest.h"
#include "gameplay/level/PoolManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"

namespace {

std::filesystem::path FactoryFixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

using platform::Node;
using platform::Ref;

class FactoryTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture authors the assistant before the customer.
        factoryObject = engine->Adopt(library.Clone("factory"));
        factory = factoryObject->Get<PoolManager>();
        ASSERT_NE(factory, nullptr);
    }

    // Passes a failed spawn on as null, so that a test can assert on it instead of following a
    // null transform.
    Node* Spawn(TemplateType type) {
        platform::Transform* spawned = factory->Spawn(type);
        return spawned ? &spawned->node() : nullptr;
    }

    platform::ContentLibrary library{FactoryFixtures()};
    Node* factoryObject = nullptr;
    PoolManager* factory = nullptr;
};

TEST_F(FactoryTest, TemplatesAreFoundByTypeWhateverTheAuthoredOrder) {
    EXPECT_EQ(PoolManager::instance.Get(), factory);
    ASSERT_EQ(factory->poolModels.size(), 2u);
    EXPECT_EQ(factory->poolModels[0].templateType, TemplateType::Customer);
    EXPECT_EQ(factory->poolModels[0].template_.Id(), "customer");

    Node* customer = Spawn(TemplateType::Customer);
    Node* assistant = Spawn(TemplateType::Assistant);
    ASSERT_TRUE(customer && assistant);
    EXPECT_EQ(customer->Name(), "Customer");
    EXPECT_EQ(assistant->Name(), "Assistant");
    EXPECT_NE(assistant->Find("Box"), nullptr);
}

TEST_F(FactoryTest, EverySpawnIsAFreshTreeUnderTheFactory) {
    Node* first = Spawn(TemplateType::Customer);
    // The first customer is changed before the second is spawned. A shared body or a reused object
    // would carry the raised body or the zero scale over to the second one.
    first->Find("Body")->transform().SetLocalPosition({0, 5, 0});
    first->transform().SetLocalScale(glm::vec3(0));
    Node* second = Spawn(TemplateType::Customer);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);

    for (Node* character : {first, second}) {
        EXPECT_EQ(character->Parent(), factoryObject);
        EXPECT_TRUE(character->IsShownInTree());
        EXPECT_EQ(character->transform().LocalPosition(), glm::vec3(0, 0, 2));
        // The template's offset (0, 0, 2) is kept as the local position, and the 10 on x comes
        // from the parent. Setting it as a world position would fail here.
        EXPECT_EQ(character->transform().Position(), glm::vec3(10, 0, 2));
    }
    EXPECT_NE(first->Find("Body"), second->Find("Body"));
    EXPECT_EQ(second->Find("Body")->transform().LocalPosition(), glm::vec3(0));
    EXPECT_EQ(second->transform().LocalScale(), glm::vec3(1));
    // Exactly the two spawned characters: the templates themselves are not children of the
    // factory.
    EXPECT_EQ(factoryObject->ChildCount(), 2);
}

TEST_F(FactoryTest, TypeWithoutTemplateLogsItsNameAndSpawnsNothing) {
    struct Case {
        TemplateType type;
        std::string name;
    };
    // Doctor is a named type that has no template here. 5 and -1 have no name to log, so their
    // number appears in the message.
    for (const Case& c : {Case{TemplateType::Doctor, "Doctor"}, Case{static_cast<TemplateType>(5), "5"},
                          Case{static_cast<TemplateType>(-1), "-1"}}) {
        platform::LogCapture log;
        EXPECT_EQ(factory->Spawn(c.type), nullptr) << c.name;
        // Asserted, because the next checks read lines[0], which does not exist if nothing was
        // logged.
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.lines[0].level, platform::LogLevel::Error);
        EXPECT_EQ(log.lines[0].text, "Template type not found in the poolModels array: " + c.name);
    }
    EXPECT_EQ(factoryObject->ChildCount(), 0);
}

TEST_F(FactoryTest, ModelWithoutTemplateSpawnsNothing) {
    Node* holder = engine->CreateObject("Holder");
    auto* bare = holder->Add<PoolManager>();
    // Adds one default-made model, which matches Customer but has no template. The spawn therefore
    // gets past the type lookup and fails at the later check, with a different message.
    bare->poolModels.resize(1);
    platform::LogCapture log;
    EXPECT_EQ(bare->Spawn(TemplateType::Customer), nullptr);
    EXPECT_EQ(log.CountContaining("No template is set for the template type Customer", platform::LogLevel::Error), 1);
    EXPECT_EQ(holder->ChildCount(), 0);
}

TEST_F(FactoryTest, RemoveCharacterDestroysAtTheEndOfTheFrame) {
    Ref<Node> leaving = Spawn(TemplateType::Customer);
    Ref<Node> staying = Spawn(TemplateType::Customer);
    Ref<Node> stranger = engine->CreateObject("Stranger");

    factory->RemoveCharacter(leaving.Get());
    // The factory did not spawn this object, yet it is destroyed all the same. The null in the
    // next call is ignored.
    factory->RemoveCharacter(stranger.Get());
    factory->RemoveCharacter(nullptr);
    EXPECT_TRUE(leaving && stranger);
    Frames(1);
    EXPECT_FALSE(leaving);
    EXPECT_FALSE(stranger);
    EXPECT_TRUE(staying);

    // Removing an already removed character again is harmless.
    factory->RemoveCharacter(staying.Get());
    // Runs in the same frame as the first removal, while the object still exists and is only
    // waiting to be destroyed.
    factory->RemoveCharacter(staying.Get());
    Frames(1);
    EXPECT_FALSE(staying);
}

// A location load: every character still standing goes, hidden ones included, and the next
// location's characters are new objects that the following load removes in turn.
TEST_F(FactoryTest, ResetDestroysEveryRecordedCharacterStillStanding) {
    Ref<Node> customer = Spawn(TemplateType::Customer);
    Ref<Node> left = Spawn(TemplateType::Customer);
    Ref<Node> boxed = Spawn(TemplateType::Assistant);
    boxed->SetShown(false);
    // Gone before the reset, so the reset meets three cases: a shown character, a hidden one and
    // one already destroyed.
    factory->RemoveCharacter(left.Get());
    Frames(1);

    factory->OnReset();
    EXPECT_TRUE(customer && boxed);
    Frames(1);
    EXPECT_FALSE(customer);
    EXPECT_FALSE(boxed);
    EXPECT_EQ(factoryObject->ChildCount(), 0);

    Ref<Node> next = Spawn(TemplateType::Customer);
    Frames(1);
    // Surviving a frame shows that the earlier reset leaves nothing pending that would hit later
    // spawns.
    EXPECT_TRUE(next);
    EXPECT_EQ(factoryObject->ChildCount(), 1);
    factory->OnReset();
    // The second reset comes before the frame ends, so it meets a character that is already on its
    // way out.
    factory->OnReset();
    Frames(1);
    EXPECT_FALSE(next);
}

TEST_F(FactoryTest, NewestFactoryIsTheInstance) {
    Node* newer = engine->Adopt(library.Clone("factory"));
    EXPECT_EQ(PoolManager::instance.Get(), newer->Get<PoolManager>());
    engine->Destroy(newer);
    Frames(1);
    // The first factory is still alive, but the instance does not fall back to it. Code that uses
    // the instance has to expect it to be empty.
    EXPECT_FALSE(PoolManager::instance);
}

}  // namespace
