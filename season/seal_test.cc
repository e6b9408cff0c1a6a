#include "season/seal.h"

#include <gtest/gtest.h>

#include <string>

namespace zr::season {
namespace {

// The crc: values are zlib's crc32 of the entry without its seal
// (python3 -c 'import zlib; print(hex(zlib.crc32(b"...")))').
constexpr char kEntry[] =
    "2026-12-02 x\n    ; type:house\n    income:gate  $-2\n    assets:cash  $2\n";
constexpr char kSealed[] =
    "2026-12-02 x\n    ; type:house, crc:396f79d4\n    income:gate  $-2\n    assets:cash  $2\n";

TEST(Seal, IsTheCrcOfTheEntryAtTheEndOfItsTagLine) {
  EXPECT_EQ(Crc32("123456789"), 0xcbf43926u);
  EXPECT_EQ(Sealed(kEntry), kSealed);
}

TEST(Seal, TellsAWholeEntryFromATornOrChangedOne) {
  const std::string sealed = kSealed;
  const std::string crlf =
      "2026-12-02 x\r\n    ; type:house, crc:396f79d4\r\n    income:gate  $-2\r\n    assets:cash  "
      "$2\r\n";
  const struct {
    std::string entry;
    SealState state;
  } cases[] = {
      {sealed, SealState::kWhole},
      {crlf, SealState::kWhole},
      {sealed.substr(0, sealed.size() - 1), SealState::kWhole},  // the last line feed alone lost
      {sealed.substr(0, sealed.size() - 2), SealState::kBroken},
      {sealed.substr(0, sealed.find("assets")), SealState::kBroken},
      {sealed.substr(0, sealed.find("    income")), SealState::kBroken},
      {"2026-12-02 x\n    ; type:house, crc:396f79d4\n    income:gate  $-3\n    assets:cash  $2\n",
       SealState::kBroken},
      {"2026-12-02 x\n    ; type:house, crc:396f79d4\n    income:gate  $-2\n    assets:cash  $2\n"
       "    assets:cash  $0\n",
       SealState::kBroken},
      {kEntry, SealState::kNone},  // a hand-written entry, or a card of an earlier version
      {"2026-12-02 x\n    ; type:house, crc:396f79dz\n    income:gate  $-2\n", SealState::kNone},
  };
  for (const auto& [entry, state] : cases) EXPECT_EQ(SealStateOf(entry), state) << entry;
}

}  // namespace
}  // namespace zr::season
