// The domain's number: every named figure is stored as a single-precision
// float, and every expression that produces one is evaluated in double.
#ifndef ZR_QUANTITY_QUANTITY_H_
#define ZR_QUANTITY_QUANTITY_H_

#include <cmath>
#include <limits>

namespace zr {

// Stores a value evaluated in double as a float: rounded to the nearest float
// (ties to even), and beyond the float range the infinity of its sign, as
// IEEE arithmetic would give. C++ leaves the conversion of a value outside
// the float range undefined, so that case is decided here explicitly; a
// not-a-number stays one, with its sign.
//   Store(0.1 + 0.2) -> 0x1.33333333p-2f (the float nearest 0.3)
//   Store(1e39)      -> +infinity
constexpr float Store(double value) {
  // The midpoint between the largest float and 2^128: from there on IEEE
  // rounding gives the infinity.
  constexpr double kOverflow = 0x1.ffffffp+127;
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (value >= kOverflow) return kInfinity;
  if (value <= -kOverflow) return -kInfinity;
  if (value != value) {
    return std::signbit(value) ? -std::numeric_limits<float>::quiet_NaN()
                               : std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(value);
}

}  // namespace zr

#endif  // ZR_QUANTITY_QUANTITY_H_
