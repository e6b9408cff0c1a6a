// The one way every number reaches the screen.
#ifndef ZR_DIALOGUE_NUMBER_FORMAT_H_
#define ZR_DIALOGUE_NUMBER_FORMAT_H_

#include <string>

namespace zr {

// Writes `value` in the general format with six significant digits: rounded
// to nearest (ties to even, on the exact value), exponent form when the
// rounded decimal exponent is below -4 or at least 6, trailing zeros and a
// trailing point removed, negative zero as "0", and "+INF", "-INF", "+NAN",
// "-NAN" for the values that are not finite.
//   FormatNumber(-1432.7f) -> "-1432.7"
//   FormatNumber(1234567.f) -> "1.23457e+06"
std::string FormatNumber(float value);

}  // namespace zr

#endif  // ZR_DIALOGUE_NUMBER_FORMAT_H_
