/*
 * Does decimal arithmetic through Decimal's own operators, except for root and power, which
 * convert to double and back. Lerp bounds its factor through Clamp01, which rests on Clamp.
 */
#include "core/essentials/DecimalMath.h"

#include <cmath>
#include <utility>

using platform::Decimal;

Decimal DecimalMath::Lerp(const Decimal& a, const Decimal& b, const Decimal& t) { return a + (b - a) * Clamp01(t); }

Decimal DecimalMath::Clamp01(const Decimal& value) { return Clamp(value, 0, 1); }

// Works on copies of the bounds, so a swap leaves the caller's values alone: Clamp(12, 10, 0)
// swaps to 0..10 and returns 10.
Decimal DecimalMath::Clamp(const Decimal& value, const Decimal& min, const Decimal& max) {
    Decimal lo = min, hi = max;
    if (lo > hi) std::swap(lo, hi);
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

Decimal DecimalMath::Min(const Decimal& a, const Decimal& b) { return a < b ? a : b; }
Decimal DecimalMath::Max(const Decimal& a, const Decimal& b) { return a > b ? a : b; }
Decimal DecimalMath::Abs(const Decimal& value) { return value.IsNegative() ? -value : value; }

Decimal DecimalMath::Sqrt(const Decimal& value) { return Decimal(std::sqrt(value.ToDouble())); }

Decimal DecimalMath::Pow(const Decimal& value, const Decimal& exp) {
    return Decimal(std::pow(value.ToDouble(), exp.ToDouble()));
}
