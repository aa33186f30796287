/*
 * Checks where DeviceInfo gets its answers: from an override if that field is set, otherwise from
 * the system. The parsing of locale names, os-release text and the model file is tested through
 * static helpers fed with tables of input. The language tests change real environment variables,
 * which belong to the whole process, so the fixture saves and restores them. System values are
 * kept after the first read, so a test that changes their source must call Statics::ResetAll
 * before it asks again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "TempDir.h"
#include "platform/core/Statics.h"
#include "platform/device/DeviceInfo.h"

namespace {

using platform::DeviceInfo;
using platform::DeviceInfoOverrides;
using platform::DeviceType;

// Restores the locale variables a test changes.
class DeviceInfoTest : public ::testing::Test {
protected:
    // Listed from strongest to weakest, the order in which SystemLanguage consults them. Locale()
    // indexes this array with its arguments, so the two orders must agree.
    static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        // A variable that is not set gets no entry, which is how TearDown knows to unset it rather
        // than set it to an empty string.
        for (const char* name : kLocaleVariables)
            if (const char* value = std::getenv(name)) saved[name] = value;
        platform::Statics::ResetAll();
    }
    void TearDown() override {
        for (const char* name : kLocaleVariables) {
            auto it = saved.find(name);
            if (it != saved.end()) {
                setenv(name, it->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        // Drops a language read under the test's locale, so that it does not outlive the restored
        // variables.
        platform::Statics::ResetAll();
    }

    // A null argument unsets the variable, while "" sets it to an empty value. The tests need
    // both, since a system may have either.
    static void Locale(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) {
                setenv(kLocaleVariables[i], values[i], 1);
            } else {
                unsetenv(kLocaleVariables[i]);
            }
        }
    }

    std::map<std::string, std::string> saved;
};

TEST_F(DeviceInfoTest, OverridesWinFieldByField) {
    // These depend on the machine, so they are read before any override is set and serve as the
    // expected values for the fields left alone.
    const std::string systemModel = DeviceInfo::DeviceModel();
    const std::string systemOs = DeviceInfo::OperatingSystem();
    EXPECT_EQ(DeviceInfo::Type(), DeviceType::Desktop);
    EXPECT_EQ(DeviceInfo::DeviceTypeName(DeviceInfo::Type()), "Desktop");

    DeviceInfoOverrides overrides;
    overrides.appVersion = "2.4.1";
    overrides.systemLanguage = "Japanese";
    overrides.deviceType = DeviceType::Mobile;
    DeviceInfo::SetOverrides(overrides);
    EXPECT_EQ(DeviceInfo::AppVersion(), "2.4.1");
    EXPECT_EQ(DeviceInfo::SystemLanguage(), "Japanese");
    EXPECT_EQ(DeviceInfo::Type(), DeviceType::Mobile);
    EXPECT_EQ(DeviceInfo::DeviceModel(), systemModel);
    EXPECT_EQ(DeviceInfo::OperatingSystem(), systemOs);

    overrides.deviceModel = "Test Bench 3000";
    overrides.operatingSystem = "TestOS 1.0";
    DeviceInfo::SetOverrides(overrides);
    EXPECT_EQ(DeviceInfo::DeviceModel(), "Test Bench 3000");
    EXPECT_EQ(DeviceInfo::OperatingSystem(), "TestOS 1.0");

    platform::Statics::ResetAll();
    // The real version is not known here, so the test only checks that the override is gone.
    EXPECT_NE(DeviceInfo::AppVersion(), "2.4.1");
    EXPECT_EQ(DeviceInfo::DeviceModel(), systemModel);
    EXPECT_EQ(DeviceInfo::Type(), DeviceType::Desktop);
}

TEST_F(DeviceInfoTest, LanguageNameOfLocale) {
    // The language is the part before the first _, -, . or @, in any case:
    // "fr_FR.ISO-8859-15@euro" comes down to "fr". A three-letter code counts if it is a known
    // one, as "fil" is and "eng" is not. C and POSIX are locales without a language.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "English"},       {"en_US.UTF-8", "English"},
        {"EN_gb", "English"},    {"de_DE", "German"},
        {"pt-BR", "Portuguese"}, {"fr_FR.ISO-8859-15@euro", "French"},
        {"sr@latin", "Serbian"}, {"nb_NO.UTF-8", "Norwegian"},
        {"fil_PH", "Filipino"},  {"zh_CN.UTF-8", "Chinese"},
        {"xx_YY", "Unknown"},    {"e", "Unknown"},
        {"eng", "Unknown"},      {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},  {"POSIX", "Unknown"},
        {"", "Unknown"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(DeviceInfo::LanguageName(locale), name) << locale;
}

TEST_F(DeviceInfoTest, OsReleaseNamePrefersThePrettyNameAndUnquotesIt) {
    // PRETTY_NAME wins even though NAME stands before it in the text. Values may be in double
    // quotes, single quotes or none, and text with neither key gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME='Arch Linux'\n", "Arch Linux"},
        {"NAME=Alpine\nID=alpine", "Alpine"},
        {"# no names here\nID=x\n", ""},
        {"", ""},
    };
    for (auto [text, name] : cases) EXPECT_EQ(DeviceInfo::OsReleaseName(text), name) << text;
}

TEST_F(DeviceInfoTest, SystemLanguageFollowsTheLocaleVariablesInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    // Each row takes away the variable that decided the one before. The third row shows that an
    // empty value is passed over just like one that is not set.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "es_ES", "German"},
        {nullptr, "fr_FR", "es_ES", "French"},
        {"", "", "es_ES", "Spanish"},
        {nullptr, nullptr, "it_IT.UTF-8", "Italian"},
        {nullptr, nullptr, nullptr, "Unknown"},
    };
    for (const Case& c : cases) {
        Locale(c.lcAll, c.lcMessages, c.lang);
        // Without this reset the language from the first row would be kept, and the later rows
        // would all get German.
        platform::Statics::ResetAll();
        EXPECT_EQ(DeviceInfo::SystemLanguage(), c.language) << c.language;
    }
}

TEST_F(DeviceInfoTest, SystemValuesAreReadOnce) {
    Locale(nullptr, nullptr, "pl_PL");
    EXPECT_EQ(DeviceInfo::SystemLanguage(), "Polish");
    // The change has no effect until the reset: the answer stays Polish, and then becomes Russian.
    Locale(nullptr, nullptr, "ru_RU");
    EXPECT_EQ(DeviceInfo::SystemLanguage(), "Polish");
    platform::Statics::ResetAll();
    EXPECT_EQ(DeviceInfo::SystemLanguage(), "Russian");
}

TEST_F(DeviceInfoTest, ModelIsTheTrimmedFirstLineOfTheDmiFile) {
    pellmora::test::TempDir folder{"dmi"};
    const std::filesystem::path& dir = folder.path();
    // Spaces and tabs are cut from both ends and later lines are ignored, so "  Mini PC \t"
    // followed by a revision line gives "Mini PC". A first line with nothing left falls back to
    // "Desktop".
    const std::pair<const char*, const char*> cases[] = {
        {"ThinkStation P3\n", "ThinkStation P3"},
        {"  Mini PC \t\nrevision 2\n", "Mini PC"},
        {"\n", "Desktop"},
        {"   ", "Desktop"},
        {"", "Desktop"},
    };
    for (auto [content, model] : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read. Opening it also empties the file of the previous row's content.
        std::ofstream(dir / "product_name") << content;
        EXPECT_EQ(DeviceInfo::ModelFromFile(dir / "product_name"), model) << content;
    }
    // A file that cannot be found takes the same fallback as a blank one.
    EXPECT_EQ(DeviceInfo::ModelFromFile(dir / "missing"), "Desktop");
}

}  // namespace
