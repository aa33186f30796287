/*
 * Checks how advert settings are read from and written to JSON, and how AdManager's loading
 * routine layers them. A text is merged into an existing record, so members it leaves out keep
 * their values. The routine applies the saved text first, then waits for the remote configuration,
 * merges its value and saves for the next start.
 */
#include <gtest/gtest.h>

#include "AdsTest.h"
#include "core/config/AdsData.h"
#include "platform/routine/RoutineScheduler.h"

namespace {

struct SetDataCase {
    const char* name;
    const char* json;
    AdsData expected;
};

class AdsDataSetTest : public ::testing::TestWithParam<SetDataCase> {};

// Starting from {3, true, false}: only the members the text names change, and text that is
// not an object changes nothing.
TEST_P(AdsDataSetTest, OverwritesOnlyTheNamedMembers) {
    const SetDataCase& c = GetParam();
    // The starting values make a kept member visible: the cut-off text names 7 but must leave 3,
    // and the wrongly typed count leaves 3 while forceRv beside it still changes to true.
    AdsData data{3, true, false};
    data.SetData(c.json);
    EXPECT_EQ(data.minAdsToWatch, c.expected.minAdsToWatch);
    EXPECT_EQ(data.forceInter, c.expected.forceInter);
    EXPECT_EQ(data.forceRv, c.expected.forceRv);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AdsDataSetTest,
    ::testing::Values(
        SetDataCase{"Empty", "", {3, true, false}}, SetDataCase{"OnlyForceRv", R"({"forceRv": true})", {3, true, true}},
        SetDataCase{"All", R"({"minAdsToWatch": 7, "forceInter": false, "forceRv": true})", {7, false, true}},
        SetDataCase{"Malformed", R"({"minAdsToWatch": 7)", {3, true, false}},
        SetDataCase{"NotAnObject", "[1, 2]", {3, true, false}},
        SetDataCase{"WrongTypedMember", R"({"minAdsToWatch": "many", "forceRv": true})", {3, true, true}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AdsDataTest, CopyJsonIsPrettyInDeclarationOrderAndReadsBack) {
    AdsData data{4, false, true};
    EXPECT_EQ(data.CopyJson(), "{\n    \"minAdsToWatch\": 4,\n    \"forceInter\": false,\n    \"forceRv\": true\n}");
    AdsData copy;
    copy.SetData(data.CopyJson());
    EXPECT_EQ(copy.minAdsToWatch, 4);
    EXPECT_TRUE(copy.forceRv);
}

class RemoteAdSettingsTest : public pellmora::test::AdsTest {};

// The saved copy applies at once; the remote value replaces it, and is kept for the next start,
// only once the remote configuration has arrived.
TEST_F(RemoteAdSettingsTest, SavedThenRemoteValuesReachTheSettingsAsset) {
    AdsData::SetSavedJson(R"({"minAdsToWatch": 5})");
    config.adsData = AdsData{1, false, false};
    platform::RoutineService::Start(AdManager::TryLoadingRemoteValues());
    // No frame has run since Start, so the saved copy must be applied in the routine's first step,
    // before it waits for anything.
    EXPECT_EQ(config.adsData.minAdsToWatch, 5);
    analytics.values["ad_setting"] = R"({"forceInter": true})";
    Frames(10);
    EXPECT_FALSE(config.adsData.forceInter) << "nothing remote before the configuration arrives";
    analytics.ready = true;
    Frames(2);
    EXPECT_TRUE(config.adsData.forceInter);
    // The remote text names only forceInter, so the 5 from the saved copy survives the merge.
    EXPECT_EQ(config.adsData.minAdsToWatch, 5);
    // What is saved is the remote text as received, not the merged record, so the 5 is no longer
    // in it.
    EXPECT_EQ(AdsData::SavedJson(), R"({"forceInter": true})");
}

TEST_F(RemoteAdSettingsTest, WithoutARemoteValueTheRecordItselfIsSaved) {
    config.adsData = AdsData{2, true, false};
    analytics.ready = true;
    platform::RoutineService::Start(AdManager::TryLoadingRemoteValues());
    Frames(2);
    EXPECT_EQ(AdsData::SavedJson(), config.adsData.CopyJson());
    EXPECT_EQ(config.adsData.minAdsToWatch, 2);
}

}  // namespace
