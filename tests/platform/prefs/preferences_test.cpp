/*
 * Checks which store the Preferences facade hands out and which folder DefaultDataDir picks from
 * the environment. The facade's choice of store is shared by the whole process, so the fixture
 * resets it around each test. The folder test changes environment variables through a guard that
 * puts them back.
 */
#include "platform/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Statics.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace platform {
namespace {

class PrefsFacadeTest : public ::testing::Test {
protected:
    void SetUp() override { Statics::ResetAll(); }
    // The reset after the body keeps a store chosen or filled here from showing up in a later
    // test.
    void TearDown() override { Statics::ResetAll(); }
};

TEST_F(PrefsFacadeTest, UseSwitchesStoresAndNullGoesBackToTheOwnedOne) {
    PreferenceStore& owned = Preferences::Store();
    owned.SetInt("Diamond", 3);

    MemoryPreferenceStore mine;
    Preferences::Use(&mine);
    EXPECT_EQ(&Preferences::Store(), &mine);
    Preferences::Store().SetInt("Diamond", 9);
    EXPECT_EQ(mine.GetInt("Diamond", 0), 9);

    Preferences::Use(nullptr);
    // The same address and the value 3, not 9, show that the owned store was kept untouched while
    // the other was in use.
    EXPECT_EQ(&Preferences::Store(), &owned);
    EXPECT_EQ(Preferences::Store().GetInt("Diamond", 0), 3);
}

TEST_F(PrefsFacadeTest, ResetGivesAFreshMemoryStore) {
    Preferences::Store().SetString("UserName", "Ann");
    MemoryPreferenceStore mine;
    Preferences::Use(&mine);
    Statics::ResetAll();
    EXPECT_NE(&Preferences::Store(), &mine);
    EXPECT_FALSE(Preferences::Store().HasKey("UserName"));
}

// Sets the two variables for one case and puts them back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        // Copied into a string, because the pointer from getenv may no longer hold the old value
        // after setenv.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedVariable() {
        // An empty optional means the variable was unset, which is not the same as set to an empty
        // string, so it is unset again.
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PrefsDataDirTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // null: unset
        const char* expected;
    };
    // Only the absolute path is followed. An empty, unset or relative XDG_DATA_HOME falls back to
    // the folder under HOME.
    const std::vector<Case> cases = {
        {"/srv/data", "/srv/data/pellmora"},
        {"", "/home/ann/.local/share/pellmora"},
        {nullptr, "/home/ann/.local/share/pellmora"},
        {"relative/data", "/home/ann/.local/share/pellmora"},
    };
    ScopedVariable home("HOME", "/home/ann");
    for (const Case& c : cases) {
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir().string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace platform
