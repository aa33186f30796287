#pragma once
#include <string>

#include "core/currency/CurrencyType.h"

// A number format: turns an amount into the short text shown on screen, optionally with the
// currency's inline sprite tag.
class IFormat {
public:
    virtual ~IFormat() = default;
    virtual std::string GetShortNotation(double unformatted) const = 0;
    virtual std::string GetShortNotationWithEmoji(CurrencyType currencyId, double unformatted, bool isDisabled,
                                                  bool isAppended) const = 0;
};
