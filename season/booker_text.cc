/*
 * Screens text before it goes on a journal line, answering with the reason for refusal or an empty
 * string. One shared byte-level check runs first for names, titles and notes, and the rule of each
 * kind follows only if it passes. Names are also tried in a small journal and parsed back; titles
 * and notes are judged by their characters alone.
 */
#include "season/booker_text.h"

#include <cstdio>

#include "season/syntax.h"

namespace zr::season {
namespace {

// Whether `text` (not empty) starts or ends with a blank.
bool BlankAtAnEnd(std::string_view text) { return text.front() == ' ' || text.back() == ' '; }

}  // namespace

std::string TextProblem(std::string_view text, std::string_view what) {
  const std::string the = "the " + std::string(what);
  if (text.empty()) return the + " is empty";
  if (!IsJournalText(text) || text.find('\t') != std::string_view::npos) {
    return the + " holds a control character or is not UTF-8 text";
  }
  // U+202A-U+202E are E2 80 AA-AE in UTF-8, U+2066-U+2069 E2 81 A6-A9.
  for (std::size_t at = 0; (at = text.find('\xe2', at)) != std::string_view::npos; ++at) {
    // With fewer than two bytes left, no three-byte sequence can start here or later.
    if (at + 2 >= text.size()) break;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((second == 0x80 && third >= 0xaa && third <= 0xae) ||
        (second == 0x81 && third >= 0xa6 && third <= 0xa9)) {
      char code[16];
      // Rebuilds the code point from the two trailing bytes: E2 80 AE gives 0x2000 + 0 * 64 + 0x2E
      // = U+202E, and E2 81 A6 gives 0x2000 + 64 + 0x26 = U+2066.
      std::snprintf(code, sizeof code, "U+%04X",
                    0x2000u + (second - 0x80u) * 64u + (third - 0x80u));
      return the + " holds the bidirectional control " + code +
             ", which turns the text and figures after it round where it is shown";
    }
  }
  return {};
}

std::string NameProblem(std::string_view name) {
  if (std::string problem = TextProblem(name, "name"); !problem.empty()) return problem;
  const std::string control = "the name holds a control character or is not UTF-8 text";
  // The header the card writes, read back as every run reads it.
  JournalParser parser;
  const std::string header = "2026-01-01 " + std::string(name);
  // The two postings make the entry complete: the blank second one takes what balances the $1, so
  // a refusal comes from the header.
  if (!parser.Line(header) || !parser.Line("    assets:cash  $1") || !parser.Line("    income:x") ||
      !parser.Finish()) {
    const std::string& why = parser.error().message;
    if (why.starts_with("the line is not UTF-8")) return control;
    // Drops the 15 characters of "the line holds " so that the parser's reason follows "the name
    // holds ".
    if (why.starts_with("the line holds ")) return "the name holds " + why.substr(15);
    return "the journal would not read it back: " + why;
  }
  const Transaction& read = *parser.done().front();
  if (read.description == name && read.comment.empty()) return {};
  // Why, by the parts the header was read in.
  const std::optional<HeaderParts> parts = HeaderPartsOf(name);
  // Tested in this order, a name such as "*Brawl; x" is reported for its ';' and not for its '*'.
  if (parts && parts->commented) return "a ';' would start a comment in the journal";
  if (parts && (parts->status || parts->code)) {
    return "a name must not start with '*', '!' or '(' (hledger reads a status or a code)";
  }
  if (parts && parts->description != name) return "the name starts or ends with a blank";
  return "the journal would read it back as '" + read.description + "'";
}

std::string TitleProblem(std::string_view title) {
  if (std::string problem = TextProblem(title, "title"); !problem.empty()) return problem;
  // BlankAtAnEnd reads front() and back(), so it must come after TextProblem has turned away empty
  // text.
  if (BlankAtAnEnd(title)) return "the title starts or ends with a blank";
  return {};
}

std::string NoteProblem(std::string_view note) {
  if (std::string problem = TextProblem(note, "note"); !problem.empty()) return problem;
  if (note.find(':') != std::string_view::npos)
    return "a ':' would make a tag of the word before it";
  if (BlankAtAnEnd(note)) return "the note starts or ends with a blank";
  return {};
}

}  // namespace zr::season
