// The texts a booker gives the journal (a card's name, the season's title,
// a card's note): why one cannot stand on its line.
#ifndef ZR_SEASON_BOOKER_TEXT_H_
#define ZR_SEASON_BOOKER_TEXT_H_

#include <string>
#include <string_view>

namespace zr::season {

// Why `text`, the booker's `what` ("name", "title", "note") for a line of
// the journal, cannot stand there: it is empty, holds a control character
// (a tab too) or is no UTF-8, or holds a bidirectional control (U+202A to
// U+202E, U+2066 to U+2069), which would turn the figures after it round
// where it is shown. Empty when it can. The one check of each such text.
//   ("Best \u202eCard", "title") -> "the title holds the bidirectional control U+202E, ..."
std::string TextProblem(std::string_view text, std::string_view what);

// Why `name` cannot be a card's description: the header line a card writes
// with it, read back by the journal's reader, is refused (a control
// character, bytes that are not UTF-8, a Unicode space ledger reads apart)
// or reads as other than the name (a ';' starts a comment, a leading '*',
// '!' or '(' a status or a code, blanks at its ends are dropped); or
// TextProblem refuses it. Empty when it can.
//   "Brawl; x" -> "a ';' would start a comment in the journal"
//   "Winter\u00a0Brawl" -> "the name holds the Unicode space U+00A0, ..."
std::string NameProblem(std::string_view name);

// Why `title` cannot be the promotion's name on the season's reports, a
// comment line of its own in the journal: TextProblem refuses it, or it
// starts or ends with a blank (the line's blanks would not read back as
// the title's). Empty when it can.
//   " Rindel Pro" -> "the title starts or ends with a blank"
std::string TitleProblem(std::string_view title);

// Why `note` cannot be a card's note, the comment after the card's tags:
// TextProblem refuses it, a ':' would make a tag of the word before it
// (hledger and the program would read one), or it starts or ends with a
// blank. Empty when it can.
//   "Main event: a ladder" -> "a ':' would make a tag of the word before it"
std::string NoteProblem(std::string_view note);

}  // namespace zr::season

#endif  // ZR_SEASON_BOOKER_TEXT_H_
