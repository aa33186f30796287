#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/currency/CurrencyDetail.h"
#include "core/currency/IFormat.h"
#include "platform/device/Culture.h"

// The patterns amounts are written with. Digits come from the double's 15 significant digits
// and are rounded half away from zero.
enum class NumberPattern {
    UpToTwoDecimals,  // "0.##": trailing zeros and a trailing separator dropped
    UpToOneDecimal,   // "0.#"
    Integer,          // "0"
    GroupedInteger,   // "N0": with the culture's group separators
};

// The game's number format: amounts from 999 up are scaled into a group of thousands named K,
// M, B, T, q, Q, s, S, O, N and then by composed Latin names, up to the largest double.
class StandardFormat : public IFormat {
public:
    struct ScaleName {
        std::string_view longStem;
        std::string_view shortSuffix;
    };
    using ScaleTable = std::array<ScaleName, 10>;

    static constexpr ScaleTable SmallUnits{{{"", "K"},
                                            {"mi", "M"},
                                            {"bi", "B"},
                                            {"tri", "T"},
                                            {"quadri", "q"},
                                            {"quinti", "Q"},
                                            {"sexti", "s"},
                                            {"septi", "S"},
                                            {"octi", "O"},
                                            {"noni", "N"}}};
    static constexpr ScaleTable BigUnits{{{"", ""},
                                          {"un", "u"},
                                          {"duo", "d"},
                                          {"tre", "t"},
                                          {"quattuor", "q"},
                                          {"quin", "Q"},
                                          {"sex", "s"},
                                          {"septe", "S"},
                                          {"octo", "o"},
                                          {"nove", "n"}}};
    static constexpr ScaleTable Tens{{{"", ""},
                                      {"deci", "D"},
                                      {"viginti", "V"},
                                      {"tiginta", "T"},
                                      {"quadraginta", "q"},
                                      {"quinquaginta", "Q"},
                                      {"sexaginta", "s"},
                                      {"septuaginta", "S"},
                                      {"octoginta", "O"},
                                      {"nongaginta", "N"}}};
    static constexpr ScaleTable Hundreds{{{"", ""},
                                          {"centi", "ce"},
                                          {"ducenti", "du"},
                                          {"trecenti", "tre"},
                                          {"quadringenti", "quad"},
                                          {"quingenti", "quin"},
                                          {"sescenti", "ses"},
                                          {"septigenti", "sep"},
                                          {"octingenti", "octi"},
                                          {"nongenti", "non"}}};
    // Above this, long names are composed from BigUnits, Tens and Hundreds.
    static constexpr double LowestScale = 1e31;

    std::string GetShortNotation(double unformatted) const override;
    std::string GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled,
                                          bool isAppended) const override;
    std::string GetLongNotation(double unformatted) const;
    std::string GetLongNotationWithEmoji(CurrencyType currencyId, double unformatted) const;

    static CurrencyDetail GetNumberDetails(double money);
    // The integer digits of a number's invariant text (the exponent plus one in exponent form).
    static int DigitCount(const std::string& sNum);

    // The number pieces the formats share.
    static std::string FormatNumber(double value, NumberPattern pattern, const platform::NumberCulture& culture);
    // Culture-free general text with 15 significant digits: plain for decimal exponents from −4
    // to 14, exponent form outside ("1E+15", "1.7E+308", "1E-05").
    static std::string InvariantText(double value);
    // The same general form written with a culture's decimal separator: what a plain amount
    // shows where no short notation applies (1E+15, 2.5, or 2,5).
    static std::string GeneralText(double value, const platform::NumberCulture& culture);
    // What an amount that no scale can name shows: "∞", "-∞" or "NaN".
    static std::string NonFiniteText(double value);
    // Characters, not bytes: separators may be longer than one byte.
    static int TextLength(std::string_view text);
};
