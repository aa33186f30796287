/*
 * Stores typed preferences and converts values to and from text and bytes. Bools travel as ints;
 * doubles, decimals and moments travel as strings, and a getter that cannot parse its string
 * quarantines the key and returns the default. Stored objects are read from bytes by PrefsReader,
 * whose reads all advance one shared position, so they must follow the order of the writes.
 * Malformed object data throws PrefsObjectError.
 */
#include "core/prefs/PrefsUtility.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

using platform::Preferences;

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a Base64 character: 'a' is 26, '0' is 52. Everything else is -1, '='
// included, so FromBase64 has to handle padding itself.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Exactly the text SetMoment writes: a decimal 64-bit integer with nothing around it.
platform::DateTime MomentFromText(const std::string& text) {
    std::int64_t code = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, code);
    // from_chars stops at the first character it cannot use, so comparing end with last is what
    // rejects "12x". A number too large for 64 bits ends here too.
    if (text.empty() || ec != std::errc() || end != last) throw std::invalid_argument("no date code");
    return platform::DateTime::FromBinary(code);
}

// Tells whether the text reads back as exactly the same double, with no tolerance, and is used up
// to its end.
bool ParsesTo(const char* first, const char* last, double expected) {
    double parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed);
    return ec == std::errc() && end == last && parsed == expected;
}

}  // namespace

void PrefsUtility::SetInt(const std::string& key, int value) { Preferences::Store().SetInt(key, value); }

int PrefsUtility::GetInt(const std::string& key, int defaultValue) {
    return Preferences::Store().GetInt(key, defaultValue);
}

void PrefsUtility::SetFloat(const std::string& key, float value) { Preferences::Store().SetFloat(key, value); }

float PrefsUtility::GetFloat(const std::string& key, float defaultValue) {
    return Preferences::Store().GetFloat(key, defaultValue);
}

void PrefsUtility::SetString(const std::string& key, const std::string& value) {
    Preferences::Store().SetString(key, value);
}

std::string PrefsUtility::GetString(const std::string& key, const std::string& defaultValue) {
    return Preferences::Store().GetString(key, defaultValue);
}

void PrefsUtility::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

// A stored number other than 1 reads as false, even when the default is true.
bool PrefsUtility::GetBool(const std::string& key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }

void PrefsUtility::SetDouble(const std::string& key, double value) { SetString(key, DoubleToString(value)); }

double PrefsUtility::GetDouble(const std::string& key, double defaultValue) {
    // The default takes the same text form as a stored value, so a missing key needs no branch of
    // its own.
    const std::string fallback = DoubleToString(defaultValue);
    const std::string text = GetString(key, fallback);
    // The play-time report reads the same stored moment every frame: the last text read is
    // not parsed again.
    thread_local std::string lastText;
    // The cache goes by text, not by key, so it holds for whichever key has that text. Being
    // thread_local, it needs no lock.
    thread_local double lastValue = 0.0;
    // lastText starts out empty; without the first test an empty stored text would match it and
    // return 0 instead of being quarantined.
    if (!text.empty() && text == lastText) return lastValue;
    try {
        const double value = StringToDouble(text);
        // Reached only after a successful parse, so a bad text is never remembered.
        lastText = text;
        lastValue = value;
        return value;
    } catch (const std::invalid_argument&) {
        Quarantine(key, "a text that is no double: " + platform::Log::Quote(text));
        return StringToDouble(fallback);
    }
}

void PrefsUtility::SetDecimal(const std::string& key, const platform::Decimal& value) {
    SetString(key, DecimalToString(value));
}

platform::Decimal PrefsUtility::GetDecimal(const std::string& key, const platform::Decimal& defaultValue) {
    const std::string fallback = DecimalToString(defaultValue);
    const std::string text = GetString(key, fallback);
    // Every standard exception from the parser, whatever its kind, leads to the quarantine and the
    // default.
    try {
        return StringToDecimal(text);
    } catch (const std::exception&) {
        Quarantine(key, "a text that is no decimal: " + platform::Log::Quote(text));
        return StringToDecimal(fallback);
    }
}

void PrefsUtility::SetMoment(const std::string& key, const platform::DateTime& value) {
    SetString(key, std::to_string(value.ToBinary()));
}

platform::DateTime PrefsUtility::GetMoment(const std::string& key, const platform::DateTime& defaultValue) {
    const std::string fallback = std::to_string(defaultValue.ToBinary());
    const std::string text = GetString(key, fallback);
    try {
        return MomentFromText(text);
    } catch (const std::out_of_range&) {
        Quarantine(key, "a date code outside the calendar: " + platform::Log::Quote(text));
    } catch (const std::invalid_argument&) {
        Quarantine(key, "a text that is no date code: " + platform::Log::Quote(text));
    }
    // Both handlers fall through to here, outside the try, so the default is parsed once the bad
    // entry has been reported.
    return MomentFromText(fallback);
}

bool PrefsUtility::HasKey(const std::string& key) { return Preferences::Store().HasKey(key); }
void PrefsUtility::DeleteKey(const std::string& key) { Preferences::Store().DeleteKey(key); }
void PrefsUtility::DeleteAll() { Preferences::Store().DeleteAll(); }
void PrefsUtility::Transaction(const std::function<void()>& writes) { Preferences::Store().Transaction(writes); }
void PrefsUtility::Quarantine(const std::string& key, const std::string& reason) {
    Preferences::Store().Quarantine(key, reason);
}

// Writes text that StringToDouble turns back into the same number, choosing plain or exponent
// notation by size.
std::string PrefsUtility::DoubleToString(double value) {
    // Special values leave first, as the digit handling below needs a finite number. from_chars
    // ignores case, so these words read back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero equals zero, so only signbit can keep its sign.
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    // Fifteen digits read back for most values people type; the rest need seventeen.
    char buf[40];
    // 0.1 survives at 15 digits; 0.1 + 0.2 does not and becomes 0.30000000000000004 at 17.
    int precision = 15;
    // The precision argument counts digits after the point, hence one less than the total.
    auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    if (!ParsesTo(buf, written.ptr, value)) {
        precision = 17;
        written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    }

    // buf is "[-]d.ddd...e[+-]xx".
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    int exponent = 0;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Exponents from -4 up to precision - 1 are written plainly: 0.0001 stays as it is, while
    // 0.00001 becomes 1E-05 and 1e15 becomes 1E+15.
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            // The number of digits before the point: 1234.5 has digits "12345" and exponent 3, so
            // the point goes after four. For 1200 the digits "12" are filled up with two zeros.
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        } else {
            // 0.00012 has exponent -4, so three zeros stand between the point and "12".
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits, as in 1E-05.
    if (magnitude < 10) out += "0";
    out += std::to_string(magnitude);
    return out;
}

double PrefsUtility::StringToDouble(const std::string& text) {
    double value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    // A number beyond the range of double, such as 1E+999, is refused here just like stray
    // characters or an empty text.
    if (ec != std::errc() || end != last || text.empty())
        throw std::invalid_argument("Cannot read a double from " + platform::Log::Quote(text));
    return value;
}

std::string PrefsUtility::DecimalToString(const platform::Decimal& value) { return value.ToString(); }

platform::Decimal PrefsUtility::StringToDecimal(const std::string& text) { return platform::Decimal::Parse(text); }

std::string PrefsUtility::ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Three bytes form 24 bits, cut into four 6-bit indexes. The single byte 77 gives 19, 16
        // and two pads: "TQ==".
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        out.push_back(kBase64Alphabet[(group >> 18) & 63]);
        out.push_back(kBase64Alphabet[(group >> 12) & 63]);
        out.push_back(left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=');
        out.push_back(left > 2 ? kBase64Alphabet[group & 63] : '=');
    }
    return out;
}

// Empty text passes the length check and gives an empty vector.
std::vector<std::uint8_t> PrefsUtility::FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) throw PrefsObjectError("stored object: not Base64 text (length)");
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int v = Base64Value(c);
            // Padding may stand only in the last two places of the last group. After one '=' any
            // other character is refused, so "TQ=A" throws.
            if (c == '=' && last && k >= 2) {
                ++padding;
                v = 0;
            } else if (v < 0 || padding > 0) {
                throw PrefsObjectError("stored object: not Base64 text");
            }
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        // The casts keep the low 8 bits of each shift. Two pads leave one byte and one pad leaves
        // two, so "TQ==" gives just 77.
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
    }
    return out;
}

void PrefsCodec<std::string>::Write(PrefsWriter& w, const std::string& value) {
    w.Byte(kTag);
    // The length goes in as four bytes ahead of the characters, and Read takes the parts in this
    // same order.
    w.LittleEndian(static_cast<std::uint32_t>(value.size()), 4);
    w.Bytes(value);
}

std::string PrefsCodec<std::string>::Read(PrefsReader& r) {
    r.ExpectTag(kTag);
    // A character takes at least one byte, so Count can refuse a length larger than what is left
    // before anything is allocated.
    return r.Bytes(r.Count(1));
}

std::uint8_t PrefsReader::Byte() {
    if (_at >= _bytes.size()) throw PrefsObjectError("stored object: the data ends early");
    return _bytes[_at++];
}

void PrefsReader::ExpectTag(std::uint8_t tag) {
    // The tag byte is consumed even when it does not match.
    if (Byte() != tag) throw PrefsObjectError("stored object: a value of another type");
}

std::uint64_t PrefsReader::LittleEndian(std::size_t size) {
    std::uint64_t bits = 0;
    // The lowest byte comes first: 01 02 reads as 1 + 2 * 256 = 513. More than 8 bytes would shift
    // past the 64-bit result.
    for (std::size_t i = 0; i < size; ++i) bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return bits;
}

std::string PrefsReader::Bytes(std::size_t count) {
    // _at never passes the end, so the subtraction cannot wrap; _at + count could, for a huge
    // count.
    if (_bytes.size() - _at < count) throw PrefsObjectError("stored object: the data ends early");
    std::string out(_bytes.begin() + static_cast<std::ptrdiff_t>(_at),
                    _bytes.begin() + static_cast<std::ptrdiff_t>(_at + count));
    _at += count;
    return out;
}

std::uint32_t PrefsReader::Count(std::size_t minSize) {
    const auto count = static_cast<std::uint32_t>(LittleEndian(4));
    // Dividing the remaining bytes avoids the overflow that count * minSize could cause. With 10
    // bytes left and minSize 4, at most 2 elements pass. minSize must not be 0.
    if (count > (_bytes.size() - _at) / minSize) throw PrefsObjectError("stored object: the data ends early");
    return count;
}

void PrefsReader::Finish() const {
    // Call this after the last read; leftover bytes mean the data does not match the type that was
    // read.
    if (_at != _bytes.size()) throw PrefsObjectError("stored object: bytes after the value");
}
