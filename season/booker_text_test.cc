#include "season/booker_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "season/card_tags.h"
#include "season/card_transaction.h"
#include "season/plain_journal.h"
#include "season/readers_agree.h"
#include "season/reading_text.h"
#include "season/report.h"
#include "season/syntax.h"

namespace zr::season {
namespace {

// The description and comment of the one transaction of `text` as each way
// of reading a header reads it: the reader fed the file's bytes (a header of
// printable ASCII read at once), the parser given each line as one that may
// hold anything (the general header), and the plain reader; nullopt where
// one refuses the text.
struct ReadHeader {
  std::string description, comment;
  bool operator==(const ReadHeader&) const = default;
};
std::vector<std::optional<ReadHeader>> HeadersRead(const std::string& text) {
  std::vector<std::optional<ReadHeader>> read;
  const auto first = [](bool good, const std::vector<Transaction>& entries) {
    return good && !entries.empty()
               ? std::optional<ReadHeader>(ReadHeader{entries[0].description, entries[0].comment})
               : std::nullopt;
  };
  const EntriesRead fast = ReadWithEntries(text);
  read.push_back(first(fast.reading.good, fast.entries));
  JournalParser parser;
  bool good = true;
  for (std::size_t start = 0, end; good && (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    good = parser.Line(std::string_view(text).substr(start, end - start));
  }
  good = good && parser.Finish();
  read.push_back(good && !parser.done().empty()
                     ? std::optional<ReadHeader>(ReadHeader{parser.done().front()->description,
                                                            parser.done().front()->comment})
                     : std::nullopt);
  std::vector<Transaction> plain_entries;
  read.push_back(first(ReadPlainJournal(text, &plain_entries).good, plain_entries));
  return read;
}

// A card's name is taken only when every reader reads the card's header
// back as that name, with no comment, and one refused for its header is read
// back by none: the run's check, the reader's plain header and its general
// one, and the plain reader hold one rule. Each refusal says why, worked out
// from how hledger reads a header.
TEST(NameProblem, TakenOnlyWhenEveryReaderReadsItBack) {
  struct Case {
    std::string name;
    std::string problem;  // how NameProblem's answer starts; empty: taken
    bool read_back;       // whether the readers read the header back as the name
  };
  const Case kCases[] = {
      {"Brawl", "", true},
      {"Winter Brawl, night 2", "", true},
      {"Brawl (7)", "", true},  // a code only after the date
      {"Brawl * 2", "", true},  // a mark only first
      {"#1 contender", "", true},
      {"a:b", "", true},  // tags only in a comment
      {"2026-12-02 Brawl", "", true},
      {"Brawl; x", "a ';' would start a comment in the journal", false},
      {"Brawl;", "a ';' would start a comment in the journal", false},
      {"*Brawl", "a name must not start with '*', '!' or '('", false},
      {"! Brawl", "a name must not start with '*', '!' or '('", false},
      {"(7) Brawl", "a name must not start with '*', '!' or '('", false},
      {"(7 Brawl", "the journal would not read it back: the code in parentheses is not closed",
       false},
      {" Brawl", "the name starts or ends with a blank", false},
      {"Brawl ", "the name starts or ends with a blank", false},
      {"Winter\u00a0Brawl", "the name holds the Unicode space U+00A0", false},
      // Read back, but a tab is refused where a name is shown.
      {"Brawl\tx", "the name holds a control character", true},
      {"", "the name is empty", false},
  };
  CardFigures card;
  card.type = 3;
  for (const Case& c : kCases) {
    const std::string problem = NameProblem(c.name);
    EXPECT_EQ(problem.substr(0, c.problem.size()), c.problem) << c.name;
    EXPECT_EQ(problem.empty(), c.problem.empty()) << c.name << ": " << problem;
    const std::optional<CardRecord> record = CardTransaction(card, Decimal(), "2026-12-02", c.name);
    ASSERT_TRUE(record) << c.name;
    const std::string& text = record->text;
    ExpectReadersAgree(text);
    const std::vector<std::optional<ReadHeader>> headers = HeadersRead(text);
    for (std::size_t reader = 0; reader < headers.size(); ++reader) {
      // The name must read back as itself: the tags on the next line are
      // the transaction's comment.
      const bool read_back = headers[reader] && headers[reader]->description == c.name &&
                             headers[reader]->comment.starts_with("type:house");
      EXPECT_EQ(read_back, c.read_back) << c.name << ", reader " << reader;
    }
  }
}

// A card's note is taken only when the card written with it reads back with
// the note as itself and its tags as the card's own: a ':' would add a tag,
// blanks at its ends would be dropped from the comment.
TEST(NoteProblem, TakenOnlyWhenTheCardReadsBackTheSame) {
  struct Case {
    std::string note;
    std::string problem;  // empty: taken
  };
  const Case kCases[] = {
      {"sold out", ""},
      {"main event; a ladder match", ""},
      {"#1 contender, 3 (5) stars", ""},
      {"Main event: a ladder", "a ':' would make a tag of the word before it"},
      {"x:", "a ':' would make a tag of the word before it"},
      {" sold out", "the note starts or ends with a blank"},
      {"sold out ", "the note starts or ends with a blank"},
      {"sold\tout", "the note holds a control character or is not UTF-8 text"},
      {"", "the note is empty"},
  };
  CardFigures card;
  card.type = 3;
  for (const Case& c : kCases) {
    EXPECT_EQ(NoteProblem(c.note), c.problem) << c.note;
    if (!c.problem.empty()) continue;
    const std::optional<CardRecord> record =
        CardTransaction(card, Decimal(), "2026-12-02", "Brawl", 1, c.note);
    ASSERT_TRUE(record) << c.note;
    ExpectReadersAgree(record->text);
    const EntriesRead read = ReadWithEntries(record->text);
    ASSERT_TRUE(read.reading.good) << record->text;
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(NoteOf(read.entries[0].comment), c.note);
    const CardTags tags = CardTagsOf(read.entries[0]);
    EXPECT_TRUE(tags.card);
    EXPECT_EQ(tags.type, std::optional<std::string_view>("house"));
    EXPECT_EQ(tags.number, std::optional<std::size_t>(1));
  }
}

// A title is taken only when the journal with its title line still reads
// and the line reads back as the title: a colon or a ';' stays in the
// comment line, blanks at its ends would not be the title's own.
TEST(TitleProblem, TakenOnlyWhenItsLineReadsBackAsIt) {
  struct Case {
    std::string title, problem;  // problem empty: taken
  };
  const Case kCases[] = {
      {"Rindel Pro", ""},
      {"Rindel Pro: Winter", ""},
      {"Rindel; Pro", ""},
      {" Rindel Pro", "the title starts or ends with a blank"},
      {"Rindel Pro ", "the title starts or ends with a blank"},
      {"Rindel\nPro", "the title holds a control character or is not UTF-8 text"},
      {"", "the title is empty"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TitleProblem(c.title), c.problem) << c.title;
    if (!c.problem.empty()) continue;
    const std::string journal =
        "2026-12-01 opening\n    assets:cash  $1\n    equity:opening\n" + TitleLine(c.title);
    ExpectReadersAgree(journal);
    EXPECT_TRUE(ReadWithEntries(journal).reading.good) << c.title;
    RecordedTitle recorded;
    recorded.See(journal);
    EXPECT_EQ(recorded.title(), c.title);
  }
}
}  // namespace
}  // namespace zr::season
