/*
 * Puts a CRC-32 of an entry at the end of its second line, and later tells by it whether the entry
 * is whole. Sealed takes the checksum before inserting the seal, so SealStateOf strips the seal
 * through SealOfLine and feeds what is left to Crc32 line by line. Both must hash the same bytes.
 */
#include "season/seal.h"

#include <array>

namespace zr::season {
namespace {

constexpr std::string_view kTag = ", crc:";
constexpr std::size_t kDigits = 8;

constexpr std::array<std::uint32_t, 256> kTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The line at the front of `text` without its line end (LF or CR LF), taken
// off with it.
std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // npos + 1 would wrap to 0 and take nothing off, so the loop in SealStateOf would never end.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  // Undoes the inversion on return, so an earlier result passed as `crc` is continued: "a" then
  // "b" gives the value of "ab".
  crc = ~crc;
  for (const char c : bytes)
    crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Every line of `entry` must end in a bare LF, or its seal will not check; with fewer than two,
// the last substr throws.
std::string Sealed(std::string_view entry) {
  const std::size_t header_end = entry.find('\n');
  const std::size_t tags_end = entry.find('\n', header_end + 1);
  const std::uint32_t crc = Crc32(entry);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string seal(kTag);
  for (int shift = 28; shift >= 0; shift -= 4) seal += kHex[(crc >> shift) & 15];
  std::string sealed(entry.substr(0, tags_end));
  sealed += seal;
  sealed += entry.substr(tags_end);
  return sealed;
}

std::optional<SealOf> SealOfLine(std::string_view tag_line) {
  if (tag_line.size() < kTag.size() + kDigits) return std::nullopt;
  const std::string_view seal = tag_line.substr(tag_line.size() - kTag.size() - kDigits);
  if (!seal.starts_with(kTag)) return std::nullopt;
  std::uint32_t crc = 0;
  for (const char c : seal.substr(kTag.size())) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    crc = crc << 4 | static_cast<std::uint32_t>(digit);
  }
  return SealOf{crc, tag_line.substr(0, tag_line.size() - seal.size())};
}

SealState SealStateOf(std::string_view entry) {
  const std::string_view header = TakeLine(entry);
  if (entry.empty()) return SealState::kNone;
  const std::optional<SealOf> seal = SealOfLine(TakeLine(entry));
  // A seal cut short, or with capital digits, gives kNone, not kBroken.
  if (!seal) return SealState::kNone;
  std::uint32_t crc = Crc32(header);
  crc = Crc32("\n", crc);
  crc = Crc32(seal->rest, crc);
  crc = Crc32("\n", crc);
  // LF is fed whatever ended the line, so an entry turned to CR LF still checks.
  while (!entry.empty()) {
    crc = Crc32(TakeLine(entry), crc);
    crc = Crc32("\n", crc);
  }
  return crc == seal->crc ? SealState::kWhole : SealState::kBroken;
}

}  // namespace zr::season
