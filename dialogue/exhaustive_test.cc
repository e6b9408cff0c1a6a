// Sweeps over every float, against the C library as the oracle. Slow (minutes
// on many cores), so only built with -DZR_EXHAUSTIVE_TESTS=ON.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/console.h"
#include "dialogue/number_format.h"
#include "io/string_stream.h"

namespace zr {
namespace {

// Calls `check` on every 32-bit pattern from `first` to `last` in parallel;
// returns how many failed (a few are printed).
std::uint64_t Sweep(std::uint64_t first, std::uint64_t last,
                    const std::function<bool(std::uint32_t)>& check) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> failures{0};
  std::vector<std::thread> pool;
  const std::uint64_t span = (last - first + threads) / threads;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      const std::uint64_t begin = first + t * span;
      const std::uint64_t end = std::min(last + 1, begin + span);
      for (std::uint64_t bits = begin; bits < end; ++bits) {
        if (!check(static_cast<std::uint32_t>(bits)) && failures++ < 10) {
          std::fprintf(stderr, "failed at bits 0x%08x\n", static_cast<unsigned>(bits));
        }
      }
    });
  }
  for (std::thread& thread : pool) thread.join();
  return failures;
}

float ReadText(const char* text) {
  StringSource in(text);
  StringSink out;
  Console console(in, out);
  float value = std::nanf("");
  console.ReadNumber(value);
  return value;
}

// Every finite float is written as printf's %g writes it (but for the sign of
// zero, which the calculator drops).
TEST(Exhaustive, FormatMatchesPrintf) {
  const auto check = [](std::uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value) || value == 0) return true;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%g", static_cast<double>(value));
    return FormatNumber(value) == expected;
  };
  EXPECT_EQ(Sweep(0, 0xffffffffu, check), 0u);
}

// Every positive float, typed with nine significant digits, reads back as
// itself; and the exact decimal value halfway to the next float reads as the
// one of the two with an even last bit.
TEST(Exhaustive, ReaderRoundsCorrectly) {
  const auto check = [](std::uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    char text[320];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    if (ReadText(text) != value) return false;
    const float next = std::nextafter(value, INFINITY);
    if (std::isinf(next)) return true;
    // The midpoint of two floats is exact in double; %.250e writes its exact
    // decimal expansion (at most 112 significant digits), padded with zeros.
    const double midpoint = (static_cast<double>(value) + next) / 2;
    std::snprintf(text, sizeof text, "%.250e", midpoint);
    const float even = (bits & 1) == 0 ? value : next;
    return ReadText(text) == even;
  };
  EXPECT_EQ(Sweep(1, 0x7f7fffffu, check), 0u);
}

}  // namespace
}  // namespace zr
