/*
 * Checks how a mesh is drawn from a weighted list, how a pool combines a head and a body, and how
 * editing rescales the weights. The fixture owns eight meshes whose addresses serve as identities,
 * so a returned pointer can be turned back into an index. The draw tests copy the current
 * generator, work out the expected picks from the copy and then make the real call, which has to
 * use the same draws in the same order. The last two tests load their configuration through a
 * content library instead of building it in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/CharacterSkinConfig.h"
#include "core/config/CharacterTypePool.h"
#include "platform/content/ContentLibrary.h"
#include "platform/random/Random.h"

namespace {

// Built from __FILE__, so the fixtures are read from the source tree at run time and that path
// must still resolve where the test runs.
std::filesystem::path SkinModelFixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

class LookPoolTest : public pellmora::test::EngineTest {
protected:
    // Weight i is paired with mesh i, so a position in the list is also the mesh index. At most
    // eight weights fit.
    std::vector<MeshProbability> List(const std::vector<float>& weights) {
        std::vector<MeshProbability> list;
        for (std::size_t i = 0; i < weights.size(); ++i) list.push_back({&meshes[i], weights[i]});
        return list;
    }
    // Null and foreign pointers give -1, so a wrong pick shows up as a plain number in the failure
    // text.
    int IndexOf(const platform::Mesh* mesh) const {
        for (int i = 0; i < 8; ++i)
            if (mesh == &meshes[i]) return i;
        return -1;
    }
    // A copy of the game's generator: the draws the next call will see.
    platform::Random Upcoming() const { return platform::Random::Current(); }

    // The lists point into this array, so they are valid only as long as the fixture.
    platform::Mesh meshes[8];
};

// Weights 1, 1, 2: a draw up to 1 takes the first, up to 2 the second, the rest the third.
TEST_F(LookPoolTest, PickFollowsTheRunningSumOfWeights) {
    const auto list = List({1, 1, 2});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The copy must be taken before the real call, which moves the current generator on. The
        // upper limit is the sum of the weights, 1 + 1 + 2 = 4.
        const float r = Upcoming().Range(0.0f, 4.0f);
        // A draw that lands on a boundary belongs to the earlier entry: 1.0 gives 0, 1.5 gives 1
        // and 2.5 gives 2.
        const int expected = r <= 1.0f ? 0 : r <= 2.0f ? 1 : 2;
        const int picked = IndexOf(CharacterSkinConfig::SelectMeshByProbability(list));
        ASSERT_EQ(picked, expected) << "draw " << r;
        seen.insert(picked);
    }
    // Makes sure the 200 draws reached all three branches, or the comparison above would prove
    // less than it seems to.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LookPoolTest, ZeroWeightsPickTheFirstAndAnEmptyListNothing) {
    // This fits the running-sum rule: the total is 0, a draw from 0 to 0 is 0, and 0 <= 0 already
    // holds at the first entry.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CharacterSkinConfig::SelectMeshByProbability(List({0, 0, 0})), &meshes[0]);
    EXPECT_EQ(CharacterSkinConfig::SelectMeshByProbability({}), nullptr);
    EXPECT_FLOAT_EQ(CharacterSkinConfig::GetTotalProbability(List({0.5f, 2, 7.25f})), 9.75f);
}

// One draw for the head list, one for the head, one for the body, in that order.
TEST_F(LookPoolTest, LookDrawsHeadListThenHeadThenBody) {
    CharacterTypePool pool;
    // No mesh is shared between the lists: 0 and 1 are male heads, 2 and 3 female heads, 4 to 6
    // bodies. An index therefore also tells which list was used.
    pool.maleHeadMeshes = {{&meshes[0], 1}, {&meshes[1], 1}};
    pool.femaleHeadMeshes = {{&meshes[2], 1}, {&meshes[3], 1}};
    pool.bodyMeshes = {{&meshes[4], 1}, {&meshes[5], 1}, {&meshes[6], 1}};
    pool.male = 0.5f;
    for (int i = 0; i < 50; ++i) {
        // A single copy is advanced through all three draws, because each draw depends on the
        // state the one before it left. It is renewed every round, since GetCharacter advances the
        // real generator.
        platform::Random next = Upcoming();
        // The comparison is strict, so a value of exactly 0.5 counts as female.
        const bool male = next.Value() < 0.5f;
        const float headDraw = next.Range(0.0f, 2.0f);
        const float bodyDraw = next.Range(0.0f, 3.0f);
        // For example, a first value of 0.7 selects the female list at offset 2, and a head draw
        // of 0.4 gives mesh 2. A body draw of 2.5 then gives 4 + 2 = 6.
        const int head = (male ? 0 : 2) + (headDraw <= 1.0f ? 0 : 1);
        const int body = 4 + (bodyDraw <= 1.0f ? 0 : bodyDraw <= 2.0f ? 1 : 2);

        auto [bodyMesh, headMesh, prop] = pool.GetCharacter();
        ASSERT_EQ(IndexOf(headMesh), head);
        ASSERT_EQ(IndexOf(bodyMesh), body);
        EXPECT_EQ(prop, nullptr);
    }
}

TEST_F(LookPoolTest, MaleShareChoosesTheHeadList) {
    CharacterTypePool pool;
    pool.maleHeadMeshes = {{&meshes[0], 1}};
    pool.femaleHeadMeshes = {{&meshes[1], 1}};
    // The two ends of the share: 0 must never give a male head and 1 must never give a female one.
    for (float share : {0.0f, 1.0f}) {
        pool.male = share;
        for (int i = 0; i < 100; ++i) {
            auto [body, head, prop] = pool.GetCharacter();
            EXPECT_EQ(head, share == 0.0f ? &meshes[1] : &meshes[0]);
            EXPECT_EQ(body, nullptr);  // no bodies in this pool
        }
    }
}

TEST_F(LookPoolTest, EditingRescalesWeightsToAHundred) {
    struct Case {
        std::vector<float> weights;
        std::vector<float> rescaled;
    };
    // Each weight becomes weight * 100 / total, rounded to a whole number. For 1 and 2 that is
    // 33.3 and 66.7, stored as 33 and 67.
    const Case cases[] = {
        {{1, 2}, {33, 67}},
        {{1, 1}, {50, 50}},
        {{0.5f, 3.5f}, {12, 88}},   // 12.5 and 87.5 go to the even neighbour
        {{1, 1, 1}, {33, 33, 33}},  // each share rounds on its own
        {{0, 3}, {0, 100}},
        {{7}, {100}},
        {{-1, 2}, {0, 100}},               // -100 and 200 before clamping
        {{0, 0}, {0, 0}},                  // nothing to scale
        {{33.3f, 66.7f}, {33.3f, 66.7f}},  // already a hundred
        {{}, {}},
    };
    CharacterSkinConfig config;
    for (const Case& c : cases) {
        // All three lists get the same weights, so a case fails if the rescaling leaves one of
        // them out.
        CharacterTypePool pool;
        pool.maleHeadMeshes = List(c.weights);
        pool.femaleHeadMeshes = List(c.weights);
        pool.bodyMeshes = List(c.weights);
        config.characterPool.push_back(pool);
    }
    // One call covers every pool, so the results are matched to the cases by their index in
    // characterPool.
    config.OnValueChanged();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CharacterTypePool& pool = config.characterPool[i];
        for (const auto* list : {&pool.maleHeadMeshes, &pool.femaleHeadMeshes, &pool.bodyMeshes}) {
            std::vector<float> weights;
            for (const MeshProbability& entry : *list) weights.push_back(entry.probability);
            // Exact comparison works because whole numbers of this size are exact in a float, and
            // the 33.3 and 66.7 row must come back untouched.
            EXPECT_EQ(weights, cases[i].rescaled) << "case " << i;
            ASSERT_EQ(list->size(), cases[i].weights.size());
            // Rescaling may change only the weights; the order and the mesh pointers have to
            // survive.
            for (std::size_t k = 0; k < list->size(); ++k) EXPECT_EQ((*list)[k].mesh, &meshes[k]);
        }
    }
}

TEST_F(LookPoolTest, AutoUpdateOffKeepsAuthoredWeights) {
    platform::ContentLibrary library(SkinModelFixtures());
    auto* config = library.Asset<CharacterSkinConfig>("config/skins_fixed");
    ASSERT_NE(config, nullptr);
    // Had the weights been rescaled here, 3 and 1 would have become 75 and 25.
    config->OnValueChanged();
    const CharacterTypePool& pool = config->characterPool.at(0);
    EXPECT_EQ(pool.characterPoolType, "Visitor");
    ASSERT_EQ(pool.bodyMeshes.size(), 2u);
    EXPECT_EQ(pool.bodyMeshes[0].probability, 3.0f);
    EXPECT_EQ(pool.bodyMeshes[1].probability, 1.0f);
    // An entry without a mesh stays in the list as null and keeps its weight.
    EXPECT_EQ(pool.bodyMeshes[1].mesh, nullptr);
    EXPECT_TRUE(pool.femaleHeadMeshes.empty());
    EXPECT_EQ(pool.male, 1.0f);
}

// The authored pools the game asks for, as the game loads them.
TEST_F(LookPoolTest, AuthoredPoolsAreCompleteAndSumToAHundred) {
    platform::ContentLibrary library(platform::ContentLibrary::DefaultRoot());
    // The library must be current before Instance() is called. The identity check below shows that
    // both routes lead to the same asset.
    platform::ContentLibrary::SetCurrent(&library);
    CharacterSkinConfig* config = CharacterSkinConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config, library.Asset<CharacterSkinConfig>("config/skins"));

    for (const char* name : {"Customer", "Assistant", "Doctor"}) {
        SCOPED_TRACE(name);
        const CharacterTypePool* pool = nullptr;
        for (const CharacterTypePool& p : config->characterPool)
            if (p.characterPoolType == name) {
                pool = &p;
                break;
            }
        ASSERT_NE(pool, nullptr);
        // Strictly between 0 and 1, so that either head list can be chosen.
        EXPECT_GT(pool->male, 0.0f);
        EXPECT_LT(pool->male, 1.0f);
        for (const auto* list : {&pool->maleHeadMeshes, &pool->femaleHeadMeshes, &pool->bodyMeshes}) {
            EXPECT_FALSE(list->empty());
            // The sum must be exactly 100. Three weights of 33, which the rescaling itself can
            // produce, add up to 99 and would fail here.
            EXPECT_EQ(CharacterSkinConfig::GetTotalProbability(*list), 100.0f);
            for (const MeshProbability& entry : *list) {
                ASSERT_NE(entry.mesh, nullptr);
                EXPECT_TRUE(std::set<std::string>({"box", "capsule", "sphere", "cylinder"}).count(entry.mesh->shape))
                    << entry.mesh->name;
            }
        }
        auto [body, head, prop] = pool->GetCharacter();
        EXPECT_NE(body, nullptr);
        EXPECT_NE(head, nullptr);
    }
}

}  // namespace
