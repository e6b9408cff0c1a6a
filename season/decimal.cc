#include "season/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zr::season {
namespace {

using Wide = unsigned __int128;

// Magnitudes of fewer digits than this (below 10^37) are held as Wides:
// a sum of two stays below 2 x 10^37, within the Wide's range, and its upper
// 19-digit half fits 64 bits.
constexpr std::size_t kWideDigits = 38;

constexpr auto kPowers = [] {
  std::array<Wide, kWideDigits + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The number of decimal digits of `value` (0 for zero).
std::size_t DigitCount(Wide value) {
  std::size_t count = 0;
  while (count < kWideDigits && value >= kPowers[count]) ++count;
  return count;
}

std::string FromWide(Wide value) {
  if (value == 0) return {};
  // Two halves of at most 19 digits each, for the fast 64-bit conversion.
  constexpr std::uint64_t kHalf = 10'000'000'000'000'000'000u;
  char text[48];
  char* end;
  if (value < kHalf) {  // no 128-bit division needed
    end = std::to_chars(text, text + sizeof text, static_cast<std::uint64_t>(value)).ptr;
    return std::string(text, end);
  }
  const auto high = static_cast<std::uint64_t>(value / kHalf);
  const auto low = static_cast<std::uint64_t>(value % kHalf);
  if (high == 0) {
    end = std::to_chars(text, text + sizeof text, low).ptr;
  } else {
    end = std::to_chars(text, text + sizeof text, high).ptr;
    char rest[24];
    char* rest_end = std::to_chars(rest, rest + sizeof rest, low).ptr;
    // The lower half with its leading zeros, 19 digits.
    for (auto length = rest_end - rest; length < 19; ++length) *end++ = '0';
    for (const char* digit = rest; digit != rest_end; ++digit) *end++ = *digit;
  }
  return std::string(text, end);
}

// `digits` (most significant first) times a small factor.
void Multiply(std::string& digits, int factor) {
  int carry = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int product = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

// Compares two magnitudes written without leading zeros.
int CompareMagnitude(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// a + b, both without leading zeros.
std::string AddMagnitudes(const std::string& a, const std::string& b) {
  std::string sum;
  sum.reserve(std::max(a.size(), b.size()) + 1);
  int carry = 0;
  auto i = a.rbegin(), j = b.rbegin();
  while (i != a.rend() || j != b.rend() || carry != 0) {
    int d = carry;
    if (i != a.rend()) d += *i++ - '0';
    if (j != b.rend()) d += *j++ - '0';
    sum.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return sum;
}

// a - b for a >= b, without leading zeros in the result.
std::string SubtractMagnitudes(const std::string& a, const std::string& b) {
  std::string difference;
  difference.reserve(a.size());
  int borrow = 0;
  auto j = b.rbegin();
  for (auto i = a.rbegin(); i != a.rend(); ++i) {
    int d = (*i - '0') - borrow;
    if (j != b.rend()) d -= *j++ - '0';
    borrow = d < 0 ? 1 : 0;
    difference.push_back(static_cast<char>('0' + d + 10 * borrow));
  }
  while (!difference.empty() && difference.back() == '0') difference.pop_back();
  std::reverse(difference.begin(), difference.end());
  return difference;
}

}  // namespace

std::string Decimal::Digits() const { return digits_ ? *digits_ : FromWide(small_); }

void Decimal::SetDigits(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  digits.erase(0, first == std::string::npos ? digits.size() : first);
  small_ = 0;
  digits_.reset();
  if (digits.size() < kWideDigits) {
    for (const char c : digits) small_ = small_ * 10 + static_cast<unsigned>(c - '0');
  } else {
    digits_ = std::make_unique<const std::string>(std::move(digits));
  }
  if (IsZero()) negative_ = false;
}

Decimal Decimal::FromFloat(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint32_t mantissa = bits & 0x7fffff;
  int exponent;  // value = mantissa x 2^exponent
  if (biased == 0) {
    exponent = -149;  // subnormal
  } else {
    mantissa |= 0x800000;
    exponent = biased - 150;
  }
  std::string digits = std::to_string(mantissa);
  Decimal result;
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) Multiply(digits, 2);
  } else {
    // m x 2^-k = m x 5^k / 10^k, then without the fraction's trailing zeros.
    for (int i = 0; i < -exponent; ++i) Multiply(digits, 5);
    result.scale_ = -exponent;
    while (result.scale_ > 0 && digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      --result.scale_;
    }
  }
  result.negative_ = (bits >> 31) != 0;
  result.SetDigits(std::move(digits));
  return result;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  Decimal result;
  if (!text.empty() && text.front() == '-') {
    result.negative_ = true;
    text.remove_prefix(1);
  }
  // Money has few digits: straight into a Wide, without the digit string.
  if (text.size() < kWideDigits - 1) {
    // The first 19 digits in 64 bits, any more in the Wide.
    std::uint64_t head = 0;
    int count = 0;
    bool point = false;
    for (const char c : text) {
      if (c >= '0' && c <= '9') {
        if (count < 19) {
          head = head * 10 + static_cast<unsigned>(c - '0');
        } else {
          if (count == 19) result.small_ = head;
          result.small_ = result.small_ * 10 + static_cast<unsigned>(c - '0');
        }
        ++count;
        if (point) ++result.scale_;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        return std::nullopt;
      }
    }
    if (count == 0) return std::nullopt;
    if (count <= 19) result.small_ = head;
    if (result.small_ == 0) result = Decimal();
    return result;
  }
  std::string digits;
  bool point = false, digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
      if (point) ++result.scale_;
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  result.SetDigits(std::move(digits));
  if (result.IsZero()) result.scale_ = 0;
  return result;
}

std::string Decimal::ToString() const {
  std::string digits = Digits();
  int scale = scale_;
  while (scale > 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  if (digits.empty()) return "0";
  std::string text = negative_ ? "-" : "";
  const auto places = static_cast<std::size_t>(scale);
  if (digits.size() <= places) {
    text += "0.";
    text.append(places - digits.size(), '0');
    text += digits;
  } else {
    text.append(digits, 0, digits.size() - places);
    if (places > 0) {
      text += '.';
      text.append(digits, digits.size() - places, places);
    }
  }
  return text;
}

float Decimal::ToFloat() const {
  // strtof rounds the exact decimal correctly; overflow saturates as the
  // dialogue's reader does.
  const float value = std::strtof(ToString().c_str(), nullptr);
  if (std::isinf(value)) return negative_ ? -FLT_MAX : FLT_MAX;
  return value;
}

namespace {

// The magnitude `small` times 10^-`scale`, rounded to whole cents (ties to
// even), in `whole`, and whether it was whole cents already; false when the
// count of cents may not fit a Wide.
bool WideCents(Wide small, int scale, Wide& whole, bool& exact) {
  const bool fits = scale <= 2 ? DigitCount(small) + 2 < kWideDigits
                               : static_cast<std::size_t>(scale - 2) < kWideDigits;
  if (!fits) return false;
  exact = true;
  if (scale <= 2) {
    whole = small * kPowers[static_cast<std::size_t>(2 - scale)];
    return true;
  }
  const Wide unit = kPowers[static_cast<std::size_t>(scale - 2)];
  Wide rest;
  if (small <= UINT64_MAX && unit <= UINT64_MAX) {  // 64-bit division, much the cheaper
    const auto value = static_cast<std::uint64_t>(small), part = static_cast<std::uint64_t>(unit);
    whole = value / part;
    rest = value % part;
  } else {
    whole = small / unit;
    rest = small % unit;
  }
  const Wide half = unit / 2;
  exact = rest == 0;
  if (rest > half || (rest == half && whole % 2 == 1)) ++whole;  // ties to even
  return true;
}

}  // namespace

bool Decimal::OtherCents64(std::uint64_t& cents, bool& exact) const {
  // Money of two decimals or fewer, or of a few more, in 64 bits: no Wide
  // arithmetic.
  if (!digits_ && small_ <= UINT64_MAX && scale_ >= 0 && scale_ <= 21) {
    const auto value = static_cast<std::uint64_t>(small_);
    if (scale_ <= 2) {
      const std::uint64_t factor = kTens64[static_cast<std::size_t>(2 - scale_)];
      if (value > UINT64_MAX / factor) return false;
      cents = value * factor;
      exact = true;
      return true;
    }
    if (scale_ - 2 < static_cast<int>(kTens64.size())) {
      const std::uint64_t unit = kTens64[static_cast<std::size_t>(scale_ - 2)], half = unit / 2;
      std::uint64_t whole = value / unit;
      const std::uint64_t rest = value % unit;
      exact = rest == 0;
      if (rest > half || (rest == half && whole % 2 == 1)) ++whole;  // ties to even
      cents = whole;
      return true;
    }
  }
  Wide whole = 0;
  bool whole_cents = true;
  if (digits_ || !WideCents(small_, scale_, whole, whole_cents) || whole > UINT64_MAX) {
    return false;
  }
  cents = static_cast<std::uint64_t>(whole);
  exact = whole_cents;
  return true;
}

std::string Decimal::Cents() const {
  if (IsZero()) return "0";
  std::string cents;
  Wide whole = 0;
  bool exact = true;
  if (!digits_ && WideCents(small_, scale_, whole, exact)) {
    if (whole == 0) return "0";
    cents = FromWide(whole);
  } else {
    // Beyond the Wides: digit by digit.
    const std::string digits = Digits();
    bool above_half = false, exactly_half = false;
    if (scale_ <= 2) {
      cents = digits;
      cents.append(static_cast<std::size_t>(2 - scale_), '0');
    } else {
      const auto dropped_count = static_cast<std::size_t>(scale_ - 2);
      const std::size_t keep = digits.size() > dropped_count ? digits.size() - dropped_count : 0;
      cents = keep > 0 ? digits.substr(0, keep) : "0";
      std::string dropped = digits.substr(keep);
      dropped.insert(0, dropped_count - dropped.size(), '0');
      while (dropped.size() > 1 && dropped.back() == '0') dropped.pop_back();
      above_half = dropped[0] > '5' || (dropped[0] == '5' && dropped.size() > 1);
      exactly_half = dropped[0] == '5' && dropped.size() == 1;
    }
    const bool odd = ((cents.back() - '0') % 2) != 0;
    if (above_half || (exactly_half && odd)) cents = AddMagnitudes(cents, "1");
    const std::size_t first = cents.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    cents.erase(0, first);
  }
  return negative_ ? "-" + cents : cents;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  // Two amounts of one scale (a total and an amount of cents), or a zero of
  // no larger scale and money: as += does it, or the other operand itself.
  if (!a.digits_ && !b.digits_) {
    // Below 10^36 each, the sum stays below 10^37, where += does not come
    // back here.
    constexpr Wide kHalfLimit = kPowers[kWideDigits - 2];
    if (a.scale_ == b.scale_ && a.small_ < kHalfLimit && b.small_ < kHalfLimit) {
      Decimal result = a;
      result += b;
      return result;
    }
    if (a.small_ == 0 && a.scale_ < b.scale_) return b;
    if (b.small_ == 0 && b.scale_ < a.scale_) return a;
  }
  // Bring both to the larger scale, then add or subtract the magnitudes: in
  // Wides when both fit (money nearly always does), else digit by digit.
  const int scale = std::max(a.scale_, b.scale_);
  const auto a_shift = static_cast<std::size_t>(scale - a.scale_);
  const auto b_shift = static_cast<std::size_t>(scale - b.scale_);
  Decimal result;
  result.scale_ = scale;
  // Held values are below 10^37; shifted, each must stay below it too.
  constexpr std::size_t kLimit = kWideDigits - 1;
  if (!a.digits_ && !b.digits_ && a_shift < kLimit && b_shift < kLimit &&
      a.small_ < kPowers[kLimit - a_shift] && b.small_ < kPowers[kLimit - b_shift]) {
    const Wide x = a.small_ * kPowers[a_shift], y = b.small_ * kPowers[b_shift];
    Wide sum;
    if (a.negative_ == b.negative_) {
      sum = x + y;
      result.negative_ = a.negative_;
    } else if (x >= y) {
      sum = x - y;
      result.negative_ = a.negative_;
    } else {
      sum = y - x;
      result.negative_ = b.negative_;
    }
    if (sum < kPowers[kLimit]) {
      result.small_ = sum;
      if (sum == 0) result = Decimal();
      return result;
    }
    result.SetDigits(FromWide(sum));
    return result;
  }
  std::string x = a.Digits(), y = b.Digits();
  if (!x.empty()) x.append(a_shift, '0');
  if (!y.empty()) y.append(b_shift, '0');
  std::string sum;
  if (a.negative_ == b.negative_) {
    sum = AddMagnitudes(x, y);
    result.negative_ = a.negative_;
  } else if (CompareMagnitude(x, y) >= 0) {
    sum = SubtractMagnitudes(x, y);
    result.negative_ = a.negative_;
  } else {
    sum = SubtractMagnitudes(y, x);
    result.negative_ = b.negative_;
  }
  result.SetDigits(std::move(sum));
  if (result.IsZero()) result.scale_ = 0;
  return result;
}

Decimal& Decimal::Add(const Decimal& other) {
  static_assert(kWideLimit == kPowers[kWideDigits - 1]);
  if (scale_ != other.scale_ || digits_ || other.digits_) {
    return *this = *this + other;
  }
  // As operator+ does it at one scale.
  if (negative_ == other.negative_) {
    const Wide sum = small_ + other.small_;
    if (sum >= kPowers[kWideDigits - 1]) return *this = *this + other;
    small_ = sum;
  } else if (small_ >= other.small_) {
    small_ -= other.small_;
  } else {
    small_ = other.small_ - small_;
    negative_ = other.negative_;
  }
  if (small_ == 0) *this = Decimal();
  return *this;
}

int Decimal::CompareInFull(const Decimal& a, const Decimal& b) {
  const Decimal difference = a - b;
  if (difference.IsZero()) return 0;
  return difference.negative() ? -1 : 1;
}

}  // namespace zr::season
