/*
 * Turns a double into display text in two stages. ToDigits15 first reduces the value to 15 rounded
 * decimal digits and an exponent; FormatFixed and InvariantText then build text from those digits
 * alone, so all output shares one rounding rule. GetNumberDetails sits on top: it counts digits in
 * the invariant text, picks the group of thousands, composes its names and chooses how many
 * decimals fit. The notation methods join the resulting parts and add a sprite tag where asked.
 */
#include "core/currency/StandardFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "core/currency/CurrencyFormat.h"
#include "platform/log/Log.h"

namespace {

// A double rounded half away from zero to 15 significant digits, d.dddddddddddddd × 10^exponent.
struct Digits15 {
    bool negative = false;
    bool zero = true;
    // Characters '0' to '9', not numbers, and with no terminator, so copies must give a length.
    char digit[15];
    int exponent = 0;
};

constexpr int kSignificant = 15;

// Reads "d.ddd…e±XX" as written by std::to_chars in scientific form.
int ParseScientific(const char* text, const char* end, char* digits, int count) {
    // Skips the point at index 1. The text must be unsigned and hold at least count − 1 decimals,
    // or the copy would run into the exponent.
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, count - 1);
    const char* e = static_cast<const char*>(std::memchr(text, 'e', end - text));
    int exponent = 0;
    // Starts past the 'e' and its sign, because from_chars does not accept a plus; the sign is
    // applied on return.
    std::from_chars(e + 2, end, exponent);
    return e[1] == '-' ? -exponent : exponent;
}

Digits15 ToDigits15(double value) {
    Digits15 d;
    d.negative = std::signbit(value);
    std::memset(d.digit, '0', kSignificant);
    // Zero keeps the '0' digits and exponent 0. The sign of −0.0 is recorded, but the writers
    // below leave it out.
    if (value == 0) return d;
    d.zero = false;
    const double magnitude = std::fabs(value);

    // Two guard digits settle the rounding unless they read exactly "50"; only then is the
    // exact expansion needed to tell a tie (or a tail above it) from a tail just below it.
    char text[800];
    char digits[17];
    // Sixteen decimals give 17 digits: the 15 kept and two guard digits.
    auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 16);
    d.exponent = ParseScientific(text, written.ptr, digits, 17);
    bool up = digits[15] >= '5';
    if (digits[15] == '5' && digits[16] == '0') {
        // No double needs more than 767 significant digits, so 770 decimals are exact and the
        // digits read here are cut, not rounded. 1000000000000.125 is a true tie: the digit after
        // the first 15 is 5, so it goes up to 1000000000000.13.
        written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 770);
        d.exponent = ParseScientific(text, written.ptr, digits, 17);
        up = digits[15] >= '5';
    }
    std::memcpy(d.digit, digits, kSignificant);
    if (up) {
        // Carries through trailing nines: …199 becomes …200.
        int i = kSignificant - 1;
        while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
        if (i >= 0) {
            ++d.digit[i];
        } else {
            // All 15 digits were nines and are now zeros, so the value is the next power of ten.
            d.digit[0] = '1';
            ++d.exponent;
        }
    }
    return d;
}

// Fixed point with `decimals` decimals, rounded half away from zero from the 15 digits.
std::string FormatFixed(const Digits15& d, int decimals, bool trimZeros, const std::string* groupSeparator,
                        const std::string& decimalSeparator) {
    // The digits of round(|value| × 10^decimals); empty means zero.
    std::string scaled;
    // How many leading digits survive. 1.234 with two decimals has exponent 0 and keeps 3, giving
    // 123. A negative count is below half of the last decimal and leaves zero.
    const int count = d.exponent + 1 + decimals;
    if (!d.zero && count == 0) {
        // The first digit sits just past the last decimal and alone decides: 0.05 with one decimal
        // becomes 0.1, while 0.04 becomes 0.
        if (d.digit[0] >= '5') scaled = "1";
    } else if (!d.zero && count > 0) {
        // Every known digit is kept, so nothing is rounded and zeros fill the rest: 1E+20 without
        // decimals is 15 digits and 6 zeros.
        if (count >= kSignificant) {
            scaled.assign(d.digit, kSignificant);
            scaled.append(count - kSignificant, '0');
        } else {
            scaled.assign(d.digit, count);
            if (d.digit[count] >= '5') {
                int i = count - 1;
                while (i >= 0 && scaled[i] == '9') scaled[i--] = '0';
                if (i >= 0) {
                    ++scaled[i];
                } else {
                    // A carry out of the top adds a digit: 999.996 with two decimals goes from
                    // 99999 to 100000, which reads as 1000.00.
                    scaled.insert(scaled.begin(), '1');
                }
            }
        }
    }
    // Taken before the padding below, which would make a zero look like digits.
    const bool isZero = scaled.empty();
    // Guarantees one digit before the point: 1 with two decimals becomes 001, read as 0.01.
    if (scaled.size() < static_cast<size_t>(decimals) + 1) scaled.insert(0, decimals + 1 - scaled.size(), '0');

    const size_t integerDigits = scaled.size() - decimals;
    std::string fraction = scaled.substr(integerDigits);
    // For a fraction of only zeros the search returns npos, and npos + 1 wraps to 0, so the whole
    // fraction goes and no separator is written.
    if (trimZeros) fraction.erase(fraction.find_last_not_of('0') + 1);

    std::string text;
    // A value that rounds to zero is written without its sign.
    if (d.negative && !isZero) text += '-';
    for (size_t i = 0; i < integerDigits; ++i) {
        // Counts from the right: in 1234 a separator goes before the 2, where three digits remain.
        if (groupSeparator && i > 0 && (integerDigits - i) % 3 == 0) text += *groupSeparator;
        text += scaled[i];
    }
    if (!fraction.empty()) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

std::string FormatDigits(const Digits15& d, NumberPattern pattern, const platform::NumberCulture& culture) {
    switch (pattern) {
        case NumberPattern::UpToTwoDecimals: return FormatFixed(d, 2, true, nullptr, culture.decimalSeparator);
        case NumberPattern::UpToOneDecimal: return FormatFixed(d, 1, true, nullptr, culture.decimalSeparator);
        case NumberPattern::Integer: return FormatFixed(d, 0, false, nullptr, culture.decimalSeparator);
        case NumberPattern::GroupedInteger:
            return FormatFixed(d, 0, false, &culture.groupSeparator, culture.decimalSeparator);
    }
    return {};
}

const StandardFormat::ScaleName* Lookup(const StandardFormat::ScaleTable& table, double key) {
    // Null for an index outside the table is an ordinary answer; GetNumberDetails relies on it for
    // groups that have no short name.
    const int index = static_cast<int>(key);
    return index >= 0 && index < static_cast<int>(table.size()) ? &table[index] : nullptr;
}

std::string Tagged(int sprite, const CurrencyDetail& detail, const std::string& scale, bool isAppended) {
    // Takes the scale apart from the detail, so short and long notation share the layout.
    if (isAppended) return fmt::format("<sprite={0}> {1}{2}", sprite, detail.FormattedNumber(), scale);
    return fmt::format("{0}{1} <sprite={2}>", detail.FormattedNumber(), scale, sprite);
}

}  // namespace

std::string StandardFormat::GetShortNotation(double unformatted) const {
    CurrencyDetail detail = GetNumberDetails(unformatted);
    return detail.FormattedNumber() + detail.ShortScale();
}

std::string StandardFormat::GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled,
                                                      bool isAppended) const {
    CurrencyDetail detail = GetNumberDetails(unformatted);
    int sprite = 0;
    switch (currencyId) {
        case CurrencyType::Time:
            // There is no greyed clock.
            sprite = isDisabled ? CurrencyFormat::DisabledTimeEmojiId : CurrencyFormat::TimeEmojiId;
            break;
        case CurrencyType::Diamond:
            sprite = isDisabled ? CurrencyFormat::DisabledDiamondEmojiId : CurrencyFormat::DiamondEmojiId;
            break;
        case CurrencyType::Money:
            sprite = isDisabled ? CurrencyFormat::DisabledMoneyEmojiId : CurrencyFormat::MoneyEmojiId;
            break;
        default:
            platform::Log::Error("Currency ID " + CurrencyTypeName(currencyId) + " not found.");
            return detail.FormattedNumber() + detail.ShortScale();
    }
    return Tagged(sprite, detail, detail.ShortScale(), isAppended);
}

std::string StandardFormat::GetLongNotation(double unformatted) const {
    CurrencyDetail detail = GetNumberDetails(unformatted);
    return detail.FormattedNumber() + detail.LongScale();
}

std::string StandardFormat::GetLongNotationWithEmoji(CurrencyType currencyId, double unformatted) const {
    CurrencyDetail detail = GetNumberDetails(unformatted);
    // Long notation uses the normal icon and puts it in front; it has no greyed form.
    const int sprite = CurrencyFormat::GetEmojiId(currencyId);
    if (sprite < 0) {
        platform::Log::Error("Currency ID " + CurrencyTypeName(currencyId) + " not found.");
        return detail.FormattedNumber() + detail.LongScale();
    }
    return Tagged(sprite, detail, detail.LongScale(), true);
}

CurrencyDetail StandardFormat::GetNumberDetails(double money) {
    // Leaves before the scaling, which needs a finite digit count.
    if (!std::isfinite(money)) return CurrencyDetail(NonFiniteText(money), "", "");
    const platform::NumberCulture culture = platform::Culture::Current();

    std::string longScale;
    std::string shortScale;
    double scaled = 0;
    // Nothing below 999 is scaled, negative amounts included.
    if (money >= 999) {
        const int digits = DigitCount(InvariantText(money));
        // The exponent comes from the same 15-digit text as the digit count: floor(log10) of an
        // amount a few ulps below a power of ten is one less, and would show 1000 as "10K".
        const double e = digits - 1;
        const double p = std::pow(10.0, e);
        // For 12345 there are 5 digits: e is 4, p is 10000 and r is 1, so the scaled value is
        // 1.2345 × 10 = 12.345 in group 0.
        const int r = (digits - 1) % 3;
        // An amount from 999 to just under 1000 gives −1. No table has that index, so scaled stays
        // 0 and the amount is written plainly below.
        const double g = (e - r - 3) / 3;  // 0 for thousands, 1 for millions, …
        if (money > LowestScale) {
            // Units, tens and hundreds of the group index, each digit naming its part.
            for (double c = 1; c <= g; c *= 10) {
                // Isolates one decimal digit of g with its place value. For 1E+36, g is 11: x is
                // 1, then 10, giving "un" and "deci", so undecillion and uD. For 1E+308, g is 101:
                // x is 1, 0 and 100, giving uncentillion and uce.
                const double x = std::fmod(g, 10 * c) - std::fmod(g, c);
                // A zero digit in the tens or hundreds also falls under 10 and picks the blank
                // first entry, so it adds nothing.
                const ScaleName* name = x < 10    ? Lookup(BigUnits, x)
                                        : x < 100 ? Lookup(Tens, x / 10)
                                                  : Lookup(Hundreds, x / 100);
                if (name) {
                    longScale += name->longStem;
                    shortScale += name->shortSuffix;
                }
            }
            longScale += "llion";
            scaled = (money / p) * std::pow(10.0, r);
        }
        // The first ten groups keep their short names, nonillion included.
        if (const ScaleName* name = Lookup(SmallUnits, g)) {
            // Assigns instead of appending, which replaces a name composed above: 5E+31 is already
            // over LowestScale, yet its group 9 ends as nonillion and N.
            longScale = std::string(name->longStem) + "llion";
            shortScale = name->shortSuffix;
            scaled = (money / p) * std::pow(10.0, r);
        }
    }

    // Both patterns below start from these digits, so the second is not a rounding of already
    // rounded text.
    const Digits15 value = ToDigits15(scaled);
    // The two-decimal text only measures the width and is never shown. The suffix counts too, so a
    // long suffix costs decimals.
    const int length =
        TextLength(FormatDigits(value, NumberPattern::UpToTwoDecimals, culture)) + TextLength(shortScale);
    std::string formatted;
    // 123456 measures 123.46K, seven characters, and shows 123K. 12345 measures six and shows
    // 12.3K.
    if (length >= 7) {
        formatted = FormatDigits(value, NumberPattern::GroupedInteger, culture);
    } else if (length >= 2) {
        formatted = FormatDigits(value, NumberPattern::UpToOneDecimal, culture);
    } else {
        // A length of 1 means nothing was scaled: the trial text was a bare 0. The plain amount is
        // written instead, so 0.75 shows 0, 2.5 shows 2.5 and −1234.5 shows −1234.5.
        const double whole = std::trunc(money);
        formatted = whole == 0 ? FormatNumber(whole, NumberPattern::Integer, culture)
                               : FormatNumber(std::trunc(money * 100) / 100, NumberPattern::UpToOneDecimal, culture);
    }
    return CurrencyDetail(std::move(formatted), std::move(shortScale), std::move(longScale));
}

int StandardFormat::DigitCount(const std::string& sNum) {
    if (const size_t plus = sNum.find('+', 1); plus != std::string::npos) {
        int exponent = 0;
        // Starts after the plus, which from_chars would reject.
        std::from_chars(sNum.data() + plus + 1, sNum.data() + sNum.size(), exponent);
        return exponent + 1;
    }
    if (const size_t point = sNum.find('.', 1); point != std::string::npos) return static_cast<int>(point);
    return static_cast<int>(sNum.size());
}

std::string StandardFormat::FormatNumber(double value, NumberPattern pattern, const platform::NumberCulture& culture) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return FormatDigits(ToDigits15(value), pattern, culture);
}

std::string StandardFormat::GeneralText(double value, const platform::NumberCulture& culture) {
    std::string text = InvariantText(value);
    // Whole numbers and the non-finite texts have no dot and pass through unchanged.
    if (const std::size_t dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, culture.decimalSeparator);
    return text;
}

std::string StandardFormat::InvariantText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const Digits15 d = ToDigits15(value);
    // Returns before the sign is written, so −0.0 is also "0".
    if (d.zero) return "0";
    int length = kSignificant;
    while (length > 1 && d.digit[length - 1] == '0') --length;

    std::string text = d.negative ? "-" : "";
    // The exponent is the one after rounding, so a value that rounds up to 1E+15 already takes the
    // exponent form.
    if (d.exponent >= kSignificant || d.exponent < -4) {
        text += d.digit[0];
        if (length > 1) {
            text += '.';
            text.append(d.digit + 1, length - 1);
        }
        text += fmt::format("E{}{:02d}", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    } else if (d.exponent >= 0) {
        const int integerDigits = d.exponent + 1;
        // Trailing zeros were dropped from length, so whole numbers get them back: 1200 has the
        // digits 12, and two zeros are appended. 2.5 writes 2, the point and 5.
        text.append(d.digit, std::min(length, integerDigits));
        if (length > integerDigits) {
            text += '.';
            text.append(d.digit + integerDigits, length - integerDigits);
        } else {
            text.append(integerDigits - length, '0');
        }
    } else {
        text += "0.";
        // 0.0025 has exponent −3: two zeros follow the point, then 25.
        text.append(-d.exponent - 1, '0');
        text.append(d.digit, length);
    }
    return text;
}

std::string StandardFormat::NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    // Assumes the value is not finite, as each caller here has checked; a finite number would be
    // shown as an infinity.
    return value < 0 ? "-\u221E" : "\u221E";
}

int StandardFormat::TextLength(std::string_view text) {
    int length = 0;
    for (unsigned char c : text) {
        // In UTF-8, continuation bytes have the top bits 10, so only the first byte of a character
        // counts: the infinity sign takes three bytes and counts as one.
        if ((c & 0xC0) != 0x80) ++length;
    }
    return length;
}
