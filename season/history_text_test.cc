#include "season/history_text.h"

#include <gtest/gtest.h>

namespace zr::season {
namespace {

// Columns as a terminal shows them: the wide and fullwidth characters of
// East Asian scripts take two, combining marks none.
TEST(Columns, AsATerminalShowsThem) {
  struct Case {
    const char* text;
    std::size_t columns;
  };
  const Case kCases[] = {
      {"", 0},
      {"Winter Brawl", 12},
      {"冬の乱闘", 8},                  // ideographs and hiragana: two each
      {"ＡＢ", 4},                      // fullwidth Latin letters
      {"ｱｲ", 2},                        // halfwidth katakana: one each
      {"Cafe\xcc\x81", 4},              // e + a combining acute accent
      {"\xe1\x84\x80\xe1\x85\xa1", 2},  // a Hangul lead jamo (wide) and its vowel (none)
      {"a\xe2\x80\x8b"
       "b",
       2},                  // a zero-width space
      {"Ré", 2},            // a precomposed é
      {"\xff\xfe", 2},      // bytes that start no UTF-8 character: one each
      {"😀", 2},             // an emoji, wide since Unicode 9
      {"\xe2\x94\x80", 1},  // a box-drawing line
  };
  for (const Case& c : kCases) EXPECT_EQ(Columns(c.text), c.columns) << c.text;
}

TEST(Columns, FitCutsAtACharacterWithAnEllipsis) {
  struct Case {
    const char* text;
    std::size_t width;
    bool utf8;
    const char* fitted;
  };
  const Case kCases[] = {
      {"Winter Brawl at the Armory", 12, true, "Winter Braw…"},
      {"Winter Brawl at the Armory", 12, false, "Winter Br..."},
      {"Winter Brawl", 12, true, "Winter Brawl"},
      // A wide character that would straddle the last column is left out.
      {"冬の乱闘", 5, true, "冬の…"},
      {"冬の乱闘", 6, true, "冬の…"},
      {"冬の乱闘", 8, true, "冬の乱闘"},
      // The combining accent stays with its letter.
      {"Cafe\xcc\x81 Brawl", 5, true, "Cafe\xcc\x81…"},
      // Control characters are shown as '?'.
      {"pay\tday", 20, true, "pay?day"},
      {"abc", 0, true, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FitColumns(c.text, c.width, c.utf8), c.fitted) << c.text << " in " << c.width;
  }
  EXPECT_EQ(PadColumns("冬の", 6), "冬の  ");
  EXPECT_EQ(PadColumnsLeft("冬の", 6), "  冬の");
}

}  // namespace
}  // namespace zr::season
