#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Decimal.h"
#include "platform/time/DateTime.h"

// An object text that is not Base64, or whose bytes are not a value of the type asked for.
class PrefsObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Object values are kept as the Base64 text of a small binary record of our own, one value
// with nothing after it:
//   bool              0x01, then one byte 0 or 1
//   signed integer    0x10 + its size in bytes (0x11, 0x12, 0x14, 0x18), little-endian
//   unsigned integer  0x20 + its size in bytes (a plain char counts as unsigned)
//   float, double     0x34, 0x38, then the IEEE bits, little-endian
//   std::string       0x40, a 4-byte little-endian byte count, the bytes
//   std::vector       0x50, a 4-byte little-endian element count, the elements
// Every value carries its tag and every length is checked, so reading a value of another type,
// or a cut text, throws PrefsObjectError instead of making up data. Another type is stored by
// specialising PrefsCodec<T> with
//   static void Write(PrefsWriter& w, const T& value);
//   static T Read(PrefsReader& r);
// built from the codecs of its members.
class PrefsWriter {
public:
    void Byte(std::uint8_t b) { _bytes.push_back(b); }
    void LittleEndian(std::uint64_t bits, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) _bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Bytes(const std::string& text) { _bytes.insert(_bytes.end(), text.begin(), text.end()); }
    const std::vector<std::uint8_t>& Result() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

class PrefsReader {
public:
    explicit PrefsReader(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    std::uint8_t Byte();
    void ExpectTag(std::uint8_t tag);
    std::uint64_t LittleEndian(std::size_t size);
    std::string Bytes(std::size_t count);
    // A count read from the data, refused when the bytes left could not hold that many values
    // of at least `minSize` bytes each.
    std::uint32_t Count(std::size_t minSize);
    // Throws unless every byte has been read.
    void Finish() const;

private:
    std::vector<std::uint8_t> _bytes;
    std::size_t _at = 0;
};

template <class T>
struct PrefsCodec;  // no codec: the type cannot be stored as an object

template <class T>
    requires std::is_arithmetic_v<T>
struct PrefsCodec<T> {
    static constexpr std::uint8_t Tag() {
        if constexpr (std::is_same_v<T, bool>) return 0x01;
        else if constexpr (std::is_floating_point_v<T>) return static_cast<std::uint8_t>(0x30 + sizeof(T));
        // A plain char is a byte whatever the machine's char signedness.
        else if constexpr (std::is_signed_v<T> && !std::is_same_v<T, char>)
            return static_cast<std::uint8_t>(0x10 + sizeof(T));
        else return static_cast<std::uint8_t>(0x20 + sizeof(T));
    }
    static_assert(!std::is_floating_point_v<T> || sizeof(T) == 4 || sizeof(T) == 8, "only float and double");

    static void Write(PrefsWriter& w, T value) {
        w.Byte(Tag());
        if constexpr (std::is_same_v<T, bool>) {
            w.Byte(value ? 1 : 0);
        } else if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            w.LittleEndian(std::bit_cast<Bits>(value), sizeof(T));
        } else {
            w.LittleEndian(static_cast<std::uint64_t>(value), sizeof(T));
        }
    }
    static T Read(PrefsReader& r) {
        r.ExpectTag(Tag());
        if constexpr (std::is_same_v<T, bool>) {
            const std::uint8_t b = r.Byte();
            if (b > 1) throw PrefsObjectError("stored object: a bool byte other than 0 or 1");
            return b == 1;
        } else if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            return std::bit_cast<T>(static_cast<Bits>(r.LittleEndian(sizeof(T))));
        } else {
            return static_cast<T>(r.LittleEndian(sizeof(T)));
        }
    }
};

template <>
struct PrefsCodec<std::string> {
    static constexpr std::uint8_t kTag = 0x40;
    static void Write(PrefsWriter& w, const std::string& value);
    static std::string Read(PrefsReader& r);
};

template <class E, class A>
struct PrefsCodec<std::vector<E, A>> {
    static constexpr std::uint8_t kTag = 0x50;
    static void Write(PrefsWriter& w, const std::vector<E, A>& value) {
        w.Byte(kTag);
        w.LittleEndian(static_cast<std::uint32_t>(value.size()), 4);
        for (const auto& element : value) PrefsCodec<E>::Write(w, element);
    }
    static std::vector<E, A> Read(PrefsReader& r) {
        r.ExpectTag(kTag);
        const std::uint32_t count = r.Count(2);  // the smallest value is a tag and one byte
        std::vector<E, A> out;
        for (std::uint32_t i = 0; i < count; ++i) out.push_back(PrefsCodec<E>::Read(r));
        return out;
    }
};

// The typed layer over the preference store. Static operations only, no state: every read and
// write goes straight to the store (platform::Preferences::Store()), and a write the store
// refuses throws its PreferenceError through. The texts of doubles and decimals never depend
// on the device's language, so a value written under one reads back under any other.
class PrefsUtility {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Stored as int 1 or 0; only 1 reads as true.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    // Stored as round-trip text; a missing key reads the default back through the same text,
    // so it comes back exactly. A text that is no number of the kind is quarantined (see
    // Quarantine) and the default comes back.
    static void SetDouble(const std::string& key, double value);
    static double GetDouble(const std::string& key, double defaultValue = 0.0);
    // The game stores no decimal yet.
    static void SetDecimal(const std::string& key, const platform::Decimal& value);
    static platform::Decimal GetDecimal(const std::string& key, const platform::Decimal& defaultValue);
    // A stored moment (a boost's end, the last active moment): the decimal text of its date code
    // (DateTime::ToBinary). A missing key reads the default through the same text; the callers
    // pass the game clock's present, so a moment never stored reads as now. A text that is no
    // date code, or one outside the calendar, is quarantined and the default comes back.
    static void SetMoment(const std::string& key, const platform::DateTime& value);
    static platform::DateTime GetMoment(const std::string& key, const platform::DateTime& defaultValue);
    // Any type with a PrefsCodec, as Base64 text (see PrefsCodec above). A missing key gives
    // the default without a further read; a text that does not decode throws PrefsObjectError.
    template <class T>
    static void SetObject(const std::string& key, const T& value);
    template <class T>
    static T GetObject(const std::string& key, const T& defaultValue);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Every write inside is kept, or none is (see PreferenceStore::Transaction).
    static void Transaction(const std::function<void()>& writes);
    // Takes a value the game cannot use out of its reach, logged with the key; the key then
    // reads as missing.
    static void Quarantine(const std::string& key, const std::string& reason);

    // The round-trip text of a double: 15 significant digits when they read back to the same
    // double, else 17, trailing zeros dropped; plain notation from 1E-04 up to below 1E+15
    // (1E+17 with 17 digits), else "1.5E-05" style. Throws std::invalid_argument for a text
    // that is not a whole number text.
    static std::string DoubleToString(double value);
    static double StringToDouble(const std::string& text);
    static std::string DecimalToString(const platform::Decimal& value);
    static platform::Decimal StringToDecimal(const std::string& text);

    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    // Strict: the standard alphabet with "=" padding and nothing else.
    static std::vector<std::uint8_t> FromBase64(const std::string& text);
};

template <class T>
void PrefsUtility::SetObject(const std::string& key, const T& value) {
    PrefsWriter writer;
    PrefsCodec<T>::Write(writer, value);
    SetString(key, ToBase64(writer.Result()));
}

template <class T>
T PrefsUtility::GetObject(const std::string& key, const T& defaultValue) {
    if (!HasKey(key)) return defaultValue;
    PrefsReader reader(FromBase64(GetString(key, "")));
    T value = PrefsCodec<T>::Read(reader);
    reader.Finish();
    return value;
}
