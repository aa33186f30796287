/*
 * Runs one set of typed tests on a store held in memory and on one held in an SQLite file, so that
 * both have to give the same answers through the PreferenceStore interface. A test takes its
 * backend from the fixture, writes through Store(), and mostly calls Reopen() before it reads
 * again. For the memory backend that is the same object, for the SQLite one a new store on the
 * same folder. A table of sample writes supplies the answer expected from each typed read.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace platform {
namespace {

class MemoryBackend {
public:
    PreferenceStore& Store() { return _store; }
    // Memory has no file to read back, so reopening answers with the same object and the shared
    // tests simply check it twice.
    PreferenceStore& Reopen() { return _store; }

private:
    MemoryPreferenceStore _store;
};

// Reopening reads everything back from the file, not from the open store's memory.
class SqliteBackend {
public:
    PreferenceStore& Store() { return *_store; }
    // The reset comes first because make_unique alone would open the new store while the old one
    // still had the file open. A reference taken from Store() or an earlier Reopen() is dangling
    // after this call, so tests go on with the returned one.
    PreferenceStore& Reopen() {
        _store.reset();
        _store = std::make_unique<SqlitePreferenceStore>(_dir.path());
        return *_store;
    }

private:
    pellmora::test::TempDir _dir;
    // Declared after _dir on purpose: it is built once the folder exists and destroyed before the
    // folder is removed.
    std::unique_ptr<SqlitePreferenceStore> _store = std::make_unique<SqlitePreferenceStore>(_dir.path());
};

template <typename Backend>
class PrefsStoreTest : public ::testing::Test {
protected:
    Backend backend;
};

class BackendNames {
public:
    // GoogleTest asks this for each type in the list and puts the answer in the test's name, as in
    // PrefsStoreTest/Memory. Whatever is not MemoryBackend is called Sqlite, so a third backend
    // needs a branch of its own.
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsStoreTest, Backends, BackendNames);

// One write of each type and what the three reads answer after it, with defaults that no
// write uses.
struct Write {
    // Becomes part of the key in the pair test, so two entries must not share a name, or their
    // pairs would overwrite each other.
    const char* name;
    std::function<void(PreferenceStore&, const std::string&)> write;
    int asInt;
    float asFloat;
    std::string asString;
};
constexpr int kIntDefault = -1;
constexpr float kFloatDefault = -1.5f;
const std::string kStringDefault = "default";

const std::vector<Write>& Writes() {
    // The second int entry writes 0, which must not be taken for a missing key. The string "7" has
    // the digits of the int 7, so a store that converted between types would be caught.
    static const std::vector<Write> writes = {
        {"int", [](PreferenceStore& s, const std::string& k) { s.SetInt(k, 7); }, 7, kFloatDefault, kStringDefault},
        {"int2", [](PreferenceStore& s, const std::string& k) { s.SetInt(k, 0); }, 0, kFloatDefault, kStringDefault},
        {"float", [](PreferenceStore& s, const std::string& k) { s.SetFloat(k, 2.25f); }, kIntDefault, 2.25f,
         kStringDefault},
        {"string", [](PreferenceStore& s, const std::string& k) { s.SetString(k, "7"); }, kIntDefault, kFloatDefault,
         "7"},
    };
    return writes;
}

void ExpectReads(const PreferenceStore& store, const std::string& key, const Write& last) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, kIntDefault), last.asInt) << key;
    EXPECT_EQ(store.GetFloat(key, kFloatDefault), last.asFloat) << key;
    EXPECT_EQ(store.GetString(key, kStringDefault), last.asString) << key;
}

TYPED_TEST(PrefsStoreTest, MissingKeyAnswersTheDefault) {
    PreferenceStore& store = this->backend.Store();
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money", 3), 3);
    EXPECT_EQ(store.GetFloat("Money", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("Money", "x"), "x");
}

// Every ordered pair of writes on one key: the second write decides the type, and reads as any
// other type answer the default, also once the store is reopened.
TYPED_TEST(PrefsStoreTest, TheLastWriteDecidesValueAndType) {
    PreferenceStore& store = this->backend.Store();
    for (const Write& first : Writes())
        for (const Write& second : Writes()) {
            // Four writes make 16 keys, such as "int>string" and "int>int". With a key for each
            // pair, all the results are still there to be checked after the reopening.
            std::string key = std::string(first.name) + ">" + second.name;
            first.write(store, key);
            second.write(store, key);
            ExpectReads(store, key, second);
        }
    PreferenceStore& reopened = this->backend.Reopen();
    for (const Write& first : Writes())
        for (const Write& second : Writes()) ExpectReads(reopened, std::string(first.name) + ">" + second.name, second);
}

TYPED_TEST(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore& store = this->backend.Store();
    store.SetInt("Diamond", 5);
    store.SetFloat("TotalTime", 1.5f);
    store.SetString("UserName", "Ann");
    store.DeleteKey("TotalTime");
    // Deleting a key that does not exist has to pass without an exception and leave the other keys
    // alone.
    store.DeleteKey("NeverWritten");
    EXPECT_FALSE(store.HasKey("TotalTime"));
    EXPECT_EQ(store.GetFloat("TotalTime", 9.0f), 9.0f);

    PreferenceStore& reopened = this->backend.Reopen();
    EXPECT_FALSE(reopened.HasKey("TotalTime"));
    EXPECT_EQ(reopened.GetInt("Diamond", 0), 5);
    EXPECT_EQ(reopened.GetString("UserName", ""), "Ann");

    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("Diamond"));
    EXPECT_FALSE(reopened.HasKey("UserName"));
    // Written after DeleteAll, so the next reopening shows both that the old keys stay gone and
    // that the deletion does not reach later writes.
    reopened.SetInt("Diamond", 6);

    PreferenceStore& again = this->backend.Reopen();
    EXPECT_FALSE(again.HasKey("UserName"));
    EXPECT_EQ(again.GetInt("Diamond", 0), 6);
}

// Floats are compared by their bits: -0, NaN and denormals must come back as they went in.
TYPED_TEST(PrefsStoreTest, ValuesAndKeysRoundTripExactly) {
    using Limits = std::numeric_limits<float>;
    // 0.1 and 1/3 have no exact binary form, so a trip through short decimal text would change
    // them. The last entry is a NaN with extra payload bits, which must survive too.
    const std::vector<float> floats = {0.1f,
                                       1.0f / 3.0f,
                                       -0.0f,
                                       Limits::denorm_min(),
                                       Limits::min(),
                                       Limits::max(),
                                       -Limits::infinity(),
                                       std::bit_cast<float>(0x7fc01234u)};
    const std::vector<int> ints = {INT_MIN, INT_MAX, -1, 0};
    // The length 3 is given because a string built from the bare literal would end at the zero
    // byte. "0x1p-3" reads like a number but has to stay text.
    const std::vector<std::string> strings = {"", "Ünïcödé 名前 🚑", std::string("a\0b", 3), std::string(100000, 'z'),
                                              "0x1p-3"};
    // The key with the quote would break out of an SQL string if it were pasted into a statement
    // and not bound.
    const std::vector<std::string> keys = {
        "ключ", "🔑", "名前", "'; DROP TABLE preferences; --", "", std::string("k\0ey", 4)};

    PreferenceStore& store = this->backend.Store();
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i) store.SetString("s" + std::to_string(i), strings[i]);
    for (size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], "value of " + keys[i]);

    PreferenceStore& reopened = this->backend.Reopen();
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat("f" + std::to_string(i), 5.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.GetInt("i" + std::to_string(i), 5), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(reopened.GetString("s" + std::to_string(i), "?"), strings[i]) << i;
    for (const std::string& key : keys) EXPECT_EQ(reopened.GetString(key, "?"), "value of " + key) << key;
    // A store that cut the key "k\0ey" at its zero byte would have written "k".
    EXPECT_FALSE(reopened.HasKey("k"));
}

}  // namespace
}  // namespace platform
