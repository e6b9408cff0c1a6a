#include "dialogue/number_format.h"

#include <cmath>
#include <cstdio>

namespace zr {

std::string FormatNumber(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "+INF";
  if (value == 0) return "0";  // both zeros; a negative zero has no sign on screen
  // printf's %g: six significant digits, correctly rounded from the exact
  // binary value, trailing zeros removed (the C locale's point: the program
  // never sets LC_NUMERIC).
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace zr
