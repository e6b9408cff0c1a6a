// Hostile input sizes: memory must stay bounded and time linear whatever is
// piped in, since the reader holds neither the white space it skips nor more
// than a fixed number of a number's digits.
#include <gtest/gtest.h>

#include <string>

#include "tests/subprocess.h"
#include "tests/transcript.h"

namespace zr::testing {
namespace {

constexpr char kHouseShowRest[] = " 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n";
const std::string kHouseShowReport = Report("1183", "709.8", "-1432.7", "3567.3");

// Above the memory of a plain run, a flood may cost at most this much.
constexpr long kSlackKiB = 2 * 1024;

// Feeds `head`, then `size` bytes of `filler`, then `rest`.
ProcessResult RunFlood(std::string_view head, char filler, std::size_t size,
                       std::string_view rest) {
  const std::string piece(64 * 1024, filler);
  std::size_t left = size;
  bool head_sent = false;
  return RunFed([&](const std::function<void(std::string_view)>& put) {
    if (!head_sent) {
      put(head);
      head_sent = true;
      return true;
    }
    if (left == 0) {
      put(rest);
      return false;
    }
    const std::size_t n = left < piece.size() ? left : piece.size();
    put(std::string_view(piece).substr(0, n));
    left -= n;
    return true;
  });
}

class Flood : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult plain = RunPiped(std::string("5000") + kHouseShowRest);
    ASSERT_EQ(plain.status, 0);
    plain_rss_kib_ = plain.peak_rss_kib;
  }

  void ExpectHouseShow(const ProcessResult& run, const char* what) {
    EXPECT_EQ(run.status, 0) << what;
    EXPECT_TRUE(run.output.ends_with(kHouseShowReport)) << what;
    EXPECT_LE(run.peak_rss_kib, plain_rss_kib_ + kSlackKiB)
        << what << ": peak memory " << run.peak_rss_kib << " KiB, a plain run " << plain_rss_kib_
        << " KiB";
    // Linear time reads 64 MiB in well under a second; the bound leaves room
    // for a sanitizer build on a slow machine, and none for quadratic time.
    EXPECT_LT(run.seconds, 60) << what;
  }

  long plain_rss_kib_ = 0;
};

TEST_F(Flood, WhiteSpaceBeforeAnAnswer) {
  const ProcessResult run = RunFlood("", ' ', 64u << 20, std::string("\n5000") + kHouseShowRest);
  ExpectHouseShow(run, "64 MiB of spaces");
}

TEST_F(Flood, EmptyLinesBeforeAnAnswer) {
  const ProcessResult run = RunFlood("", '\n', 64u << 20, std::string("5000") + kHouseShowRest);
  ExpectHouseShow(run, "64 MiB of empty lines");
}

TEST_F(Flood, TenMillionDigits) {
  // 5000.000...: the significant zeros beyond the kept digits are dropped.
  const ProcessResult run = RunFlood("5000.", '0', 10'000'000, kHouseShowRest);
  ExpectHouseShow(run, "ten million digits");
}

TEST_F(Flood, TenMillionLeadingZeros) {
  const ProcessResult run = RunFlood("", '0', 10'000'000, std::string("5000") + kHouseShowRest);
  ExpectHouseShow(run, "ten million leading zeros");
}

}  // namespace
}  // namespace zr::testing
