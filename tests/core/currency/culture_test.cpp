/*
 * Checks how a locale name becomes a pair of separators, which environment variable supplies that
 * name, and how an override and a statics reset change the current culture. The table test calls
 * the name lookup directly. The fixture's tests change the process environment and then reset the
 * statics, so that the next read of the current culture starts over. The last test follows the
 * result into the text of an amount.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/currency/CurrencyFormat.h"
#include "platform/core/Statics.h"
#include "platform/device/Culture.h"

namespace {

using platform::Culture;
using platform::NumberCulture;

// The decimal separator comes first, the group separator second.
const NumberCulture kPoint{".", ","};
const NumberCulture kComma{",", "."};
// The group separator is a no-break space, two bytes in UTF-8, so it does not fit in a single
// char.
const NumberCulture kCommaSpace{",", "\u00A0"};

TEST(CultureTest, FromLocaleName) {
    struct Case {
        const char* name;
        NumberCulture culture;
    };
    // The language part alone decides, whatever its case and whether "_", "-", "." or "@" follows
    // it. It must match as a whole: "defr" starts with "de" but falls back to the point, as
    // unknown names do.
    const std::vector<Case> cases{
        {"de_DE.UTF-8", kComma},
        {"es_ES", kComma},
        {"it_IT.UTF-8", kComma},
        {"nl_NL", kComma},
        {"pt-BR", kComma},
        {"pl_PL", kComma},
        {"tr_TR", kComma},
        {"sv_SE", kComma},
        {"da_DK", kComma},
        {"fi_FI", kComma},
        {"nb_NO", kComma},
        {"DE_at", kComma},
        {"de@euro", kComma},
        {"fr_FR.UTF-8", kCommaSpace},
        {"ru_RU", kCommaSpace},
        {"en_US.UTF-8", kPoint},
        {"ja_JP", kPoint},
        {"C", kPoint},
        {"C.UTF-8", kPoint},
        {"POSIX", kPoint},
        {"", kPoint},
        {"defr", kPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Culture::FromLocaleName(c.name), c.culture);
    }
}

// Sets the locale variables for one test and puts the process's own back afterwards.
class CultureEnvironmentTest : public testing::Test {
protected:
    // Listed in order of precedence. The saved values are matched to these names by index.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The text is copied because a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept apart from an empty one.
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Starts every test with all three unset, so the locale of the machine has no influence.
        SetLocale(nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        for (size_t i = 0; i < _saved.size(); ++i) Set(kNames[i], _saved[i] ? _saved[i]->c_str() : nullptr);
        // Comes after the variables are restored, so no culture read during the test is left for
        // the next one.
        platform::Statics::ResetAll();
    }

    static void Set(const char* name, const char* value) {
        if (value) {
            // The last argument makes setenv replace an existing value.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // The environment is read once, so each change starts from fresh statics.
    static void SetLocale(const char* all, const char* numeric, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_NUMERIC", numeric);
        Set("LANG", lang);
        platform::Statics::ResetAll();
    }

private:
    std::vector<std::optional<std::string>> _saved;
};

TEST_F(CultureEnvironmentTest, FirstSetVariableWins) {
    EXPECT_EQ(Culture::Current(), kPoint);
    SetLocale(nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(Culture::Current(), kComma);
    SetLocale(nullptr, "en_GB.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(Culture::Current(), kPoint);
    SetLocale("", "fr_FR.UTF-8", "en_GB.UTF-8");  // an empty variable counts as unset
    EXPECT_EQ(Culture::Current(), kCommaSpace);
    // "C" is a set value like any other, so it hides the two variables after it.
    SetLocale("C", "fr_FR.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(Culture::Current(), kPoint);
}

TEST_F(CultureEnvironmentTest, OverrideWinsUntilClearedOrReset) {
    SetLocale(nullptr, nullptr, "de_DE.UTF-8");
    Culture::SetOverride(kPoint);
    EXPECT_EQ(Culture::Current(), kPoint);
    // An empty optional clears the override, and the environment's culture shows through again.
    Culture::SetOverride(std::nullopt);
    EXPECT_EQ(Culture::Current(), kComma);

    Culture::SetOverride(kCommaSpace);
    // The reset drops the override but not the environment variables, so German separators return.
    platform::Statics::ResetAll();
    EXPECT_EQ(Culture::Current(), kComma);
}

TEST_F(CultureEnvironmentTest, AmountsFollowTheDeviceLocale) {
    SetLocale(nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(CurrencyFormat::GetShortNotation(1234), "1,2K");
    // 999950 is 999.95K, which rounds to 1000 at one decimal. The unit stays K, so the group
    // separator appears.
    EXPECT_EQ(CurrencyFormat::GetShortNotation(999950), "1.000K");
    SetLocale(nullptr, nullptr, "fr_FR.UTF-8");
    EXPECT_EQ(CurrencyFormat::GetShortNotation(999950), "1\u00A0000K");
}

}  // namespace
