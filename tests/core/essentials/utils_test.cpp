/*
 * Checks the random picks, the random point in a box and the interpolation of Utils. The fixture
 * resets the static state and seeds the picks with 42 before each of its tests, so a sequence can
 * be repeated by seeding again. Picks draw from a generator of their own, while points in a
 * collider draw from the engine's current one, and the tests keep the two apart.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/essentials/Utils.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/random/Random.h"

namespace {

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        Utils::Seed(42);
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    static std::vector<int> Picks(const std::vector<int>& list, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(Utils::GetRandomItem(list));
        return out;
    }
    // A hundred distinct values make it practically impossible for two different sequences of 12
    // or 20 picks to agree by chance.
    const std::vector<int> hundred = [] {
        std::vector<int> v;
        for (int i = 0; i < 100; ++i) v.push_back(i);
        return v;
    }();
};

TEST_F(UtilsTest, PicksAreUniformOverTheList) {
    const std::vector<int> list{10, 20, 30, 40};
    std::map<int, int> counts;
    for (int i = 0; i < 40000; ++i) ++counts[Utils::GetRandomItem(list)];
    ASSERT_EQ(counts.size(), 4u);
    // The standard deviation of each count is about 87, so 500 leaves wide room for chance while
    // still showing a skewed pick.
    for (auto [value, count] : counts) EXPECT_NEAR(count, 10000, 500) << value;
}

TEST_F(UtilsTest, ASeedRepeatsItsSequence) {
    const auto first = Picks(hundred, 20);
    Utils::Seed(42);
    EXPECT_EQ(Picks(hundred, 20), first);
    Utils::Seed(43);
    EXPECT_NE(Picks(hundred, 20), first);
}

TEST_F(UtilsTest, AOneElementListStillAdvancesTheGenerator) {
    EXPECT_EQ(Utils::GetRandomItem(std::vector<int>{7}), 7);
    const auto afterOne = Picks(hundred, 20);
    Utils::Seed(42);
    // Discarding one pick after the same seed stands in for the one-element pick, so the two
    // sequences match only if that pick used up one draw as well.
    Picks(hundred, 1);
    EXPECT_EQ(Picks(hundred, 20), afterOne);
}

TEST_F(UtilsTest, PicksNeverTouchTheEnginesRandomSource) {
    // A copy taken before the picks gives the next bits the engine would have drawn; any draw in
    // between would shift them.
    platform::Random before = platform::Random::Current();
    Picks(hundred, 10);
    EXPECT_EQ(platform::Random::Current().NextBits(), before.NextBits());
}

TEST_F(UtilsTest, EveryRunStartsFromADifferentSeed) {
    // Drops the seed that SetUp gave, so that the picks have to find one for themselves.
    platform::Statics::ResetAll();
    const auto first = Picks(hundred, 12);
    platform::Statics::ResetAll();
    EXPECT_NE(Picks(hundred, 12), first);
}

TEST_F(UtilsTest, PicksFromListsOfAnyElement) {
    platform::Object a, b;
    const std::vector<platform::Ref<platform::Object>> refs{platform::Ref<platform::Object>(&a)};
    EXPECT_EQ(Utils::GetRandomItem(refs).Get(), &a);
    const std::vector<platform::Object*> pointers{&b};
    EXPECT_EQ(Utils::GetRandomItem(pointers), &b);
    const std::vector<std::string> names{"left", "right"};
    const std::string picked = Utils::GetRandomItem(&names);
    EXPECT_TRUE(picked == "left" || picked == "right");
}

TEST_F(UtilsTest, AMissingOrEmptyListIsAnInvalidOperation) {
    auto message = [](auto&& pick) {
        try {
            pick();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        // Returned when nothing was thrown, so a silent success shows up as a differing text.
        return std::string("no error");
    };
    EXPECT_EQ(message([] { Utils::GetRandomItem(std::vector<int>{}); }), "List is null or empty.");
    EXPECT_EQ(message([] { Utils::GetRandomItem(std::vector<std::string>{}); }), "List is null or empty.");
    EXPECT_EQ(message([] { Utils::GetRandomItem(static_cast<const std::vector<double>*>(nullptr)); }),
              "List is null or empty.");
}

TEST_F(UtilsTest, APointInTheColliderDrawsXThenYThenZFromTheEngine) {
    platform::Random engine(99), expected(99);
    platform::Random::SetCurrent(&engine);
    // Centre and half sizes: x runs over 1 ± 0.5, y over 2 ± 2 and z over 3 ± 4, which are the
    // three ranges drawn below.
    const platform::Bounds box{{1, 2, 3}, {0.5f, 2, 4}};
    const glm::vec3 p = Utils::GetRandomPointInCollider(box);
    // Drawn in separate statements because the order in which function arguments are evaluated is
    // not fixed, and the order of the draws is what is tested.
    const float x = expected.Range(0.5f, 1.5f);
    const float y = expected.Range(0.0f, 4.0f);
    const float z = expected.Range(-1.0f, 7.0f);
    EXPECT_EQ(p, glm::vec3(x, y, z));
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(box.Contains(Utils::GetRandomPointInCollider(&box)));
    // The generator is a local variable, so the engine must let go of it before the test ends.
    platform::Random::SetCurrent(nullptr);
}

TEST_F(UtilsTest, AZeroSizeColliderGivesItsCentre) {
    const platform::Bounds point{{-3, 0.25f, 8}, {0, 0, 0}};
    EXPECT_EQ(Utils::GetRandomPointInCollider(point), point.center);
}

TEST_F(UtilsTest, AMissingColliderFails) {
    EXPECT_THROW(Utils::GetRandomPointInCollider(static_cast<const platform::Bounds*>(nullptr)), std::logic_error);
}

TEST(UtilsLerp, IsUnclamped) {
    struct Case {
        double t, expected;
    };
    // The factor is not held to 0..1: at 1.5 the result is 10 + 10 * 1.5 = 25, and at -1 it is 0.
    for (Case c : {Case{0, 10}, Case{0.5, 15}, Case{1, 20}, Case{1.5, 25}, Case{-1, 0}})
        EXPECT_DOUBLE_EQ(Utils::Lerp(10, 20, c.t), c.expected) << "t = " << c.t;
    EXPECT_DOUBLE_EQ(Utils::Lerp(20, 10, 2), 0);
}

}  // namespace
