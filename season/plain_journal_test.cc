#include "season/plain_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "season/readers_agree.h"
#include "season/seal.h"

namespace zr::season {
namespace {

// The edges of the grammar that the journal tests' tables (which both
// readers read too) reach seldom: the bytes around a line's end and the
// longest line, the byte-order mark, the blocks and their ends, the year of
// dates without one, Unicode spaces, the numbers' groups and marks, other
// commodities. Each is read alike by both readers, to the same entries,
// balance or refusal.
TEST(PlainJournal, ReadsTheGrammarsEdgesAsTheFastReader) {
  const std::string entry = "2026-12-01 x\n    assets:cash  $5\n    e\n";
  const std::string longest(kLongestLine, 'x');
  const std::string kCases[] = {
      "",
      "\n",
      "\r",
      "\r\n\r\n",
      "\xef\xbb\xbf",
      "\xef\xbb",
      "\xef\xbb\xbf\xef\xbb\xbf" + entry,
      "\xef\xbb\xbf" + entry,
      entry + "\r",
      entry + "   ",
      entry + "\t\n",
      "2026-12-01 x\r\r\n    assets:cash  $5\n    e\n",
      "2026-12-01 x\n    assets:cash  $5\r    e\n",
      ";" + longest + "\n" + entry,
      std::string(";").append(longest, 1) + "\n" + entry,
      entry + ";" + longest,
      entry + ";" + longest.substr(1),
      "comment\n" + entry,
      "comment\n" + entry + "end comment\n" + entry,
      "comment\nend comment \t\n" + entry,
      "comment\nend comment x\n",
      "comment\nend comment\xc2\xa0\n",
      "comment\nend comments\n" + entry,
      "comment\nend comment",
      "comment ; a\n",
      "Y2026\n12/1 x\n    assets:cash  $5\n    e\n",
      "Y 26\n",
      "Y 2026 ; the year\n1-2=1-3 x\n    assets:cash  $5\n    e\n",
      "Y 2026\n1/2/3 x\n    a  $1\n    e\n",
      "Y 2026\n12.31 x\n    a  $1\n    e\n",
      "1/2 x\n    a  $1\n    e\n",
      "2026-1-2 x\n    a  $1\n    e\n2026/01/02 y\n    a  $1\n    e\n",
      "2026-1-2= x\n    a  $1\n    e\n",
      "2026-01-02=2026-01 x\n    a  $1\n    e\n",
      "2024-02-29 leap\n    a  $1\n    e\n2100-02-29 none\n    a  $1\n    e\n",
      "2026-12-01 * (7) the show ; its:tag\n    ; a\n    ;\n    ; b\n    a  $1 ; c\n    ;\n"
      "    ; d\n    e\n",
      "2026-12-01 x\n    ! a  $1\n    *\n",
      "2026-12-01 x\n    assets:cash\xc2\xa0 $5\n    e\n",
      "2026-12-01 x\xe2\x80\x83y\n    a  $5\n    e\n",
      "2026-12-01 x\n    a  $5 ; \xe3\x80\x80"
      "date:2026-12-02\n    e\n",
      "2026-12-01 x\n    a  $5 ; a\xe2\x80\x80"
      "date2:x\n    e\n",
      "2026-12-01 x\n    a  $5 ; [=2026-12-02]\n    e\n",
      "2026-12-01 x\n    a\t $5\n    e\n",
      "2026-12-01 x\n    (a\t)  $5\n    [b c]\n    [d]  $-5\n",
      "2026-12-01 x\n    (a)$5\n",
      "2026-12-01 x\n    (a) $5\n",
      "2026-12-01 x\n    [a\n",
      "decimal-mark .\n2026-12-01 x\n    a  $1,200\n    b  $1,234,567\n    c  $12,3\n    e\n",
      "2026-12-01 x\n    a  $,5\n    e\n",
      "2026-12-01 x\n    a  $1,000,0\n    e\n",
      "2026-12-01 x\n    a  $.\n    e\n",
      "2026-12-01 x\n    a  $5.\n    b  $.5\n    c  $+ 5\n    d  + $5\n    e\n",
      std::string("2026-12-01 x\n    a  $").append(300, '9') + "\n    e\n",
      std::string("2026-12-01 x\n    a  $1.").append(255, '1') + "\n    e\n",
      std::string("2026-12-01 x\n    a  $1.").append(256, '1') + "\n    e\n",
      std::string("2026-12-01 x\n    a  $").append(401, '1') + "\n    e\n",
      "2026-12-01 x\n    a  \"ring ropes\" 5\n    b  -5 \"ring ropes\"\n",
      "2026-12-01 x\n    a  \"ring 5\n    e\n",
      "2026-12-01 x\n    a  EUR5e3\n    e\n",
      "2026-12-01 x\n    a  5e\n    e\n",
      "2026-12-01 x\n    a  -EUR -5\n    e\n",
      "2026-12-01 x\n    a  5 EUR @ $1\n    e\n",
      "2026-12-01 x\n    a  5.5.5 EUR\n    e\n",
      "commodity 1.000,00 EUR\ncommodity EUR 1,0\n2026-12-01 x\n    a  5 EUR\n    b  -5 EUR\n",
      "commodity $\n  ; its format\n  format $1,000.00\n  format $1.00\n" + entry,
      "commodity $\n  format 1.00 $\n" + entry,
      "commodity $\n  formats $1.00\n",
      "commodity $\n  format\t-$1,000.00\n" + entry,
      "commodity +$ 1.00\n" + entry,
      "commodity $ ; no format\n\n" + entry,
      "commodity $1,000.00 x\n" + entry,
      "commodity 1,000.00 $ x\n" + entry,
      "commodity $\n  format $1.00 == $1\n" + entry,
      "Y 2026\n2026-12-05=12-01 x\n    a  $1\n    e\n",
      "Y 2025\n2026-12-05=12-01 x\n    a  $1\n    e\n",
      "2026-12-05=12-01 x\n    a  $1\n    e\n",
      "2026-12-05=2026-1 x\n    a  $1\n    e\n",
      "account assets:cash  ; the money\n  ; its note\npayee x\ntag y\naccount\n",
      "2026-12-01 x\n    a  $1 = $1\n    e  = $-1\n    f  $0 =* $0\n    g  $0 == $0\n",
      "2026-12-01 x\n    a  = $5\n    (b)  = $5\n",
      "2026-12-01 x\n    a  =* $5\n    e\n",
      "2026-12-01 x\n    a  $1 = = $1\n    e\n",
      "2026-12-01 x\n    a  5 EUR == $0\n    e\n",
      "2026-12-01 x\n    a  $1\n    e\n2026-11-30 y\n    a  $1 = $2\n    e\n",
  };
  for (const std::string& text : kCases) ExpectReadersAgree(text);
}

// An entry dated before the others is read only when it stands among the
// recent ones the book keeps: around the last entry kept and the first
// dropped, both readers read it alike (1,030 entries of a day each, then one
// dated on each of the first ten days again).
TEST(PlainJournal, ReadsALateEntryAsTheFastReaderAtTheRecentOnesEdge) {
  const auto day = [](int n) {
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::year{2020} / std::chrono::January / 1} +
        std::chrono::days{n}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string(text);
  };
  std::string season;
  for (int n = 0; n < 1030; ++n) {
    season += day(n) + " x\n    assets:cash  $1 = $" + std::to_string(n + 1) + "\n    e\n";
  }
  for (int n = 0; n < 10; ++n) {
    ExpectReadersAgree(season + day(n) + " late\n    e  $1\n    f\n");
    ExpectReadersAgree(season + day(n) + " late\n    assets:cash  $1\n    f\n");
  }
}

// An entry the program sealed, whole, cut at each of its lines and inside
// one, in CR LF, with a line at fault inside it, and followed by another:
// both readers refuse the same torn entries.
TEST(PlainJournal, ReadsSealedEntriesAsTheFastReader) {
  const std::string sealed = Sealed(
      "2026-12-02 house show\n    ; type:house, matches:5\n    income:gate  $-2\n"
      "    assets:cash  $2 = $2\n");
  std::string crlf;
  for (const char c : sealed) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string after = "\n2026-12-03 y\n    assets:cash  $1\n    e\n";
  std::vector<std::string> texts = {sealed,
                                    crlf,
                                    sealed + after,
                                    crlf + after,
                                    sealed + "2026-12-03 y\n    a  $1\n    e\n",
                                    sealed + "    a  $1 $2\n",
                                    sealed + "    e  $-1\n"};
  for (std::size_t cut = 1; cut < sealed.size(); cut += 7) {
    texts.push_back(sealed.substr(0, cut));
    texts.push_back(sealed.substr(0, cut) + "\n");
    texts.push_back(sealed.substr(0, cut) + "\n" + after);
    texts.push_back(sealed.substr(0, cut) + "\n    a  $1 $2\n");
  }
  for (const std::string& text : texts) ExpectReadersAgree(text);
}

}  // namespace
}  // namespace zr::season
