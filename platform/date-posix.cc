// Today's date by the C library's clock and time zone: the POSIX system's.
// One of process.h's calls.
#include <ctime>

#include "platform/process.h"

namespace zr {

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

}  // namespace zr
