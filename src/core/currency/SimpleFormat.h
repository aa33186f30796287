#pragma once
#include <map>
#include <string>

#include "core/currency/CurrencyDetail.h"
#include "core/currency/IFormat.h"

// A plainer format: K, M, B, T and then two-letter codes aa … dz, up to two decimals and no
// long names. It stands ready behind CurrencyFormat; the game installs the standard one.
class SimpleFormat : public IFormat {
public:
    // The exponent from which amounts are scaled.
    static constexpr int LowestScale = 3;
    // Suffix of each exponent that is a multiple of 3, from 0 (none) to 324 (dz).
    static const std::map<int, std::string>& Scales();

    std::string GetShortNotation(double unformatted) const override;
    std::string GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled,
                                          bool isAppended) const override;
    std::string GetLongNotation(double unformatted) const;
    std::string GetLongNotationWithEmoji(CurrencyType currencyId, double unformatted) const;

    static CurrencyDetail GetNumberDetails(double money);
    static int DigitCount(const std::string& sNum);
};
