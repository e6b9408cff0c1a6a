#include "season/card_tags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "season/transactions_of.h"

namespace zr::season {
namespace {

// Every tag of the table is found at every place of a tag line, alone or
// after a tag whose name ends as its own (not starting a word), and as the
// general tag reader (TagValue) finds it: a tag added to the table is read
// by construction.
TEST(CardTags, EveryTagOfTheTableIsFoundAtEveryPlace) {
  for (std::size_t tag = 0; tag < kCardTagNames.size(); ++tag) {
    const std::string name(kCardTagNames[tag]);
    std::string decoy = "x";  // a tag whose name ends as this one's, built by appending:
    decoy += name;            // g++ 12 warns falsely (-Wrestrict) of a literal + a string
    decoy += ":no,";
    for (const std::string& head : {std::string(), decoy}) {
      for (std::size_t place = 0; place <= 40; ++place) {
        // `place` bytes before the name: letters, then a blank or a comma,
        // as a name starts a word.
        std::string line = head;
        if (place > 0) {
          line.append(place - 1, 'a');
          line += place % 2 == 0 ? ' ' : ',';
        }
        std::string value = "v";
        value += std::to_string(place);
        line += name;
        line += ':';
        line += value;
        line += ", matches:5, ";
        line += name;
        line += ":later";
        const CardTagValues values = CardTagValuesOf(line);
        ASSERT_EQ(values[tag], value) << line;
        for (std::size_t other = 0; other < kCardTagNames.size(); ++other) {
          ASSERT_EQ(values[other], TagValue(line, kCardTagNames[other])) << line;
        }
      }
    }
  }
}

// A transaction's card tags read in one pass, each as the first tag of its
// name that starts a word: the values worked out by hand.
TEST(CardTags, ReadInOnePass) {
  struct Case {
    const char* comment;
    bool card;
    const char* type;        // nullptr: none
    const char* attendance;  // nullptr: none
    std::size_t number;      // 0: none
    const char* reverses;    // nullptr: none
  };
  const Case kCases[] = {
      {"type:house, attendance:1183, card:7", true, "house", "1183", 7, nullptr},
      {"type:tv", true, "tv", nullptr, 0, nullptr},  // shorter than the sixteen looked at at once
      // Sixteen bytes are looked at at once from the third on (the rest of
      // a comment, shorter, byte by byte): a colon at 16, last of the first
      // sixteen (at 17), first of the next (at 18, its name's last letters
      // before it), and at 19, its name's last letters on either side.
      {"matches:5, type:tv, card:3", true, "tv", nullptr, 3, nullptr},
      {"abcdefghijk type:tv, note:abcdefghijklmn", true, "tv", nullptr, 0, nullptr},
      {"abcdefghijkl type:tv, note:abcdefghijklm", true, "tv", nullptr, 0, nullptr},
      {"abcdefghijklm type:tv, note:abcdefghijkl", true, "tv", nullptr, 0, nullptr},
      {"type:tv, attendance:77, note:abcdefghijk", true, "tv", "77", 0, nullptr},
      {"note:x, mytype:tv, type: ppv , reattendance:9, attendance:12", true, "ppv", "12", 0,
       nullptr},
      // Only the tag line, the first of the comment, holds the program's
      // tags: a note after it that names a card or a reversal changes
      // nothing.
      {"attendance:5\ntype:tv\ncard:12", false, nullptr, nullptr, 0, nullptr},
      {"type:tv, card:12\nnote: reverses:2, card:7", true, "tv", nullptr, 12, nullptr},
      {"type:house\nreverses:2", true, "house", nullptr, 0, nullptr},
      {"type:house,type:tv,card:0", true, "house", nullptr, 0, nullptr},
      {"type:house, card:1234567890", true, "house", nullptr, 0, nullptr},
      {"Type:house, retype:tv, card:3", false, nullptr, nullptr, 0, nullptr},
      {"type:house, reverses:3 (2026-12-02 house show)", false, nullptr, nullptr, 0,
       "3 (2026-12-02 house show)"},
      {"reverses:, type:house", false, nullptr, nullptr, 0, ""},
  };
  for (const Case& c : kCases) {
    // A line feed in the comment is a comment line of its own.
    std::string lines;
    for (const char* at = c.comment; *at != '\0'; ++at) {
      lines += *at == '\n' ? std::string("\n    ; ") : std::string(1, *at);
    }
    const std::vector<Transaction> read = TransactionsOf(
        "2026-12-02 x\n    ; " + lines + "\n    income:gate  $-1.00\n    assets:cash  $1.00\n");
    ASSERT_EQ(read.size(), 1u);
    const CardTags tags = CardTagsOf(read[0]);
    EXPECT_EQ(tags.card, c.card) << c.comment;
    EXPECT_EQ(IsCard(read[0]), c.card) << c.comment;
    const auto text = [](const std::optional<std::string_view>& value) {
      return value ? std::string(*value) : std::string("(none)");
    };
    EXPECT_EQ(text(tags.type), c.type ? c.type : "(none)") << c.comment;
    EXPECT_EQ(text(tags.attendance), c.attendance ? c.attendance : "(none)") << c.comment;
    EXPECT_EQ(tags.number.value_or(0), c.number) << c.comment;
    EXPECT_EQ(text(tags.reverses), c.reverses ? c.reverses : "(none)") << c.comment;
    EXPECT_EQ(IsReversal(read[0]), c.reverses != nullptr) << c.comment;
  }
  // Not a card without its income:gate posting.
  const std::vector<Transaction> other =
      TransactionsOf("2026-12-02 x\n    ; type:house\n    income:other  $-1\n    assets:cash\n");
  EXPECT_FALSE(CardTagsOf(other[0]).card);
}

// An amendment is known by its tag line beginning "amends:N" (N a card's
// number from 1): it is no card, and carries the corrected card's type and
// attendance. Anything else beginning so is read as the card it may be.
TEST(CardTags, AnAmendmentBeginsItsTagLine) {
  struct Case {
    const char* comment;
    std::size_t amends;  // 0: no amendment
    bool card;
    const char* type;  // nullptr: none
  };
  const Case kCases[] = {
      {"amends:3, type:house, attendance:9", 3, false, "house"},
      {"amends:12", 12, false, nullptr},
      {"type:house, amends:3", 0, true, "house"},   // not first
      {"amendsx:3, type:house", 0, true, "house"},  // another name
      {"amends 3, type:house", 0, true, "house"},   // no colon
      {"amends:0, type:house", 0, true, "house"},   // cards are numbered from 1
      {"amends:, type:house", 0, true, "house"},    // no number
      {"amends:3x, type:house", 0, true, "house"},  // no number
  };
  for (const Case& c : kCases) {
    const std::vector<Transaction> read =
        TransactionsOf("2026-12-02 x\n    ; " + std::string(c.comment) +
                       "\n    income:gate  $-1.00\n    assets:cash  $1.00\n");
    ASSERT_EQ(read.size(), 1u);
    const CardTags tags = CardTagsOf(read[0]);
    EXPECT_EQ(tags.amends.value_or(0), c.amends) << c.comment;
    EXPECT_EQ(tags.card, c.card) << c.comment;
    EXPECT_EQ(tags.type ? std::string(*tags.type) : "(none)", c.type ? c.type : "(none)")
        << c.comment;
  }
}

}  // namespace
}  // namespace zr::season
