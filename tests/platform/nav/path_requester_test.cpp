#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "NavTest.h"

using namespace platform;
using pellmora::test::NavTest;

namespace {

class PathRequesterTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        Floor("floor", {0, 0, 0}, {20, 12});
        Wall("wall south", 0, -6, 2);
        Wall("wall north", 0, 3.2f, 6);
        Nav().Scan();
    }
    const glm::vec3 from{-6, 0, -3}, to{6, 0, -3};
};

enum class Stop { Cancel, Destroy, CancelWhileSearching };

struct StopCase {
    const char* name;
    Stop stop;
};

class StoppedRequestTest : public PathRequesterTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedRequestTest, NeverCallsBack) {
    const Stop stop = GetParam().stop;
    // One search step a frame keeps the search running for many frames.
    if (stop == Stop::CancelWhileSearching) Nav().settings.maxIterationsPerFrame = 1;
    PathRequester* who = Character();
    Answer answer;
    Ask(who, from, to, answer);
    if (stop == Stop::CancelWhileSearching) {
        Frames(2);
        ASSERT_FALSE(answer.result) << "the search ended too soon to cancel it midway";
    }
    if (stop == Stop::Destroy) {
        engine->Destroy(&who->node());
    } else {
        who->Cancel();
        EXPECT_FALSE(who->IsPending());
    }
    Frames(60);
    EXPECT_EQ(answer.calls, 0);

    // The queue is not held up by what was stopped.
    Nav().settings.maxIterationsPerFrame = 2000;
    EXPECT_FALSE(PathBetween(from, to).error);
}

INSTANTIATE_TEST_SUITE_P(Nav, StoppedRequestTest,
                         ::testing::Values(StopCase{"Cancel", Stop::Cancel}, StopCase{"Destroy", Stop::Destroy},
                                           StopCase{"CancelWhileSearching", Stop::CancelWhileSearching}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PathRequesterTest, ANewRequestReplacesTheWaitingOne) {
    PathRequester* who = Character();
    Answer first, second;
    Ask(who, from, to, first);
    Ask(who, to, from, second);
    ASSERT_TRUE(AwaitAnswer(second));
    Frames(5);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(who->IsPending());
    EXPECT_LT(glm::distance(second.result->waypoints.back(), from), 0.1f);
}

TEST_F(PathRequesterTest, ASearchRunningWhenTheMeshChangesSearchesTheNewMesh) {
    Nav().settings.maxIterationsPerFrame = 1;
    Answer answer;
    Ask(Character(), from, to, answer);
    Frames(2);
    ASSERT_FALSE(answer.result) << "the search ended too soon";
    BoxCollider* door = Wall("door", 0, 2, 3.2f);
    Nav().UpdateBounds(door->WorldBounds());
    ASSERT_TRUE(AwaitAnswer(answer, 200));
    EXPECT_TRUE(answer.result->error);
    EXPECT_NE(answer.result->errorText.find("cannot be reached"), std::string::npos) << answer.result->errorText;
}

TEST_F(PathRequesterTest, MoreRequestsThanThePathQueueHoldsAreAllAnswered) {
    constexpr int kCount = 20;
    std::vector<Answer> answers(kCount);
    for (int i = 0; i < kCount; ++i) {
        const float z = -5.0f + 0.5f * static_cast<float>(i);
        Ask(Character(), {-8, 0, z}, {8, 0, -z}, answers[i]);
    }
    for (int frame = 0; frame < 30; ++frame) Frames(1);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(answers[i].calls, 1) << "request " << i;
        if (answers[i].result) {
            EXPECT_FALSE(answers[i].result->error) << i << ": " << answers[i].result->errorText;
        }
    }
}

}  // namespace
