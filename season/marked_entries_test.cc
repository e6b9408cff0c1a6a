#include "season/marked_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace zr::season {
namespace {

// The entries of the journal `text` as StreamMarkedEntries hands them out,
// with or without a survey, each as "KIND NUMBER" and its marks, and what
// the last `begin` was told of the marks.
struct Handed {
  bool marks = false;
  std::vector<std::string> entries;
};
Handed HandedOut(const std::string& text, bool surveyed) {
  const std::string path = ::testing::TempDir() + "/zalvo-rindel-marked-" +
                           std::to_string(std::random_device{}()) + ".journal";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  Handed handed;
  EntryReading reading;
  if (surveyed) reading.survey = [](const Entry&) {};
  reading.begin = [&handed](bool marks) {
    handed.marks = marks;
    handed.entries.clear();
  };
  reading.each = [&handed](const Entry& entry) {
    static constexpr const char* kKinds[] = {"card", "reversal", "opening", "other", "amendment"};
    std::string seen = kKinds[static_cast<int>(entry.kind)];
    if (entry.number != 0) seen.append(" ").append(std::to_string(entry.number));
    if (entry.reversed) seen += " reversed";
    if (entry.amended) seen += " amended";
    if (entry.on_card) seen += " on its card";
    if (entry.late) seen += " late";
    handed.entries.push_back(seen);
    return true;
  };
  std::string error;
  EXPECT_TRUE(StreamMarkedEntries(path, reading, error)) << error;
  std::remove(path.c_str());
  return handed;
}

// The marks are those the journal's reader reads, wherever the bytes might
// seem to say otherwise: before a byte-order mark, in a comment block, in a
// tag after more blanks than usual, across the cut between the file's
// pieces (64 KiB). Worked out from the journals by hledger's reading: a
// late entry is one whose secondary date comes before its date, a comment
// block holds no entry, a comment's blanks before its first tag are not
// part of it.
TEST(StreamMarkedEntries, TheMarksAreTheReadersOwn) {
  const std::string opening =
      "2026-12-01 opening balance\n    equity:opening balances  $-5000.00\n"
      "    assets:cash  $5000.00 = $5000.00\n";
  const std::string card_rest =
      "    ; type:house\n    income:gate  $-10.00\n    assets:cash  $10.00\n";
  const std::string card = "\n2026-12-02 card\n" + card_rest;
  const std::string reversal =
      "\n2026-12-03 reversal of card\n    ; reverses:2026-12-02 card\n"
      "    income:gate  $10.00\n    assets:cash  $-10.00\n";
  const std::string amendment_rest = "    income:gate  $-5.00\n    assets:cash  $5.00\n";
  // Comment lines after the opening and the card, so that the cut between
  // the first 64 KiB and the rest falls in `lines` right after `cut_after`.
  const auto straddling = [&](const std::string& lines, const std::string& cut_after) {
    std::string text = opening + card;
    const std::size_t cut = 64 * 1024 - (lines.find(cut_after) + cut_after.size());
    while (text.size() + 100 < cut) text += "; " + std::string(96, 'x') + "\n";
    text += "; " + std::string(cut - text.size() - 3, 'x') + "\n";
    text += lines;
    EXPECT_EQ(text.substr(64 * 1024 - cut_after.size(), cut_after.size()), cut_after);
    return text;
  };
  const struct Case {
    const char* name;
    std::string journal;
    bool marks;
    std::vector<std::string> entries;
  } kCases[] = {
      {"a byte-order mark before a late first card",
       std::string("\xEF\xBB\xBF") + "2026-12-23=2026-12-12 late card\n" + card_rest,
       true,
       {"card 1 late"}},
      {"a late date line in a comment block",
       opening + "comment\n2026-12-23=2026-12-12 late card\nend comment\n" + card,
       false,
       {"opening", "card 1"}},
      {"a reversal's tag in a comment block",
       opening + card + "\ncomment\n    ; reverses:2026-12-02 card\nend comment\n",
       false,
       {"opening", "card 1"}},
      {"an amendment's tag after four blanks",
       opening + card + "\n2026-12-02 amendment of card 1\n    ;     amends:1, type:house\n" +
           amendment_rest,
       true,
       {"opening", "card 1 amended", "amendment 1 on its card"}},
      {"an amendment's tag across the cut",
       straddling("\n2026-12-02 amendment of card 1\n    ; amends:1, type:house\n" + amendment_rest,
                  "; am"),
       true,
       {"opening", "card 1 amended", "amendment 1 on its card"}},
      {"a reversal's tag across the cut",
       straddling(reversal, "; rev"),
       true,
       {"opening", "card 1 reversed", "reversal"}},
      {"a late date line across the cut",
       straddling("\n2026-12-23=2026-12-12 late card\n" + card_rest, "23=20"),
       true,
       {"opening", "card 1", "card 2 late"}},
  };
  for (const Case& c : kCases) {
    for (const bool surveyed : {false, true}) {
      const Handed handed = HandedOut(c.journal, surveyed);
      EXPECT_EQ(handed.marks, c.marks) << c.name << (surveyed ? ", surveyed" : "");
      EXPECT_EQ(handed.entries, c.entries) << c.name << (surveyed ? ", surveyed" : "");
    }
  }
}

}  // namespace
}  // namespace zr::season
