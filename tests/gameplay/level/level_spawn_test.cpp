#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "level_world.h"

namespace level_test {
namespace {

constexpr double kFrameSeconds = 1.0 / 40.0;

class LevelSpawn : public LevelWorld {
protected:
    // The gaps, in seconds of game time, between the moments at which `count` went up, over
    // `seconds` of play; a rise of more than one in a frame fails the test.
    template <class Count>
    std::vector<double> GapsBetweenRises(double seconds, Count count) {
        std::vector<double> rises;
        int last = count();
        const double end = engine->Time().time + seconds;
        while (engine->Time().time < end) {
            Frames(1);
            const int now = count();
            EXPECT_LE(now - last, 1) << "more than one in a frame at " << engine->Time().time;
            if (now > last) rises.push_back(engine->Time().time);
            last = now;
        }
        std::vector<double> gaps;
        for (std::size_t i = 1; i < rises.size(); ++i) gaps.push_back(rises[i] - rises[i - 1]);
        return gaps;
    }
};

bool NearWholeSeconds(double gap, const std::set<int>& allowed) {
    for (int s : allowed)
        if (std::abs(gap - s) <= 1.5 * kFrameSeconds) return true;
    return false;
}

TEST_F(LevelSpawn, StartsWithInvisibleCustomersAndReleasesThemOneAPass) {
    AddRoom(10.0, 5.0f, 2, true);
    levelConfig.initialCustomerCount = 3;
    Start();

    ASSERT_EQ(level->customers.size(), 3u);
    const platform::Bounds entry = level->customerEntryPoints[0]->WorldBounds();
    for (const Ref<Customer>& c : level->customers) {
        EXPECT_EQ(c->level.Get(), level);
        const glm::vec3 p = c->transform().Position();
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p - entry.center), entry.extents + 1e-4f)));
    }
    // The first pass runs in the set-up's frame and releases one at once.
    EXPECT_EQ(Released(), 1);
    Seconds(0.6);
    int visible = 0;
    for (const Ref<Customer>& c : level->customers) visible += c->transform().LocalScale().x > 0.99f;
    EXPECT_EQ(visible, 1);

    const std::vector<double> gaps = GapsBetweenRises(6.5, [this] { return Released(); });
    ASSERT_EQ(gaps.size(), 1u) << "the third release";
    EXPECT_TRUE(NearWholeSeconds(gaps[0], {2, 3})) << gaps[0];
    EXPECT_EQ(Released(), 3);
}

// A pass adds at most one customer and one assistant; a pass that tried a release lasts 1 or
// 2 s plus 1 s, even when the release fails for want of an unlocked room.
TEST_F(LevelSpawn, PassesAddOneCustomerAndOneAssistantEach) {
    AddRoom(10.0, 5.0f, 1, false);
    Start();
    ASSERT_EQ(level->assistants.size(), 1u);
    levelConfig.currentCustomersCount = 100;
    levelConfig.currentAssistantCount = 100.0f;

    const std::vector<double> gaps =
        GapsBetweenRises(30.0, [this] { return static_cast<int>(level->customers.size()); });
    ASSERT_GE(gaps.size(), 8u);
    std::set<int> seen;
    for (double gap : gaps) {
        EXPECT_TRUE(NearWholeSeconds(gap, {2, 3})) << gap;
        seen.insert(static_cast<int>(std::lround(gap)));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3})) << "both pass lengths occur";
    EXPECT_EQ(level->assistants.size(), level->customers.size() + 1);
    EXPECT_EQ(Released(), 0);
    for (const Ref<Customer>& c : level->customers) EXPECT_EQ(c->transform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(LevelSpawn, PassWithoutARelease_LastsOneSecond) {
    Start();
    levelConfig.currentAssistantCount = 6.0f;
    const std::vector<double> gaps =
        GapsBetweenRises(6.0, [this] { return static_cast<int>(level->assistants.size()); });
    ASSERT_EQ(gaps.size(), 4u);
    for (double gap : gaps) EXPECT_TRUE(NearWholeSeconds(gap, {1})) << gap;
}

TEST_F(LevelSpawn, FirstAssistantsOpenAfterATenthLaterOnesStayBoxed) {
    levelConfig.initialAssistantsCount = 2;
    Start();
    ASSERT_EQ(level->assistants.size(), 2u);
    for (const Ref<Assistant>& a : level->assistants) EXPECT_FALSE(a->IsAvailable());
    EXPECT_EQ(level->assistants[0]->_playerData, &shop);
    EXPECT_TRUE(shop.isPlayer);
    EXPECT_EQ(level->assistants[1]->_playerData, nullptr);

    engine->SetTimeScale(0.0f);  // the opening does not wait for game time
    Seconds(0.15);
    for (const Ref<Assistant>& a : level->assistants) EXPECT_TRUE(a->IsAvailable());

    engine->SetTimeScale(1.0f);
    levelConfig.currentAssistantCount = 2.5f;  // a fractional count still means one more
    Seconds(5.0);
    ASSERT_EQ(level->assistants.size(), 3u);
    EXPECT_FALSE(level->assistants[2]->IsAvailable());
    EXPECT_TRUE(level->assistants[2]->boxButton->node().IsShown());
}

// Each unlocked room enters the pool once per bed in use, whatever its free beds; a room
// unlocked between passes joins at the next pass.
TEST_F(LevelSpawn, RoomChoiceIsWeightedByBedsInUse) {
    TreatmentRoom* small = AddRoom(10.0, 5.0f, 1, true);
    TreatmentRoom* large = AddRoom(10.0, 5.0f, 3, true);
    TreatmentRoom* locked = AddRoom(10.0, 5.0f, 2, false);
    for (const Ref<BaseBed>& bed : large->beds) bed->isAvailable = false;
    Start();

    std::map<TreatmentRoom*, int> drawn;
    for (int i = 0; i < 4000; ++i) ++drawn[level->GetAvailableTreatmentRoom().Get()];
    EXPECT_EQ(drawn[locked], 0);
    EXPECT_EQ(drawn[nullptr], 0);
    EXPECT_NEAR(drawn[small], 1000, 100);
    EXPECT_NEAR(drawn[large], 3000, 100);

    locked->generatorModel->SetIsUnlocked(true);
    for (int i = 0; i < 200; ++i) EXPECT_NE(level->GetAvailableTreatmentRoom().Get(), locked);
    Seconds(1.1);
    drawn.clear();
    for (int i = 0; i < 6000; ++i) ++drawn[level->GetAvailableTreatmentRoom().Get()];
    EXPECT_NEAR(drawn[locked], 2000, 150);
}

TEST_F(LevelSpawn, NoUnlockedRoom_NoRoomToChoose) {
    AddRoom(10.0, 5.0f, 2, false);
    Start();
    EXPECT_FALSE(level->GetAvailableTreatmentRoom());
}

// The loop stops at the faults the location must not have, and the location runs without it.
TEST_F(LevelSpawn, MissingAssistantPoolEndsTheLoop) {
    skins.characterPool.erase(skins.characterPool.begin() + 1);
    levelConfig.initialCustomerCount = 1;
    platform::LogCapture log;
    levelObject->SetShown(true);
    Seconds(3.0);
    EXPECT_TRUE(level->assistants.empty());
    EXPECT_EQ(level->customers.size(), 1u);
    EXPECT_EQ(Released(), 0);
    EXPECT_EQ(log.CountContaining("No look pool named \"Assistant\"", platform::LogLevel::Error), 1);
}

}  // namespace
}  // namespace level_test
