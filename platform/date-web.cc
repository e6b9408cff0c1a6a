// Today's date by the browser's clock and time zone (node's, under the
// tests), asked of the browser itself: the C library's calls would bring the
// page a script of their own to read the clock and lay out dates. One of
// process.h's calls.
#include <emscripten.h>

#include "platform/process.h"

namespace zr {
namespace {

// The JavaScript in this call is not C++.
// clang-format off
// Today as the number yyyymmdd, by the local time: 20250314.
EM_JS(int, zr_today, (), {
  const now = new Date();
  return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
});
// clang-format on

}  // namespace

std::string Today() {
  int today = zr_today();
  std::string date = "0000-00-00";
  // The digits from the last: the day's two, the month's two, the year's four.
  constexpr std::size_t kDigits[] = {9, 8, 6, 5, 3, 2, 1, 0};
  for (const std::size_t at : kDigits) {
    date[at] = static_cast<char>('0' + today % 10);
    today /= 10;
  }
  return date;
}

}  // namespace zr
