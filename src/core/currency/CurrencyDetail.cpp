/*
 * Takes its three strings by value and moves them in, so temporaries are not copied.
 */
#include "core/currency/CurrencyDetail.h"

#include <utility>

CurrencyDetail::CurrencyDetail(std::string formattedNumber, std::string shortScale, std::string longScale)
    : _formattedNumber(std::move(formattedNumber)),
      _shortScale(std::move(shortScale)),
      _longScale(std::move(longScale)) {}
