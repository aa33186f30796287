#pragma once
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A base-10 number for money-like sums: an unsigned 96-bit integer mantissa, a sign and a
// scale of 0 to 28 decimal places; the value is mantissa / 10^scale. Sums, differences and
// products are exact while they fit and are rounded half to even to the 96-bit mantissa
// otherwise; quotients carry as many places as fit (at most 28). A scale is kept as written
// ("1.50" stays 1.50) but values compare by magnitude, so 1.5 == 1.50.
//
// A result whose integer part does not fit in 96 bits throws std::overflow_error; so does a
// conversion from a double that is not finite or too large. Division by zero throws
// std::domain_error. Texts are always the invariant form: an optional "-", digits, and "."
// before the places.
class Decimal {
public:
    using UInt128 = unsigned __int128;

    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    template <std::integral I>
    constexpr Decimal(I value) {
        if constexpr (std::signed_integral<I>) {
            _negative = value < 0;
            // Through the unsigned type, so that the most negative value needs no negation.
            _mantissa = _negative ? UInt128(0) - static_cast<UInt128>(static_cast<__int128>(value))
                                  : static_cast<UInt128>(value);
        } else {
            _mantissa = static_cast<UInt128>(value);
        }
    }
    // Rounded to 15 significant digits, the precision a double reliably carries, so 0.1 comes
    // in as 0.1 and not as the binary value's long tail; trailing zeros are dropped.
    explicit Decimal(double value);

    // mantissa / 10^scale, negated when `negative`. Throws std::out_of_range for a mantissa of
    // 2^96 or more or a scale outside 0..28.
    static Decimal FromParts(UInt128 mantissa, int scale, bool negative);
    static Decimal MaxValue();
    static Decimal MinValue();

    UInt128 Mantissa() const { return _mantissa; }
    int Scale() const { return _scale; }
    bool IsNegative() const { return _negative; }
    bool IsZero() const { return _mantissa == 0; }

    // The nearest double.
    double ToDouble() const;
    // Truncated towards zero; std::overflow_error when it does not fit.
    int ToInt() const;
    std::int64_t ToInt64() const;

    // "-1234.5600": every place of the scale is written.
    std::string ToString() const;
    // Reads what ToString writes, with an optional "+" and surrounding spaces; places beyond
    // 28 (or beyond what the mantissa holds) are rounded half to even. Throws
    // std::invalid_argument for anything else and std::overflow_error for a too large value.
    static Decimal Parse(std::string_view text);

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    UInt128 _mantissa = 0;
    int _scale = 0;
    bool _negative = false;  // never set on zero
};

}  // namespace platform
