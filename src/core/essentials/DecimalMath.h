#pragma once
#include "platform/math/Decimal.h"

// The float maths helpers for decimal numbers. Square root and power go through double
// precision, so their results carry about 15 significant digits. The game does not call them yet.
class DecimalMath {
public:
    using Decimal = platform::Decimal;

    // a + (b - a) * Clamp01(t).
    static Decimal Lerp(const Decimal& a, const Decimal& b, const Decimal& t);
    static Decimal Clamp01(const Decimal& value);
    // Bounds given the wrong way round are swapped rather than refused.
    static Decimal Clamp(const Decimal& value, const Decimal& min, const Decimal& max);
    static Decimal Min(const Decimal& a, const Decimal& b);
    static Decimal Max(const Decimal& a, const Decimal& b);
    static Decimal Abs(const Decimal& value);
    // A negative value has no root: std::overflow_error, as for any result that is not a number.
    static Decimal Sqrt(const Decimal& value);
    static Decimal Pow(const Decimal& value, const Decimal& exp);
};
