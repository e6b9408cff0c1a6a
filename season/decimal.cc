#include "season/decimal.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zr::season {
namespace {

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

// a - b for a >= b.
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
  std::reverse(difference.begin(), difference.end());
  return difference;
}

}  // namespace

void Decimal::Normalise() {
  const std::size_t first = digits_.find_first_not_of('0');
  digits_.erase(0, first == std::string::npos ? digits_.size() : first);
  while (scale_ > 0 && !digits_.empty() && digits_.back() == '0') {
    digits_.pop_back();
    --scale_;
  }
  if (digits_.empty()) {
    negative_ = false;
    scale_ = 0;
  }
}

Decimal Decimal::FromFloat(float value) {
  Decimal result;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint32_t mantissa = bits & 0x7fffff;
  int exponent;  // value = mantissa x 2^exponent
  if (biased == 0) {
    exponent = -149;  // subnormal
  } else {
    mantissa |= 0x800000;
    exponent = biased - 150;
  }
  result.digits_ = std::to_string(mantissa);
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) Multiply(result.digits_, 2);
  } else {
    // m x 2^-k = m x 5^k / 10^k
    for (int i = 0; i < -exponent; ++i) Multiply(result.digits_, 5);
    result.scale_ = -exponent;
  }
  result.negative_ = negative;
  result.Normalise();
  return result;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  Decimal result;
  if (!text.empty() && text.front() == '-') {
    result.negative_ = true;
    text.remove_prefix(1);
  }
  bool point = false, digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      result.digits_ += c;
      if (point) ++result.scale_;
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  result.Normalise();
  return result;
}

std::string Decimal::ToString() const {
  if (IsZero()) return "0";
  std::string text = negative_ ? "-" : "";
  const auto scale = static_cast<std::size_t>(scale_);
  if (digits_.size() <= scale) {
    text += "0.";
    text.append(scale - digits_.size(), '0');
    text += digits_;
  } else {
    text.append(digits_, 0, digits_.size() - scale);
    if (scale > 0) {
      text += '.';
      text.append(digits_, digits_.size() - scale, scale);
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

std::string Decimal::Cents() const {
  if (IsZero()) return "0";
  std::string cents;
  bool above_half = false, exactly_half = false;
  if (scale_ <= 2) {
    cents = digits_;
    cents.append(static_cast<std::size_t>(2 - scale_), '0');
  } else {
    const std::size_t keep = digits_.size() > static_cast<std::size_t>(scale_ - 2)
                                 ? digits_.size() - static_cast<std::size_t>(scale_ - 2)
                                 : 0;
    cents = keep > 0 ? digits_.substr(0, keep) : "0";
    // What is dropped, as a fraction of a cent: its first digit against 5,
    // then whether anything follows (the fraction has no trailing zeros).
    std::string dropped = digits_.substr(keep);
    dropped.insert(0, static_cast<std::size_t>(scale_ - 2) - dropped.size(), '0');
    above_half = dropped[0] > '5' || (dropped[0] == '5' && dropped.size() > 1);
    exactly_half = dropped[0] == '5' && dropped.size() == 1;
  }
  const bool odd = ((cents.back() - '0') % 2) != 0;
  if (above_half || (exactly_half && odd)) cents = AddMagnitudes(cents, "1");
  const std::size_t first = cents.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  cents.erase(0, first);
  return negative_ ? "-" + cents : cents;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  // Bring both to the larger scale, then add or subtract the magnitudes.
  const int scale = std::max(a.scale_, b.scale_);
  std::string x = a.digits_, y = b.digits_;
  if (!x.empty()) x.append(static_cast<std::size_t>(scale - a.scale_), '0');
  if (!y.empty()) y.append(static_cast<std::size_t>(scale - b.scale_), '0');
  Decimal result;
  result.scale_ = scale;
  if (a.negative_ == b.negative_) {
    result.digits_ = AddMagnitudes(x, y);
    result.negative_ = a.negative_;
  } else if (CompareMagnitude(x, y) >= 0) {
    result.digits_ = SubtractMagnitudes(x, y);
    result.negative_ = a.negative_;
  } else {
    result.digits_ = SubtractMagnitudes(y, x);
    result.negative_ = b.negative_;
  }
  result.Normalise();
  return result;
}

int Compare(const Decimal& a, const Decimal& b) {
  const Decimal difference = a - b;
  if (difference.IsZero()) return 0;
  return difference.negative() ? -1 : 1;
}

}  // namespace zr::season
