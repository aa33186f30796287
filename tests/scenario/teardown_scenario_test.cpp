#include <gtest/gtest.h>

#include <vector>

#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/core/Node.h"
#include "scenario_world.h"

namespace {

using pellmora::test::ScenarioTest;

// Many copies of the running location side by side, all destroyed in one frame: every room,
// badge and character goes at once, in whatever order the trees come apart.
TEST_F(ScenarioTest, ManyLocationsDestroyedInOneFrameGoCleanly) {
    platform::LogCapture log;
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    Level* first = CurrentLevel();
    for (const platform::Ref<TreatmentRoom>& room : first->treatmentRooms) room->generatorModel->SetIsUnlocked(true);

    std::vector<platform::Ref<platform::Node>> copies{&first->node()};
    for (int i = 1; i < 16; ++i) {
        auto copy = first->levelConfig->levelTemplate.Clone();
        ASSERT_NE(copy, nullptr);
        copy->transform().SetLocalPosition({100.0f * static_cast<float>(i), 0.0f, 0.0f});
        copies.emplace_back(engine->Adopt(std::move(copy), &GameManager::instance->node()));
    }
    Seconds(20.0);

    for (const auto& copy : copies) {
        ASSERT_TRUE(copy);
        engine->Destroy(copy.Get());
    }
    Frames(1);
    for (const auto& copy : copies) EXPECT_FALSE(copy);
    // The game goes on without them, and then shuts down with nothing left dangling.
    Seconds(5.0);
    engine.reset();
    EXPECT_EQ(log.CountContaining("Routine of", platform::LogLevel::Error), 0);
}

}  // namespace
