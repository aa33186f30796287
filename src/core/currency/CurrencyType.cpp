/*
 * Describes the fields of a price and registers the currency names during static initialization.
 * The strings are the spellings that authored configuration uses, so renaming one breaks existing
 * content.
 */
#include "core/currency/CurrencyType.h"

#include "platform/content/ContentRegistry.h"

void Currency::Describe(platform::Fields<Currency>& f) {
    f.Field("id", &Currency::id);
    f.Field("value", &Currency::value);
}

static const bool kCurrencyNames =
    platform::ContentRegistry::RegisterEnum<CurrencyType>({{"Money", static_cast<int>(CurrencyType::Money)},
                                                           {"Diamond", static_cast<int>(CurrencyType::Diamond)},
                                                           {"Time", static_cast<int>(CurrencyType::Time)}});
