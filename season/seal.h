// The seal of an entry the program writes: a CRC-32 of the entry's lines,
// carried last in its tag line as `crc:XXXXXXXX`, so that the journal tells
// by itself whether its last entry is whole. It covers the header (date and
// description), the tags and the postings, each line ended by a line feed
// alone (a journal saved with CRLF still checks) and the tag line read
// without the seal itself.
#ifndef ZR_SEASON_SEAL_H_
#define ZR_SEASON_SEAL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zr::season {

// The CRC-32 of `bytes` (the polynomial of zlib and PNG), fed in pieces.
//   Crc32("123456789") -> 0xcbf43926
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

// `entry` (a header line, its tag line, its postings, each ended by a line
// feed) with its seal added at the end of its tag line.
//   "2026-12-02 x\n    ; type:house\n    income:gate  $-2\n" ->
//   "2026-12-02 x\n    ; type:house, crc:........\n    income:gate  $-2\n"
std::string Sealed(std::string_view entry);

// The seal at the end of a tag line (without its line end), and the line
// without it; nullopt when the line carries none.
//   "    ; type:house, crc:0a1b2c3d" -> {0x0a1b2c3d, "    ; type:house"}
struct SealOf {
  std::uint32_t crc;
  std::string_view rest;
};
std::optional<SealOf> SealOfLine(std::string_view tag_line);

// Whether `entry`, the lines of an entry from its header on (the last one
// perhaps without its line feed, any ended by CR LF), carries a seal on its
// second line; and whether they are whole by it.
enum class SealState { kNone, kWhole, kBroken };
SealState SealStateOf(std::string_view entry);

}  // namespace zr::season

#endif  // ZR_SEASON_SEAL_H_
