// Exact decimal numbers for the season journal: every float is a finite
// binary fraction and so has an exact decimal expansion, and sums of such
// decimals stay exact, so the journal never loses a cent (or less) from card
// to card.
#ifndef ZR_SEASON_DECIMAL_H_
#define ZR_SEASON_DECIMAL_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zr::season {

// 10^0 to 10^19: every power of ten a 64-bit count holds.
//   kTens64[2] -> 100
inline constexpr auto kTens64 = [] {
  std::array<std::uint64_t, 20> tens{};
  std::uint64_t ten = 1;
  for (std::uint64_t& power : tens) {
    power = ten;
    if (ten <= UINT64_MAX / 10) ten *= 10;
  }
  return tens;
}();
static_assert(kTens64[19] == 10'000'000'000'000'000'000u);

class Decimal {
 public:
  Decimal() = default;  // zero
  // Copied, the digits beyond 10^37 (if any) are copied too; money never
  // has them, so a copy is a few words.
  Decimal(const Decimal& other)
      : small_(other.small_),
        digits_(other.digits_ ? std::make_unique<const std::string>(*other.digits_) : nullptr),
        scale_(other.scale_),
        negative_(other.negative_) {}
  Decimal& operator=(const Decimal& other) {
    if (this != &other) *this = Decimal(other);
    return *this;
  }
  Decimal(Decimal&&) noexcept = default;
  Decimal& operator=(Decimal&&) noexcept = default;
  ~Decimal() = default;

  // The exact value of a finite float.
  //   FromFloat(709.8f) -> 709.79998779296875
  static Decimal FromFloat(float value);

  // Reads "[-]digits[.digits]" (at least one digit, nothing else); nullopt
  // for anything else.
  //   Parse("-1432.70") -> -1432.7
  static std::optional<Decimal> Parse(std::string_view text);

  // `units` divided by 10^`scale` (at most 18), negated when `negative`: a
  // number read digit by digit.
  //   (143270, 2, true) -> -1432.7
  static Decimal FromUnits(unsigned long long units, int scale, bool negative) {
    Decimal result;
    if (units == 0) return result;
    result.small_ = units;
    result.scale_ = scale;
    result.negative_ = negative;
    return result;
  }

  // Plain decimal notation, no exponent, no trailing zeros after the point.
  //   -1432.7 -> "-1432.7"; 0 -> "0"
  std::string ToString() const;

  // The float nearest the value; beyond the float range the largest float of
  // the sign, as the dialogue reads a typed number.
  //   3567.3 -> 0x1.bde99ap+11f
  float ToFloat() const;

  // The value rounded to whole cents (ties to even), as a count of cents in
  // decimal digits with its sign.
  //   1234.565 -> "123456" (ties to even), -0.004 -> "0"
  std::string Cents() const;
  // The same count of cents as a 64-bit magnitude (the sign is negative()'s,
  // unless the count is 0), when it fits, as it does for all but the
  // largest money; `exact` then says whether the value was whole cents.
  // False, with neither set, for a larger count.
  //   -1432.699951171875 -> 143270, not exact; 12.5 -> 1250, exact
  bool Cents64(std::uint64_t& cents, bool& exact) const {
    // Nearly all money: two decimals, in 64 bits.
    if (scale_ == 2 && !digits_ && small_ <= UINT64_MAX) {
      cents = static_cast<std::uint64_t>(small_);
      exact = true;
      return true;
    }
    return OtherCents64(cents, exact);
  }

  // The value as plain words, which copy and vanish with nothing to free:
  // its magnitude in units of its last decimal, below 10^37 (every amount
  // of money has fewer digits).
  struct Plain {
    std::uint64_t low = 0, high = 0;  // the magnitude's two halves
    std::int32_t scale = 0;
    bool negative = false;
  };
  // False for a value of more digits, which has no plain form.
  bool ToPlain(Plain& plain) const {
    if (digits_) return false;
    plain = {static_cast<std::uint64_t>(small_), static_cast<std::uint64_t>(small_ >> 64), scale_,
             negative_};
    return true;
  }
  static Decimal FromPlain(const Plain& plain) {
    Decimal result;
    result.small_ = (Wide{plain.high} << 64) | plain.low;
    result.scale_ = plain.scale;
    result.negative_ = plain.negative;
    return result;
  }

  bool IsZero() const { return !digits_ && small_ == 0; }
  bool negative() const { return negative_; }

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  // In place, as *this = *this + other, without a new value when both are
  // of one scale (a balance and an amount of cents).
  Decimal& operator+=(const Decimal& other) {
    // Two amounts of one scale in Wides, whose sum is no zero and stays
    // below 10^37: in place, here, as it is done for every posting.
    if (scale_ == other.scale_ && !digits_ && !other.digits_) {
      if (negative_ == other.negative_) {
        if (const Wide sum = small_ + other.small_; sum != 0 && sum < kWideLimit) {
          small_ = sum;
          return *this;
        }
      } else if (small_ > other.small_) {
        small_ -= other.small_;
        return *this;
      } else if (small_ < other.small_) {
        small_ = other.small_ - small_;
        negative_ = other.negative_;
        return *this;
      }
    }
    return Add(other);
  }
  friend Decimal operator-(const Decimal& a) {
    Decimal result = a;
    if (!result.IsZero()) result.negative_ = !result.negative_;
    return result;
  }
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
  // Equal in value, whatever the trailing zeros.
  friend bool operator==(const Decimal& a, const Decimal& b) {
    // Two of one scale in Wides (an assertion and a balance of cents) are
    // equal when they are the same words.
    if (a.scale_ == b.scale_ && !a.digits_ && !b.digits_) {
      return a.small_ == b.small_ && a.negative_ == b.negative_;
    }
    return Compare(a, b) == 0;
  }
  // -1, 0 or 1.
  friend int Compare(const Decimal& a, const Decimal& b) {
    // Both in Wides at one scale (two amounts of cents): by sign, then
    // magnitude. Zero is never negative.
    if (a.scale_ == b.scale_ && !a.digits_ && !b.digits_) {
      if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
      const int magnitude = a.small_ == b.small_ ? 0 : (a.small_ < b.small_ ? -1 : 1);
      return a.negative_ ? -magnitude : magnitude;
    }
    return CompareInFull(a, b);
  }

 private:
  using Wide = unsigned __int128;
  // 10^37: the Wide magnitudes are below it.
  static constexpr Wide kWideLimit = Wide{10'000'000'000'000'000'000u} * 1'000'000'000'000'000'000u;

  // operator+= in full.
  Decimal& Add(const Decimal& other);
  // Compare in full.
  static int CompareInFull(const Decimal& a, const Decimal& b);

  // Cents64 for a scale other than 2, or a larger magnitude.
  bool OtherCents64(std::uint64_t& cents, bool& exact) const;
  // The magnitude's digits (no leading zeros; empty for zero), times 10^scale_.
  std::string Digits() const;
  // Sets the magnitude from digits without leading zeros, as a Wide when it
  // fits.
  void SetDigits(std::string digits);

  // The magnitude times 10^scale_: in `small_` while below 10^37 (nearly all
  // money), otherwise as decimal digits in `digits_` (then small_ is 0),
  // held apart so that a Decimal of money is copied and moved without a
  // string. (The widest first: 32 bytes in all, two to a cache line.)
  Wide small_ = 0;
  std::unique_ptr<const std::string> digits_;
  int scale_ = 0;  // digits after the point (trailing zeros allowed)
  bool negative_ = false;
};

}  // namespace zr::season

#endif  // ZR_SEASON_DECIMAL_H_
