#pragma once
#include <string>

#include "platform/content/FieldsFwd.h"

// The game's currencies. Time has no balance: it only labels durations in displays.
enum class CurrencyType { Money = 0, Diamond = 1, Time = 2 };

// A price or a reward as the configuration authors it. The wallet knows it as
// CurrencyManager::Currency.
// Authored as {"id": "Diamond", "value": 50}.
struct Currency {
    CurrencyType id = CurrencyType::Money;
    double value = 0;

    static void Describe(platform::Fields<Currency>& f);
};

// The member name, or the bare number for a value outside the enumeration; log lines name
// currencies this way.
inline std::string CurrencyTypeName(CurrencyType id) {
    switch (id) {
        case CurrencyType::Money: return "Money";
        case CurrencyType::Diamond: return "Diamond";
        case CurrencyType::Time: return "Time";
    }
    return std::to_string(static_cast<int>(id));
}
