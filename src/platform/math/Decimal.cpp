/*
 * Does decimal arithmetic on a 96-bit mantissa, a scale of 0 to 28 and a sign. Sums and products
 * are formed exactly in a 256-bit Wide and handed to Normalize, which shortens and rounds them;
 * Parse and the conversion from double end there too. Division rounds its own quotient, since it
 * holds the remainder, and uses Normalize for the final fit. Zero never carries a minus sign,
 * which comparison relies on.
 */
#include "platform/math/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

using UInt128 = Decimal::UInt128;

constexpr UInt128 kMantissaLimit = UInt128(1) << 96;

// A 256-bit unsigned scratch number: wide enough for a product of two mantissas and for a
// mantissa brought up to 28 more places, the two widest intermediates.
struct Wide {
    std::array<std::uint64_t, 4> w{};  // least significant first

    static Wide Of(UInt128 v) {
        Wide r;
        r.w[0] = static_cast<std::uint64_t>(v);
        r.w[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    // 64 bits of word 0 and the lower 32 of word 1 make up the 96.
    bool FitsMantissa() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    // Drops the two upper words, so it is meaningful only once FitsMantissa holds.
    UInt128 Low() const { return (static_cast<UInt128>(w[1]) << 64) | w[0]; }
    bool IsOdd() const { return w[0] & 1; }

    void MulSmall(std::uint64_t m) {
        UInt128 carry = 0;
        for (auto& word : w) {
            // Cannot overflow 128 bits: the largest product of two 64-bit words still leaves room
            // for a 64-bit carry.
            UInt128 t = static_cast<UInt128>(word) * m + carry;
            word = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        if (carry) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    }
    void AddSmall(std::uint64_t a) {
        for (auto& word : w) {
            word += a;
            // An unsigned sum that wrapped is smaller than what was added. Only then does a carry
            // of 1 go on to the next word.
            if (word >= a) return;
            a = 1;
        }
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    }
    // Divides in place and answers the remainder.
    std::uint32_t DivSmall(std::uint32_t d) {
        UInt128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            // The remainder is below d, so each quotient digit fits its 64-bit word.
            UInt128 cur = (rem << 64) | w[i];
            w[i] = static_cast<std::uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<std::uint32_t>(rem);
    }
    // A carry out of the top word is lost, so the sum must stay below 2^256. Products of mantissas
    // stay below 2^192 and aligned mantissas below 2^190.
    friend Wide operator+(const Wide& a, const Wide& b) {
        Wide r;
        UInt128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            UInt128 t = static_cast<UInt128>(a.w[i]) + b.w[i] + carry;
            r.w[i] = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        return r;
    }
    // a - b for a >= b.
    friend Wide operator-(const Wide& a, const Wide& b) {
        Wide r;
        std::uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint64_t t = a.w[i] - b.w[i] - borrow;
            // Judged from the original words: equal words borrow only when the word below already
            // did.
            borrow = (a.w[i] < b.w[i] || (a.w[i] == b.w[i] && borrow)) ? 1 : 0;
            r.w[i] = t;
        }
        return r;
    }
    friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
        for (int i = 3; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] <=> b.w[i];
        return std::strong_ordering::equal;
    }
};

// Both factors are below 2^96, so four 64-bit partial products cover them.
Wide Multiply(UInt128 a, UInt128 b) {
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    Wide r;
    // Adds a 128-bit partial product starting at word `at`; the Wide addition carries into the
    // words above.
    auto addAt = [&r](int at, UInt128 v) {
        Wide part;
        part.w[at] = static_cast<std::uint64_t>(v);
        if (at + 1 < 4) part.w[at + 1] = static_cast<std::uint64_t>(v >> 64);
        r = r + part;
    };
    addAt(0, static_cast<UInt128>(a0) * b0);
    addAt(1, static_cast<UInt128>(a0) * b1);
    addAt(1, static_cast<UInt128>(a1) * b0);
    addAt(2, static_cast<UInt128>(a1) * b1);
    return r;
}

// Exact, as nothing is rounded here. Callers raise by at most 28 places, and 10^28 is below 2^94.
Wide ScaledUp(UInt128 m, int places) {
    Wide r = Wide::Of(m);
    for (int i = 0; i < places; ++i) r.MulSmall(10);
    return r;
}

[[noreturn]] void Overflow() { throw std::overflow_error("Value was either too large or too small for a Decimal."); }

// Half to even: `digit` is the highest digit cut, `sticky` tells of anything non-zero below it,
// `odd` is the parity of what is kept. 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
bool RoundsUp(unsigned digit, bool sticky, bool odd) { return digit > 5 || (digit == 5 && (sticky || odd)); }

}  // namespace

// Brings any exact intermediate down to a 96-bit mantissa and at most 28 places, rounding
// half to even. `sticky` says that non-zero digits were already cut below the last one.
static Decimal Normalize(Wide m, int scale, bool negative, bool sticky = false) {
    for (;;) {
        bool cut = false;
        unsigned digit = 0;
        while (scale > Decimal::kMaxScale || !m.FitsMantissa()) {
            // Without places left, a cut would remove an integer digit, so the value is too large.
            if (scale == 0) Overflow();
            // The digit from the previous round now lies below the rounding digit and only feeds
            // `sticky`. Cutting two places from 1251 removes 1, then 5 with `sticky` set, so 12
            // becomes 13; rounding at each cut could go wrong.
            if (cut) sticky = sticky || digit != 0;
            digit = m.DivSmall(10);
            --scale;
            cut = true;
        }
        // `sticky` has no effect without a cut. Parse sets it only with 31 digits kept, and those
        // exceed 96 bits, so a cut follows.
        if (cut && RoundsUp(digit, sticky, m.IsOdd())) m.AddSmall(1);
        if (m.FitsMantissa()) break;
        sticky = false;  // the rounded value is exact; only 2^96 itself can land here
    }
    return Decimal::FromParts(m.Low(), scale, negative && (m.w[0] | m.w[1]) != 0);
}

// Keeps 15 significant digits, so 0.1 becomes mantissa 1 at scale 1 and not the long binary
// expansion. NaN and the infinities throw as overflow.
Decimal::Decimal(double value) {
    if (!std::isfinite(value)) Overflow();
    if (value == 0) return;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    (void)ec;
    // "d.dddddddddddddde±x": 15 digits and the exponent of the first.
    std::uint64_t digits = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    if (exponent > 28) Overflow();
    // `digits` is a 15-digit integer: 1234.5 has exponent 3, so 123450000000000 at scale 11.
    int scale = 14 - exponent;
    Wide m = Wide::Of(digits);
    if (scale < 0) {
        for (int i = 0; i < -scale; ++i) m.MulSmall(10);
        scale = 0;
    }
    Decimal d = Normalize(m, scale, value < 0);
    // Strips the padding zeros of the fixed 15 digits. A value too small for 28 places is zero by
    // now and ends at scale 0.
    while (d._scale > 0 && d._mantissa % 10 == 0) {
        d._mantissa /= 10;
        --d._scale;
    }
    *this = d;
}

Decimal Decimal::FromParts(UInt128 mantissa, int scale, bool negative) {
    if (mantissa >= kMantissaLimit) throw std::out_of_range("decimal mantissa needs more than 96 bits");
    if (scale < 0 || scale > kMaxScale) throw std::out_of_range("decimal scale outside 0..28");
    Decimal d;
    d._mantissa = mantissa;
    d._scale = scale;
    d._negative = negative && mantissa != 0;
    return d;
}

Decimal Decimal::MaxValue() { return FromParts(kMantissaLimit - 1, 0, false); }
Decimal Decimal::MinValue() { return FromParts(kMantissaLimit - 1, 0, true); }

double Decimal::ToDouble() const {
    // The shortest way to the correctly rounded double is the exact text.
    std::string text = ToString();
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Truncates towards zero: 2.75 gives 2 and -2.75 gives -2.
std::int64_t Decimal::ToInt64() const {
    UInt128 whole = _mantissa;
    for (int i = 0; i < _scale; ++i) whole /= 10;
    // The negative range reaches one further, to -2^63.
    const UInt128 limit = static_cast<UInt128>(std::numeric_limits<std::int64_t>::max()) + (_negative ? 1 : 0);
    if (whole > limit) Overflow();
    // Negated while unsigned, since 2^63 has no positive std::int64_t to negate.
    return _negative ? static_cast<std::int64_t>(UInt128(0) - whole) : static_cast<std::int64_t>(whole);
}

int Decimal::ToInt() const {
    const std::int64_t v = ToInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Overflow();
    return static_cast<int>(v);
}

// Writes every place the scale holds, trailing zeros included: mantissa 150 at scale 2 gives 1.50.
// Digits are collected lowest first and padded until one stands before the point, so 5 at scale 3
// gives 0.005.
std::string Decimal::ToString() const {
    std::string digits;
    UInt128 m = _mantissa;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    while (static_cast<int>(digits.size()) <= _scale) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (_scale > 0) digits.insert(digits.end() - _scale, '.');
    if (_negative) digits.insert(digits.begin(), '-');
    return digits;
}

// Accepts outer spaces, one sign, digits and one point, with no exponent or group separators.
// Written places are kept, so 1.50 has scale 2; .5 and 5. are both valid.
Decimal Decimal::Parse(std::string_view text) {
    auto bad = [&]() -> Decimal {
        throw std::invalid_argument("Cannot read a decimal from '" + std::string(text) + "'");
    };
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

    // More than 31 significant digits can never survive the 96-bit mantissa; the rest only
    // decides the rounding.
    constexpr int kKept = 31;
    UInt128 kept = 0;
    int significant = 0, places = 0, integerDigits = 0;
    bool any = false, sticky = false, point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return bad();
        any = true;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (!point && (significant > 0 || digit != 0)) ++integerDigits;
        // Leading zeros use up none of the kept digits, but those after the point still count as
        // places: 0.005 gives 5 with 3 places.
        if (significant == 0 && digit == 0) {
            if (point) ++places;
            continue;
        }
        if (significant < kKept) {
            kept = kept * 10 + digit;
            ++significant;
            if (point) ++places;
        } else {
            sticky = sticky || digit != 0;  // a dropped integer digit fails the count below
        }
    }
    if (!any) return bad();
    // The largest mantissa has 29 digits. The limit also means that digits dropped past the 31st
    // are fractional, so `places` needs no correction.
    if (integerDigits > 29) Overflow();
    return Normalize(Wide::Of(kept), places, negative, sticky);
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d._negative = !_negative && _mantissa != 0;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a._scale, b._scale);
    const Wide ma = ScaledUp(a._mantissa, scale - a._scale);
    const Wide mb = ScaledUp(b._mantissa, scale - b._scale);
    // With equal signs the magnitudes add: 1.5 + 0.25 is 150 + 25 at scale 2. Otherwise the
    // smaller is taken from the larger, as Wide subtraction requires, and the larger gives the
    // sign.
    if (a._negative == b._negative) return Normalize(ma + mb, scale, a._negative);
    if (ma >= mb) return Normalize(ma - mb, scale, a._negative);
    return Normalize(mb - ma, scale, b._negative);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }

Decimal operator*(const Decimal& a, const Decimal& b) {
    // Scales add up, to 56 at most, and Normalize cuts the excess: 1.5 * 1.25 is 15 * 125 = 1875
    // at scale 3.
    return Normalize(Multiply(a._mantissa, b._mantissa), a._scale + b._scale, a._negative != b._negative);
}

// Long division one decimal digit at a time: the remainder stays below the divisor (< 2^96),
// so ten times it still fits in 128 bits.
Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b._mantissa == 0) throw std::domain_error("Attempted to divide by zero.");
    const bool negative = a._negative != b._negative;
    const UInt128 divisor = b._mantissa;
    UInt128 q = a._mantissa / divisor;
    UInt128 r = a._mantissa % divisor;
    int scale = a._scale - b._scale;
    // A negative scale means integer digits are still owed. 1 / 0.25 starts as 1 / 25 with q = 0
    // and scale -2; two steps bring q to 4 at scale 0.
    while (scale < 0) {
        r *= 10;
        q = q * 10 + r / divisor;
        r %= divisor;
        ++scale;
        if (q >= kMantissaLimit) Overflow();
    }
    // Adds places until the division comes out even, as 1 / 8 does at 0.125, or no room is left.
    while (r != 0 && scale < Decimal::kMaxScale) {
        const UInt128 r10 = r * 10;
        const UInt128 next = q * 10 + r10 / divisor;
        // Leaves before q and r change, so the digit that did not fit still decides the rounding
        // below.
        if (next >= kMantissaLimit) break;
        q = next;
        r = r10 % divisor;
        ++scale;
    }
    if (r != 0) {
        r *= 10;
        const auto digit = static_cast<unsigned>(r / divisor);
        // This may bring q to 2^96 exactly, which Normalize then shortens.
        if (RoundsUp(digit, r % divisor != 0, q & 1)) ++q;
    }
    return Normalize(Wide::Of(q), scale, negative);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const bool aNeg = a._negative, bNeg = b._negative;  // zero is never negative
    if (aNeg != bNeg) return aNeg ? std::strong_ordering::less : std::strong_ordering::greater;
    const int scale = std::max(a._scale, b._scale);
    // Brought to a common scale first, so 1.0 and 1.00 compare equal although their text differs.
    const auto magnitude = ScaledUp(a._mantissa, scale - a._scale) <=> ScaledUp(b._mantissa, scale - b._scale);
    if (!aNeg) return magnitude;
    // Swaps less and greater, since the larger magnitude is the smaller negative number: -3 is
    // below -2.
    return 0 <=> magnitude;
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

}  // namespace platform
