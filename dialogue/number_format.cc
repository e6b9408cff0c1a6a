#include "dialogue/number_format.h"

#include <charconv>
#include <cmath>

namespace zr {

std::string FormatNumber(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "+INF";
  if (value == 0) return "0";  // both zeros; a negative zero has no sign on screen
  // The general format of to_chars is printf's %g: six significant digits,
  // correctly rounded from the exact binary value, trailing zeros removed.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                    std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

}  // namespace zr
