/*
 * Shortens an amount by counting the integer digits of its invariant text, taking the suffix for
 * that group of three and scaling the number to match. GetNumberDetails does this work, and the
 * notation methods only join its parts and add a sprite tag. Rounding, text length and digit
 * counting come from StandardFormat, so both formats follow the same number rules.
 */
#include "core/currency/SimpleFormat.h"

#include <cmath>

#include <fmt/format.h>

#include "core/currency/CurrencyFormat.h"
#include "core/currency/StandardFormat.h"
#include "platform/log/Log.h"

const std::map<int, std::string>& SimpleFormat::Scales() {
    // Built once, on the first call. The exponent grows by 3 with each code across both loops: aa
    // is 15, az 90, ba 93 and dz 324. The largest double needs only 306 (dt), so the lookup in
    // GetNumberDetails finds a suffix for every finite amount.
    static const std::map<int, std::string> scales = [] {
        std::map<int, std::string> built{{0, ""}, {3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}};
        int exponent = 15;
        for (char first = 'a'; first <= 'd'; ++first) {
            for (char second = 'a'; second <= 'z'; ++second, exponent += 3) built[exponent] = {first, second};
        }
        return built;
    }();
    return scales;
}

std::string SimpleFormat::GetShortNotation(double unformatted) const {
    // −1 stands for "no amount".
    if (unformatted == -1) return "";
    CurrencyDetail detail = GetNumberDetails(unformatted);
    return detail.FormattedNumber() + detail.ShortScale();
}

std::string SimpleFormat::GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled,
                                                    bool isAppended) const {
    // The blank for −1 belongs to GetShortNotation alone; here −1 is written as a number.
    CurrencyDetail detail = GetNumberDetails(unformatted);
    int sprite = 0;
    switch (currencyId) {
        case CurrencyType::Money:
            sprite = isDisabled ? CurrencyFormat::DisabledMoneyEmojiId : CurrencyFormat::MoneyEmojiId;
            break;
        case CurrencyType::Diamond:
            sprite = isDisabled ? CurrencyFormat::DisabledDiamondEmojiId : CurrencyFormat::DiamondEmojiId;
            break;
        // Time ends here as well: this format has no icon for it, so the text comes back without a
        // tag and an error is logged.
        default:
            platform::Log::Error("Currency ID " + CurrencyTypeName(currencyId) + " not found.");
            return detail.FormattedNumber() + detail.ShortScale();
    }
    if (isAppended) return fmt::format("<sprite={0}> {1}{2}", sprite, detail.FormattedNumber(), detail.ShortScale());
    return fmt::format("{0}{1}  <sprite={2}>", detail.FormattedNumber(), detail.ShortScale(), sprite);
}

std::string SimpleFormat::GetLongNotation(double) const { return ""; }

std::string SimpleFormat::GetLongNotationWithEmoji(CurrencyType currencyId, double unformatted) const {
    CurrencyDetail detail = GetNumberDetails(unformatted);
    int sprite = 0;
    switch (currencyId) {
        case CurrencyType::Money: sprite = CurrencyFormat::MoneyEmojiId; break;
        case CurrencyType::Diamond: sprite = CurrencyFormat::DiamondEmojiId; break;
        default:
            platform::Log::Error("Currency ID " + CurrencyTypeName(currencyId) + " not found.");
            return detail.FormattedNumber() + detail.LongScale();
    }
    return fmt::format("<sprite={0}> {1}{2}", sprite, detail.FormattedNumber(), detail.LongScale());
}

CurrencyDetail SimpleFormat::GetNumberDetails(double money) {
    // Must come first, since infinity and NaN have no digit count or logarithm to scale by.
    if (!std::isfinite(money)) return CurrencyDetail(StandardFormat::NonFiniteText(money), "", "");
    const platform::NumberCulture culture = platform::Culture::Current();

    // Counted on the invariant text, because a culture's own separators would mislead the count.
    const int digits = DigitCount(StandardFormat::InvariantText(money));
    if (digits - 1 >= LowestScale) {
        // Integer division rounds down to a multiple of 3: 12345 has 5 digits, so 4 / 3 * 3 gives
        // 3, the key of K.
        const std::string& suffix = Scales().at((digits - 1) / 3 * 3);
        const int r = (digits - 1) % 3;
        const double p = std::pow(10.0, std::floor(std::log10(std::fabs(money))));
        // For 12345, p is 10000 and r is 1, so 1.2345 × 10 gives 12.345.
        const double scaled = (money / p) * std::pow(10.0, r);  // into 1 to 1000

        std::string formatted = StandardFormat::FormatNumber(scaled, NumberPattern::UpToTwoDecimals, culture);
        const int length = StandardFormat::TextLength(formatted) + StandardFormat::TextLength(suffix);
        // Decimals give way to keep the text short, suffix included. 1234 stays 1.23K; 12345 would
        // take six characters with two decimals and becomes 12.3K; 123456 would take seven and
        // becomes 123K.
        if (length >= 7) {
            formatted = StandardFormat::FormatNumber(scaled, NumberPattern::GroupedInteger, culture);
        } else if (length == 6) {
            formatted = StandardFormat::FormatNumber(scaled, NumberPattern::UpToOneDecimal, culture);
        }
        return CurrencyDetail(std::move(formatted), suffix, "");
    }
    // Below a thousand, an amount without a whole part shows 0, so 0.75 shows 0. Others are cut,
    // not rounded, to two decimals: 12.349 shows 12.34.
    const double whole = std::trunc(money);
    if (whole == 0) return CurrencyDetail(StandardFormat::FormatNumber(whole, NumberPattern::Integer, culture), "", "");
    return CurrencyDetail(
        StandardFormat::FormatNumber(std::trunc(money * 100) / 100, NumberPattern::UpToTwoDecimals, culture), "", "");
}

int SimpleFormat::DigitCount(const std::string& sNum) { return StandardFormat::DigitCount(sNum); }
