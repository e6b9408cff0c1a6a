// The history's text as a terminal shows it: how many columns a UTF-8
// text takes (East Asian wide and fullwidth characters two, combining marks
// and other zero-width characters none, every other character one), and a
// text cut to a number of columns.
#ifndef ZR_SEASON_HISTORY_TEXT_H_
#define ZR_SEASON_HISTORY_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zr::season {

// The columns a character takes on a terminal: 0, 1 or 2.
//   U+65E5 (a CJK ideograph) -> 2; U+0301 (a combining accent) -> 0; 'a' -> 1
int CharacterColumns(char32_t character);

// The columns `text` (UTF-8) takes; a byte that starts no UTF-8 character
// counts one.
//   "Brawl" -> 5; "冬の乱闘" -> 8; "Cafe\u0301" -> 4
std::size_t Columns(std::string_view text);

// `text` as it may go on one line: each control character shown as '?',
// and, when it takes more than `width` columns, cut at a character boundary
// and ended by "…" (by "..." when `utf8` is false), all in at most `width`
// columns.
//   ("Winter Brawl at the Armory", 12, true) -> "Winter Braw…"
//   ("冬の乱闘", 5, true) -> "冬の…"
std::string FitColumns(std::string_view text, std::size_t width, bool utf8);

// `text` followed by spaces to `width` columns (none when it is wider).
std::string PadColumns(std::string_view text, std::size_t width);
// Spaces to `width` columns, then `text`.
std::string PadColumnsLeft(std::string_view text, std::size_t width);

}  // namespace zr::season

#endif  // ZR_SEASON_HISTORY_TEXT_H_
