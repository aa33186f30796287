/*
 * Checks how PrefsUtility turns values into stored preferences and back. Bools go to the store as
 * ints, and doubles, decimals, moments and objects as text, so many tests write or read the raw
 * store entry beside the typed call. An unreadable number or moment gives the caller's default and
 * is removed from the store, while an unreadable object throws. The fixture resets the static
 * state around each of its tests; a test that installs its own store has to uninstall it before
 * that store goes out of scope.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "core/prefs/PrefsUtility.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"

using platform::Decimal;
using platform::Preferences;

namespace {

// A memory store that counts every call and can refuse writes.
class CountingStore : public platform::MemoryPreferenceStore {
public:
    // Mutable because the reads are const and have to be counted too.
    mutable int calls = 0;
    bool refuseWrites = false;

    // Write() runs first and may throw, so a refused value never reaches the memory store.
    void SetInt(const std::string& k, int v) override { Write(), MemoryPreferenceStore::SetInt(k, v); }
    int GetInt(const std::string& k, int d) const override { return ++calls, MemoryPreferenceStore::GetInt(k, d); }
    void SetFloat(const std::string& k, float v) override { Write(), MemoryPreferenceStore::SetFloat(k, v); }
    float GetFloat(const std::string& k, float d) const override {
        return ++calls, MemoryPreferenceStore::GetFloat(k, d);
    }
    void SetString(const std::string& k, const std::string& v) override {
        Write(), MemoryPreferenceStore::SetString(k, v);
    }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return ++calls, MemoryPreferenceStore::GetString(k, d);
    }
    bool HasKey(const std::string& k) const override { return ++calls, MemoryPreferenceStore::HasKey(k); }

private:
    void Write() {
        // Counted before the refusal, so a refused write is a call as well.
        ++calls;
        if (refuseWrites) throw platform::PreferenceError();
    }
};

class PrefsUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Statics::ResetAll(); }
    void TearDown() override { platform::Statics::ResetAll(); }

    // Asks for the store at each call, so it follows whatever Preferences::Use has set.
    platform::PreferenceStore& store() { return Preferences::Store(); }
};

// Compares doubles by their bits, because == takes -0.0 and 0.0 for equal.
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// ---- native kinds, bools and the stored forms of the encodings ----

TEST_F(PrefsUtilityTest, FreshStoreAnswersTheCallersDefaultsAndReadsWriteNothing) {
    EXPECT_EQ(PrefsUtility::GetDouble("Money", 0), 0.0);
    EXPECT_EQ(PrefsUtility::GetInt("Diamond", 0), 0);
    EXPECT_EQ(PrefsUtility::GetInt("NormalBox", 1), 1);
    EXPECT_TRUE(PrefsUtility::GetBool("Sound", true));
    EXPECT_FALSE(PrefsUtility::GetBool("EnergySaver", false));
    EXPECT_EQ(PrefsUtility::GetString("UserName", ""), "");
    EXPECT_EQ(PrefsUtility::GetFloat("TotalTime", 0.0f), 0.0f);
    EXPECT_EQ(PrefsUtility::GetDecimal("Dec", Decimal::Parse("2.50")).ToString(), "2.50");
    // The presence tests come after all the reads, to catch a getter that stores its default.
    for (const char* key : {"Money", "Diamond", "NormalBox", "Sound", "EnergySaver", "UserName", "TotalTime", "Dec"})
        EXPECT_FALSE(PrefsUtility::HasKey(key)) << key << " was created by a read";
}

TEST_F(PrefsUtilityTest, EachKindIsKeptInItsStoredForm) {
    PrefsUtility::SetBool("Sound", false);
    PrefsUtility::SetBool("Music", true);
    PrefsUtility::SetDouble("Money", 120.5);
    PrefsUtility::SetDecimal("Dec", Decimal::Parse("-12.340"));
    PrefsUtility::SetFloat("TotalTime", 2.5f);
    PrefsUtility::SetObject("Obj", 1);

    // The defaults in these raw reads differ from what is expected, so a key that was not written,
    // or was written as another kind, cannot pass.
    EXPECT_EQ(store().GetInt("Sound", -1), 0);
    EXPECT_EQ(store().GetInt("Music", -1), 1);
    EXPECT_EQ(store().GetString("Money", "?"), "120.5");
    EXPECT_EQ(store().GetString("Dec", "?"), "-12.340");
    EXPECT_EQ(store().GetFloat("TotalTime", -1.0f), 2.5f);
    // Tag 0x14 (4-byte signed) and 1 little-endian; a change here breaks stored data.
    EXPECT_EQ(store().GetString("Obj", "?"), "FAEAAAA=");
}

TEST_F(PrefsUtilityTest, OnlyAStoredOneReadsAsTrue) {
    struct Case {
        int stored;
        bool defaultValue;
        bool expected;
    };
    // Each default is the opposite of the expected answer, so falling back to it would fail the
    // test.
    for (Case c : {Case{1, false, true}, Case{0, true, false}, Case{2, true, false}, Case{-1, true, false}}) {
        store().SetInt("Flag", c.stored);
        EXPECT_EQ(PrefsUtility::GetBool("Flag", c.defaultValue), c.expected) << "stored " << c.stored;
    }
}

TEST_F(PrefsUtilityTest, SetBoolFalseWinsOverATrueDefault) {
    PrefsUtility::SetBool("Notifications", false);
    EXPECT_FALSE(PrefsUtility::GetBool("Notifications", true));
    PrefsUtility::SetBool("Notifications", true);
    EXPECT_TRUE(PrefsUtility::GetBool("Notifications", false));
}

TEST_F(PrefsUtilityTest, KeysCanBeDeletedOneByOneOrAllAtOnce) {
    PrefsUtility::SetInt("A", 1);
    PrefsUtility::SetString("B", "b");
    PrefsUtility::DeleteKey("A");
    EXPECT_FALSE(PrefsUtility::HasKey("A"));
    EXPECT_TRUE(PrefsUtility::HasKey("B"));
    PrefsUtility::DeleteAll();
    EXPECT_FALSE(PrefsUtility::HasKey("B"));
}

TEST_F(PrefsUtilityTest, EveryCallGoesToTheStoreInUse) {
    CountingStore counting;
    Preferences::Use(&counting);
    PrefsUtility::SetDouble("Money", 3);
    EXPECT_EQ(PrefsUtility::GetDouble("Money", 0), 3.0);
    EXPECT_EQ(PrefsUtility::GetDouble("Money", 0), 3.0);
    // One write and two reads make 3; a presence test before each read would make it 5.
    EXPECT_EQ(counting.calls, 3) << "one store access per operation, nothing cached";
    Preferences::Use(nullptr);
}

TEST_F(PrefsUtilityTest, ARefusedWriteRaisesTheStoresError) {
    CountingStore counting;
    counting.refuseWrites = true;
    Preferences::Use(&counting);
    // The three setters reach the store in different ways, a double and an object as text and a
    // bool as an int, and each has to let the store's own error through.
    EXPECT_THROW(PrefsUtility::SetDouble("Money", 1), platform::PreferenceError);
    EXPECT_THROW(PrefsUtility::SetBool("Sound", true), platform::PreferenceError);
    EXPECT_THROW(PrefsUtility::SetObject("Obj", std::string("x")), platform::PreferenceError);
    Preferences::Use(nullptr);
}

// ---- doubles ----

TEST_F(PrefsUtilityTest, DoublesReadBackBitIdentical) {
    // Chosen for the edges of the format: the smallest subnormal, both zeros' odd one out (-0.0),
    // the largest values, the infinities, and sums and quotients that need all 17 digits.
    const double values[] = {1e300,
                             0.1,
                             0.1 + 0.2,
                             5e-324,
                             -0.0,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             1.0 / 3.0,
                             123456789012345680.0,
                             1e15,
                             1.5e-5,
                             -2.5e-308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        PrefsUtility::SetDouble("Money", v);
        // The default of 7 is not among the values, so a failed read cannot pass for a success.
        EXPECT_EQ(Bits(PrefsUtility::GetDouble("Money", 7)), Bits(v)) << PrefsUtility::DoubleToString(v);
    }
    // NaN is tested apart because it only has to come back as some NaN, not with the same bits.
    PrefsUtility::SetDouble("Money", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(PrefsUtility::GetDouble("Money", 0)));
}

TEST_F(PrefsUtilityTest, AMissingDoubleGivesTheDefaultExactly) {
    // The default has to come back untouched, down to the sign of zero.
    for (double d : {0.0, 120.0, 0.1 + 0.2, -0.0, 5e-324})
        EXPECT_EQ(Bits(PrefsUtility::GetDouble("FirstRunDate", d)), Bits(d)) << d;
}

TEST(PrefsDoubleText, IsTheShortestOfFifteenOrSeventeenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen digits are used if they read back as the same double, otherwise seventeen. For 0.1 +
    // 0.2 fifteen digits give 0.3, which is another double, so the long form is written. Values
    // below 0.0001 take an exponent of at least two digits, and so do those from 10^15 on when
    // fifteen digits are enough: 123456789012345 stays plain, 1e15 does not.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {120.0, "120"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.33333333333333331"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {1.5e-5, "1.5E-05"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        // Seventeen digits keep plain notation up to 10^17.
        {12345678901234568.0, "12345678901234568"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1e100, "1E+100"},
        {-1.2345e300, "-1.2345E+300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefsUtility::DoubleToString(c.value), c.text);
}

TEST(PrefsDoubleText, IgnoresTheProgramsLocale) {
    // Under this locale a stream would write 1234.5 as 1.234,5, because the grouping string asks
    // for groups of three.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object takes over the facet and deletes it when the last copy is gone.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(PrefsUtility::DoubleToString(1234.5), "1234.5");
    EXPECT_EQ(PrefsUtility::StringToDouble("1234.5"), 1234.5);
    EXPECT_EQ(PrefsUtility::DecimalToString(Decimal::Parse("1234.5")), "1234.5");
    // The global locale belongs to the whole process, so leaving it changed would reach the tests
    // that run later.
    std::locale::global(previous);
}

TEST_F(PrefsUtilityTest, AnUnreadableNumberTextThrows) {
    // The whole text has to be a number: a leading space, trailing letters, a decimal comma, an
    // unfinished exponent and hexadecimal are all refused.
    for (const char* text : {"", "abc", "1,5", "1.5x", " 1", "1e", "0x10"})
        EXPECT_THROW(PrefsUtility::StringToDouble(text), std::invalid_argument) << '"' << text << '"';
}

// A stored text that is no number must not stop every start: it is set aside and the default
// comes back, with one line naming the key.
TEST_F(PrefsUtilityTest, AnUnreadableStoredNumberReadsAsTheDefaultAndIsSetAside) {
    // Keeps the expected warnings out of the test output while LogCapture collects them.
    platform::Log::SetStderr(false);
    platform::LogCapture log;
    // Besides plain non-numbers there is one too large for a double, 1e999, and one that starts
    // with a control character.
    for (const std::string& text : std::vector<std::string>{"abc", "", "1e999", "12abc", "\x1b[2J"}) {
        SCOPED_TRACE(text);
        log.Clear();
        store().SetString("Money", text);
        EXPECT_EQ(PrefsUtility::GetDouble("Money", 5), 5.0);
        EXPECT_FALSE(store().HasKey("Money"));
        // The first read removed the key, so this one finds nothing to complain about and the log
        // stays at one line.
        EXPECT_EQ(PrefsUtility::GetDouble("Money", 5), 5.0);
        ASSERT_EQ(log.lines.size(), 1u) << "once, not at every read";
        EXPECT_NE(log.lines[0].text.find("\"Money\""), std::string::npos) << log.lines[0].text;
        // The bad text must not carry its raw control character into the log.
        EXPECT_EQ(log.lines[0].text.find('\x1b'), std::string::npos);
    }
    store().SetString("Dec", "1.2.3");
    EXPECT_EQ(PrefsUtility::GetDecimal("Dec", 7).ToString(), "7");
    EXPECT_FALSE(store().HasKey("Dec"));
    platform::Log::SetStderr(true);
}

// Every stored moment follows the same rule as the numbers: a text that is no date code of the
// calendar is set aside with one line naming its key, and reads as the caller's default (now).
TEST_F(PrefsUtilityTest, AnUnreadableStoredMomentReadsAsTheDefaultAndIsSetAside) {
    const platform::DateTime now = platform::DateTime::FromParts(2026, 6, 1, 10, 0, 0, platform::DateTimeKind::Utc);
    // Stricter than the usual integer parsers, several of which skip a leading space or take a
    // plus sign: here " 12" and "+12" are unreadable too.
    const std::vector<std::string> texts = {
        "abc",
        "",
        "12abc",
        " 12",
        "+12",
        "1e5",
        "0x10",
        "99999999999999999999",  // beyond 64 bits
        "4611686018427387903",   // a tick count past the year 9999
        "\x1b[2J",
    };
    platform::Log::SetStderr(false);
    platform::LogCapture log;
    for (const char* key : {"LastActiveTime", "RewardMultiplayerSeconds", "ShopSmallMultiplayerSeconds",
                            "ShopBigMultiplayerSeconds", "NextRewardTime"}) {
        // Each text is tried under each key, so no key can have a reading rule of its own.
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(key) + " = " + text);
            log.Clear();
            store().SetString(key, text);
            EXPECT_EQ(PrefsUtility::GetMoment(key, now), now);
            EXPECT_FALSE(store().HasKey(key));
            EXPECT_EQ(PrefsUtility::GetMoment(key, now), now);
            ASSERT_EQ(log.lines.size(), 1u) << "once, not at every read";
            EXPECT_NE(log.lines[0].text.find(std::string("\"") + key + "\""), std::string::npos) << log.lines[0].text;
        }
    }
    platform::Log::SetStderr(true);

    // What the layer writes reads back, the kind included.
    const platform::DateTime local = platform::DateTime::FromParts(2026, 6, 1, 12, 0, 0, platform::DateTimeKind::Local);
    // A local time of 12:00 differs from the default in both hour and kind, so a fallback to the
    // default would show.
    PrefsUtility::SetMoment("NextRewardTime", local);
    EXPECT_EQ(PrefsUtility::GetMoment("NextRewardTime", now), local);
    // The kind is checked by itself, so the test does not depend on whether == looks at it.
    EXPECT_EQ(PrefsUtility::GetMoment("NextRewardTime", now).Kind(), platform::DateTimeKind::Local);
}

// ---- decimals ----

TEST_F(PrefsUtilityTest, DecimalsKeepTheirValueAndScale) {
    // The long integer is the largest a 96-bit decimal holds, and the last text uses all 28
    // decimal places. Comparing texts instead of values also catches a lost trailing zero, as in
    // 1.50.
    for (const char* text :
         {"0", "1.50", "-12.345", "79228162514264337593543950335", "0.0000000000000000000000000001"}) {
        PrefsUtility::SetDecimal("Dec", Decimal::Parse(text));
        EXPECT_EQ(PrefsUtility::GetDecimal("Dec", 7).ToString(), text);
    }
}

// ---- objects ----

struct Score {
    std::string name;
    std::vector<int> rounds;
    double best = 0;
    // Lets EXPECT_EQ compare whole scores, field by field.
    bool operator==(const Score&) const = default;
};

}  // namespace

// Stands outside the unnamed namespace because a specialization has to be declared in a namespace
// that encloses its primary template.
template <>
struct PrefsCodec<Score> {
    static void Write(PrefsWriter& w, const Score& s) {
        PrefsCodec<std::string>::Write(w, s.name);
        PrefsCodec<std::vector<int>>::Write(w, s.rounds);
        PrefsCodec<double>::Write(w, s.best);
    }
    // Reads the fields in the order Write put them. No names are stored, so the order is the
    // format, and changing it on one side alone breaks the reading.
    static Score Read(PrefsReader& r) {
        Score s;
        s.name = PrefsCodec<std::string>::Read(r);
        s.rounds = PrefsCodec<std::vector<int>>::Read(r);
        s.best = PrefsCodec<double>::Read(r);
        return s;
    }
};

namespace {

// The second argument should differ from the value; if both were equal, a value lost on the way
// would go unnoticed.
template <class T>
T RoundTrip(const T& value, const T& otherDefault) {
    PrefsUtility::SetObject("Obj", value);
    return PrefsUtility::GetObject("Obj", otherDefault);
}

TEST_F(PrefsUtilityTest, ObjectsRoundTrip) {
    EXPECT_EQ(RoundTrip(std::numeric_limits<std::int64_t>::min(), std::int64_t{0}),
              std::numeric_limits<std::int64_t>::min());
    // The type is named because the plain literals would be deduced as int.
    EXPECT_EQ(RoundTrip<std::uint16_t>(65535, 0), 65535);
    EXPECT_EQ(RoundTrip(true, false), true);
    EXPECT_EQ(Bits(RoundTrip(-0.0, 1.0)), Bits(-0.0));
    EXPECT_EQ(RoundTrip(0.1f, 0.0f), 0.1f);
    // The length is given because the constructor would otherwise stop at the zero byte. The bytes
    // after it are not valid UTF-8 as a whole, so the text has to be handled as raw bytes.
    const std::string binary("a\0b\xff\xc3\xa9", 6);
    EXPECT_EQ(RoundTrip(binary, std::string()), binary);
    // An empty string is a stored value, not an absent one, so the default "x" must not come back.
    EXPECT_EQ(RoundTrip(std::string(), std::string("x")), "");
    const std::vector<std::vector<std::string>> nested{{"a", ""}, {}, {"ccc"}};
    EXPECT_EQ(RoundTrip(nested, {}), nested);
    // std::vector<bool> packs its elements and has no array of bools to copy from, so it is worth
    // a case of its own.
    EXPECT_EQ(RoundTrip(std::vector<bool>{true, false, true}, {}), (std::vector<bool>{true, false, true}));
    const Score score{"ann", {3, -1, 200000}, 12.75};
    EXPECT_EQ(RoundTrip(score, Score{}), score);
}

TEST_F(PrefsUtilityTest, AMissingObjectIsTheDefaultAfterOnlyAPresenceTest) {
    CountingStore counting;
    Preferences::Use(&counting);
    const Score fallback{"none", {1}, 2};
    EXPECT_EQ(PrefsUtility::GetObject("Obj", fallback), fallback);
    // One store call has to settle that the key is absent; fetching a text as well would make it
    // 2.
    EXPECT_EQ(counting.calls, 1);
    Preferences::Use(nullptr);
}

TEST_F(PrefsUtilityTest, ACorruptOrForeignObjectTextThrows) {
    // Writes a value through the normal path and hands back its stored text, which gives real
    // encodings to damage below. What it leaves under the key is overwritten before each read.
    auto storedAs = [&](auto value) {
        PrefsUtility::SetObject("Obj", value);
        return store().GetString("Obj", "");
    };
    const std::string score = storedAs(Score{"ann", {3, 4}, 1});
    // The first rows break the Base64 text itself, the later ones the value inside it. Cutting
    // four characters removes one whole group, so the rest is still valid Base64 and the failure
    // has to come from the bytes that are no longer there.
    const std::string scoreCases[] = {
        "@@@@",                             // not the alphabet
        "Zm9",                              // not a multiple of four
        "Zg=a",                             // text after padding
        "=Zm9",                             // padding first
        "",                                 // no value at all
        score.substr(0, score.size() - 4),  // cut short
        score + "AAAA",                     // bytes after the value
        storedAs(std::string("ann")),       // a value of another type
    };
    for (const std::string& text : scoreCases) {
        store().SetString("Obj", text);
        // Unlike an unreadable number, a damaged object does not fall back to the default.
        EXPECT_THROW(PrefsUtility::GetObject("Obj", Score{}), PrefsObjectError) << '"' << text << '"';
    }
    // The huge element count has to be refused as a PrefsObjectError; running out of memory while
    // making room for it would raise a different exception and fail the test.
    const std::string listCases[] = {
        storedAs(std::vector<std::int64_t>{1}),  // elements of another size
        "UP////8=",                              // claims 2^32-1 elements in five bytes
    };
    for (const std::string& text : listCases) {
        store().SetString("Obj", text);
        EXPECT_THROW(PrefsUtility::GetObject("Obj", std::vector<int>{}), PrefsObjectError) << '"' << text << '"';
    }
    // Put together from raw bytes because SetObject could not be given a bool of 2. The reader has
    // to refuse it rather than take any non-zero byte as true.
    store().SetString("Obj", PrefsUtility::ToBase64({0x01, 0x02}));
    EXPECT_THROW(PrefsUtility::GetObject("Obj", false), PrefsObjectError) << "a bool byte of 2";
}

TEST(PrefsBase64, MatchesTheStandardVectors) {
    // The lengths run through all three padding cases: one byte left over gives "==", two give "="
    // and none gives no padding. The last row reaches the two symbols that are not letters or
    // digits: 0xfb 0xff splits into 62, 63 and 60, which are +, / and 8.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xfb\xff", "+/8="}};
    for (const auto& [plain, text] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(PrefsUtility::ToBase64(bytes), text);
        // The same table is used backwards, so decoding is held to the fixed texts and not just to
        // whatever ToBase64 produces.
        EXPECT_EQ(PrefsUtility::FromBase64(text), bytes);
    }
}

}  // namespace
