#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/routine/RoutineScheduler.h"
#include "scenario_world.h"

namespace {

using pellmora::test::ScenarioTest;

class LocationLoadScenario : public ScenarioTest {
protected:
    // Asked for inside a frame, as the location change screen does after a purchase.
    void Reload() {
        platform::RoutineService::RunAfterFrames(1, [] { GameManager::instance->LoadLevel(); });
        Frames(1);
    }

    // Routines still running 0.1 s into a load: the old location is gone, the new one not yet
    // there, so whatever runs belongs to the scene's own managers and the load itself.
    std::size_t RoutinesInTheGap() {
        Reload();
        Seconds(0.1);
        EXPECT_EQ(CurrentLevel(), nullptr);
        return engine->Routines().RunningCount();
    }
};

TEST_F(LocationLoadScenario, ALoadLeavesNoCharacterOrRoutineOfTheOldLocationBehind) {
    platform::LogCapture log;
    // Rooms open and customers walking, so that the load cuts into every kind of routine.
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    for (const platform::Ref<TreatmentRoom>& room : CurrentLevel()->treatmentRooms)
        room->generatorModel->SetIsUnlocked(true);
    Seconds(20.0);
    ASSERT_FALSE(CurrentLevel()->customers.empty());

    std::vector<std::size_t> gaps;
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        const std::vector<platform::Ref<Customer>> customers = CurrentLevel()->customers;
        const std::vector<platform::Ref<Assistant>> assistants = CurrentLevel()->assistants;
        gaps.push_back(RoutinesInTheGap());
        for (const auto& c : customers) EXPECT_FALSE(c);
        for (const auto& a : assistants) EXPECT_FALSE(a);
        Seconds(12.0);
        ASSERT_NE(CurrentLevel(), nullptr);
        EXPECT_FALSE(CurrentLevel()->assistants.empty());
    }
    EXPECT_EQ(gaps[0], gaps[1]) << "every load leaves as many routines running as the one before";
    EXPECT_EQ(gaps[1], gaps[2]);
    EXPECT_EQ(log.CountContaining("Routine of", platform::LogLevel::Error), 0);
}

TEST_F(LocationLoadScenario, TheFirstCustomerWalksTheWholeRoadAndPays) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    Level* level = CurrentLevel();
    GeneratorModel* room = level->treatmentRooms.front()->generatorModel;
    room->SetIsUnlocked(true);
    const double before = CurrencyManager::GetBalance(CurrencyType::Money);
    std::vector<double> credits;
    CurrencyManager::OnUpdateBalance.Add([&credits, before](CurrencyType currency, double balance) {
        if (currency == CurrencyType::Money && balance > before && credits.empty()) credits.push_back(balance - before);
    });

    ASSERT_TRUE(RunUntil([&credits] { return !credits.empty(); }, 180.0));
    for (const platform::Ref<Assistant>& assistant : level->assistants)
        ASSERT_FLOAT_EQ(assistant->rewardMultiple, 1.0f);
    const double master = std::max(GameManager::instance->masterMultiplier, 1.0f);
    EXPECT_DOUBLE_EQ(credits.front(), room->currentProduction * 1.0 * master);
}

}  // namespace
