#include "season/syntax.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zr::season {
namespace {

// A header's text after its date in its parts, as hledger reads them: a
// status mark first, then a code in parentheses, the description, and after
// the first ';' the comment, each without the blanks at its ends.
TEST(HeaderPartsOf, TheMarksCodeDescriptionAndComment) {
  struct Case {
    const char* rest;
    bool read;  // false: a code not closed
    bool status, code;
    const char* description;
    bool commented;
    const char* comment;
  };
  const Case kCases[] = {
      {" house show", true, false, false, "house show", false, ""},
      {" * (7) Brawl ; type:house", true, true, true, "Brawl", true, "type:house"},
      {" !Brawl", true, true, false, "Brawl", false, ""},
      {" (7)Brawl", true, false, true, "Brawl", false, ""},
      {" Brawl (7) *", true, false, false, "Brawl (7) *", false, ""},
      {" \tBrawl, night 2 \t", true, false, false, "Brawl, night 2", false, ""},
      {" Brawl;", true, false, false, "Brawl", true, ""},
      {" ; only a comment", true, false, false, "", true, "only a comment"},
      {" ( 7 Brawl", false, false, false, "", false, ""},
      {" (7; x) Brawl", false, false, false, "", false, ""},  // the comment starts first
      {" ** Brawl", true, true, false, "* Brawl", false, ""},
      {"", true, false, false, "", false, ""},
  };
  for (const Case& c : kCases) {
    const std::optional<HeaderParts> parts = HeaderPartsOf(c.rest);
    ASSERT_EQ(parts.has_value(), c.read) << c.rest;
    if (!parts) continue;
    EXPECT_EQ(parts->status, c.status) << c.rest;
    EXPECT_EQ(parts->code, c.code) << c.rest;
    EXPECT_EQ(parts->description, c.description) << c.rest;
    EXPECT_EQ(parts->commented, c.commented) << c.rest;
    EXPECT_EQ(parts->comment, c.comment) << c.rest;
  }
}

}  // namespace
}  // namespace zr::season
