/*
 * Exercises the shared-instance look-up of SingletonAsset against a small content folder written
 * to a temporary directory. An instance that was assigned or found earlier is returned as long as
 * it lives; otherwise the current content library is searched for an asset of the type. Tests
 * replace, destroy and reset the held instance to see when that search runs again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/essentials/SingletonAsset.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "TempDir.h"

namespace {

// The type passes itself to its base, which gives each config type an instance of its own.
struct TestSingletonConfig : SingletonAsset<TestSingletonConfig> {
    int value = 0;
    static void Describe(platform::Fields<TestSingletonConfig>& f) { f.Field("value", &TestSingletonConfig::value); }
};

// Has no asset in the set-up content, so its first look-up fails.
struct LonelySingletonConfig : SingletonAsset<LonelySingletonConfig> {
    static void Describe(platform::Fields<LonelySingletonConfig>&) {}
};

// Runs during static initialisation, so both type names are known before a test loads JSON. The
// second registration is attempted only if the first returns true.
const bool kRegistered = platform::ContentRegistry::RegisterAsset<TestSingletonConfig>("TestSingletonConfig") &&
                         platform::ContentRegistry::RegisterAsset<LonelySingletonConfig>("LonelySingletonConfig");

class SingletonAssetTest : public ::testing::Test {
protected:
    // The statics are cleared first, so an instance held from an earlier test cannot answer in
    // place of this content.
    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Log::SetStderr(false);  // the missing-asset errors are expected here
        // Built-in content with two assets of the type; the first by path wins.
        Write("values/b_second.json", R"({"type": "TestSingletonConfig", "value": 2})");
        Write("values/a_first.json", R"({"type": "TestSingletonConfig", "value": 1})");
        // Sorts ahead of the values folder but carries another type, so the search has to pass
        // over it.
        Write("aaa/unrelated.json", R"({"type": "LonelyOtherType"})");
        // A template that names the type is no asset of it. Its path sorts before values/a_first,
        // so it would come first if templates were searched.
        Write("templates/a.json", R"({"name": "Node", "type": "TestSingletonConfig"})");
        library = std::make_unique<platform::ContentLibrary>(dir.path());
        platform::ContentLibrary::SetCurrent(library.get());
    }
    void TearDown() override {
        library.reset();
        platform::Statics::ResetAll();
        platform::Log::SetStderr(true);
    }

    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir.path() / file).parent_path());
        std::ofstream(dir.path() / file) << text;
    }

    pellmora::test::TempDir dir;
    std::unique_ptr<platform::ContentLibrary> library;
};

TEST_F(SingletonAssetTest, AReadBeforeAnyAssignmentFindsTheFirstBuiltInAssetAndKeepsIt) {
    ASSERT_TRUE(kRegistered);
    TestSingletonConfig* found = TestSingletonConfig::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 1);
    // The same pointer, not an equal copy: the library and the singleton share one object.
    EXPECT_EQ(found, library->Asset<TestSingletonConfig>("values/a_first"));
    EXPECT_EQ(TestSingletonConfig::Instance(), found);
}

TEST_F(SingletonAssetTest, AnAssignmentReplacesTheInstance) {
    TestSingletonConfig* second = library->Asset<TestSingletonConfig>("values/b_second");
    // Fills the held instance with a_first, so the assignment below has something to replace.
    TestSingletonConfig::Instance();
    TestSingletonConfig::SetInstance(second);
    EXPECT_EQ(TestSingletonConfig::Instance(), second);
    TestSingletonConfig::SetInstance(nullptr);
    EXPECT_EQ(TestSingletonConfig::Instance()->value, 1) << "nothing held: the look-up again";
}

TEST_F(SingletonAssetTest, ADestroyedInstanceIsNeverHandedOut) {
    auto own = std::make_unique<TestSingletonConfig>();
    own->value = 9;
    TestSingletonConfig::SetInstance(own.get());
    EXPECT_EQ(TestSingletonConfig::Instance()->value, 9);
    // The singleton does not own what it is given. Destroying the object while it is held must
    // make the next read search again and return 1, not the dead object's 9.
    own.reset();
    EXPECT_EQ(TestSingletonConfig::Instance()->value, 1);
}

TEST_F(SingletonAssetTest, WithoutAnAssetOfTheTypeItLogsAndTriesAgainNextTime) {
    platform::LogCapture log;
    EXPECT_EQ(LonelySingletonConfig::Instance(), nullptr);
    EXPECT_EQ(log.Count("No instance of LonelySingletonConfig found in the built-in resources"), 1);
    // A failed search is not remembered, so an asset added afterwards is found on the next read.
    Write("values/lonely.json", R"({"type": "LonelySingletonConfig"})");
    EXPECT_EQ(LonelySingletonConfig::Instance(), library->Asset<LonelySingletonConfig>("values/lonely"));
    // Still the one line from the failed read; the successful one logs nothing.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SingletonAssetTest, AResetForgetsTheInstance) {
    auto own = std::make_unique<TestSingletonConfig>();
    TestSingletonConfig::SetInstance(own.get());
    // With the assigned object still alive, a null result below shows that the reset dropped the
    // reference itself.
    platform::Statics::ResetAll();  // also takes the content library out
    platform::LogCapture log;
    EXPECT_EQ(TestSingletonConfig::Instance(), nullptr);
    EXPECT_EQ(log.Count("No instance of TestSingletonConfig found in the built-in resources"), 1);
}

}  // namespace
