// The card's record in the season journal: how each kind of card
// (card/kinds.h) is tagged and posted, the transactions the program writes
// (the opening balance, a card, the reversal of a card) and how it knows
// them again.
#ifndef ZR_SEASON_CARD_RECORD_H_
#define ZR_SEASON_CARD_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/figures.h"
#include "card/kinds.h"
#include "season/decimal.h"
#include "season/syntax.h"

namespace zr::season {

// The kind whose type: tag is `tag`; nullptr for none.
//   "tv" -> the television kind; "other" -> nullptr
const CardKind* CardKindOfTag(std::string_view tag);

// Whether `account` is one a card posts its broadcast revenue to.
//   "income:television" -> true; "income:gate" -> false
bool IsBroadcastAccount(std::string_view account);

// Whether `transaction` is a card the program recorded (a type: tag in the
// transaction's own comment, not a posting's, and an income:gate posting),
// and not a reversal.
bool IsCard(const Transaction& transaction);
// Whether `transaction` reverses a card (a reverses: tag in its own
// comment).
bool IsReversal(const Transaction& transaction);

// What a transaction's own comment says of it as a card, its tags read in
// one pass (for a long season, once an entry).
//   a card "type:house, ..., attendance:1183, card:7" -> card, number 7,
//     type "house", attendance "1183"; "reverses:7 (...)" -> reverses "7 (...)"
struct CardTags {
  bool card = false;                         // IsCard
  std::optional<std::string_view> reverses;  // IsReversal: the value of its reverses: tag
  // Of a card alone: CardNumber, and the values of its type: and
  // attendance: tags.
  std::optional<std::size_t> number;
  std::optional<std::string_view> type, attendance;
  // Of an amendment (its tag line begins "amends:N", as the program writes
  // it): the number of the card it amends; its type: and attendance: tags
  // are the corrected card's. An amendment is no card.
  std::optional<std::size_t> amends = {};
};
CardTags CardTagsOf(const Transaction& transaction);

// A card's number in its season (its card: tag; the program numbers each
// card it records, from 1); nullopt for a card of an earlier version, which
// has none.
//   "type:house, ..., card:7" -> 7
std::optional<std::size_t> CardNumber(const Transaction& transaction);

// The cards of a season and the reversals that take them back, seen in the
// journal's order: the one rule of --undo and the history. A reversal names
// its card by number ("reverses:7 (2026-12-02 house show)", as the program
// writes it) or by its date and description ("reverses:2026-12-02 house
// show", as earlier versions wrote it and a booker may), and takes back the
// last card before it of that number, or that date and description, that
// no reversal has taken back yet. One that names no such card by its date
// and description takes back none; one that names a number no such card
// has (0 among them) is a fault of its line (fault()).
//   card 1 "A", card 2 "B", "reverses:2026-12-02 A" -> A taken back, B stands
//
// Every card has a number: its card: tag's, and for a card without one (of
// version 1.0.0, or written by hand) one more than the highest number of the
// cards before it. The amendments of a card are kept beside it; a reversal
// that names an amendment by its date and description takes it back.
class CardReversals {
 public:
  void See(const Transaction& transaction);
  // The same, with its tags already read (CardTagsOf).
  void See(const Transaction& transaction, const CardTags& tags);
  // The line of the last card that no reversal took back; nullopt if none.
  std::optional<std::size_t> LastStanding() const;
  // The line of the last card numbered `number` that no reversal took back
  // (the card a reversal "reverses:N" takes back); nullopt if none.
  std::optional<std::size_t> StandingLine(std::size_t number) const;
  // Whether the card whose date stands on `line` was taken back.
  bool Reversed(std::size_t line) const;
  // Whether the amendment whose date stands on `line` was taken back.
  bool AmendmentReversed(std::size_t line) const;
  // The number of the next card: one more than the highest seen.
  std::size_t next_number() const { return highest_ + 1; }
  // The line of the card that the transaction seen last took back; nullopt
  // when it took back none.
  //   card on line 1, "reverses:1 (...)" seen -> 1; then a card seen -> nullopt
  std::optional<std::size_t> taken_back() const { return taken_back_; }
  // Whether any reversal was seen.
  bool any() const { return reversals_ > 0; }
  // How many cards no reversal took back.
  std::size_t standing() const;
  // The first reversal that names a card by a number no card above it has
  // standing (reverses:0 among them), with its line: the reading refuses it.
  const std::optional<JournalError>& fault() const { return fault_; }

  // The card numbered `number`: the line of its date, whether a reversal
  // took it back, and whether another card has the number too (a season
  // numbered anew by an earlier version after cards without a number).
  struct Numbered {
    std::size_t line;
    bool reversed;
    bool shared;
  };
  std::optional<Numbered> CardNumbered(std::size_t number) const;
  // The number of the card whose date stands on `line`; nullopt if none.
  std::optional<std::size_t> NumberAt(std::size_t line) const;
  // The lines of the amendments of card `number` no reversal took back,
  // oldest first.
  std::vector<std::size_t> AmendmentsOf(std::size_t number) const;
  // What --undo takes back: the line of the last card no reversal took back,
  // or of an amendment not taken back when that is later (then `amendment`).
  struct Last {
    std::size_t line;
    bool amendment;
  };
  std::optional<Last> LastToTakeBack() const;

 private:
  // Sixteen bytes a card: a long season keeps one for each.
  struct Card {
    std::uint64_t name;          // a hash of its date and description
    std::uint32_t line;          // of its date
    std::uint32_t number : 31;   // 0 when it has none (a card's has at most 9 digits)
    std::uint32_t reversed : 1;  // taken back by a reversal
  };
  static_assert(sizeof(Card) == 16);
  // Marks the last of `entries` not yet taken back that `matches` as taken
  // back; false when there is none.
  template <typename Matches>
  static bool TakeBack(std::vector<Card>& entries, const Matches& matches) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      if (!entry->reversed && matches(*entry)) {
        entry->reversed = 1;
        return true;
      }
    }
    return false;
  }
  std::vector<Card> cards_;
  std::vector<Card> amendments_;  // `number` the card amended
  std::size_t highest_ = 0;
  std::size_t reversals_ = 0;
  std::optional<std::size_t> taken_back_;
  std::optional<JournalError> fault_;
};

// The longest balance of assets:cash (in characters, as Decimal::ToString
// writes it) on which a card's assertion can be read back: a float's change
// (at most 39 digits and its cents) added must stay within kLongestNumber.
inline constexpr std::size_t kLongestBalance = kLongestNumber - (39 + 3) - 2;

// The opening balance of a new season: the total as it was typed, to the
// cent (ties to even), in its digits or its exponent form, whatever float it
// was read as; `value`, that float's exact value to the cent, when the
// typed text is no number. nullopt when it is longer than kLongestBalance.
//   ("10000000.37", 1e7f) -> 10000000.37; ("1e3", 1000) -> 1000.00
//   ("1e101", FLT_MAX) -> 10^101; ("1e400", FLT_MAX) -> nullopt
std::optional<Decimal> OpeningBalance(std::string_view typed, float value);

// The declarations a season lacks, for hledger's strict check (hledger
// check -s) and its display of $ in cents, as the parser of the whole
// journal saw them: `commodity $` with its format $1,000.00, and an account
// directive for each account the program posts to (the opening balance, a
// card of every kind, the rounding of an earlier version's balance) that
// none declared; empty when none is lacking. Written at the top of a new
// season, and once with the next entry of an older one.
//   (nothing declared) -> "commodity $\n    format $1,000.00\n\naccount assets:cash\n..."
std::string MissingDeclarations(const JournalParser& declared);

// The transaction of the season's opening balance, in cents.
//   (5000, "2026-12-22") -> "2026-12-22 opening balance\n    equity:opening balances  $-5000.00\n"
//                           "    assets:cash  $5000.00 = $5000.00\n" (with aligned amounts)
std::string OpeningTransaction(const Decimal& balance, std::string_view date);

// A float as a card's tag writes it: the shortest plain decimal that reads
// back as it (the fewest significant digits, then no exponent); "?" for a
// value that is not finite.
//   0.478f -> "0.478"; 1183 -> "1183"; 1e30f -> "1000000000000000000000000000000"
std::string TagNumber(float value);

// The money a card's record posts, each figure rounded to the cent (ties
// to even): the gross gate, the merchandise, the arena, the advertising and
// the broadcast revenue of its kind (0 for a house show or another type),
// and the change they make to assets:cash.
//   (the worked house show) -> 2957.50, 709.80, 5000.00, 100.00, 0, change -1432.70
struct CardMoney {
  Decimal gate, merchandise, arena, advertising, revenue;
  Decimal change;  // gate + merchandise - arena - advertising + revenue
  // The live event's part of the change: the house gate as recorded.
  Decimal house() const { return gate + merchandise - arena - advertising; }
};
CardMoney CardMoneyOf(const CardFigures& card);

// One posting line as the program writes it, the amounts in a column;
// `rest` (an assertion, a comment) follows the amount.
//   ("income:gate", "$-2957.50") -> "    income:gate                   $-2957.50\n"
std::string PostingText(std::string_view account, std::string_view amount,
                        std::string_view rest = {});

// One card as the journal records it.
struct CardRecord {
  std::string text;  // the transaction, ending with its line feed
  Decimal after;     // the balance of assets:cash after it
  // Of a card: its house gate as posted, the gate and the merchandise less
  // the arena and the advertising, each rounded to the cent.
  Decimal house_gate = {};
};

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

// The transaction of one card, recorded after `before`, the balance of
// assets:cash the card started from. Each money figure is posted rounded to
// the cent (ties to even); the change to assets:cash is their exact sum and
// its assertion `before` plus that change. A `before` that is no whole number
// of cents (a journal of an earlier version kept floats' exact values) is
// first brought to the nearest cent by an income:rounding posting, tagged as
// such. nullopt when a figure is not finite.
//   (the worked house show, 5000, d) -> postings $-2957.50 $-709.80 $5000.00 $100.00,
//                                       assets:cash $-1432.70 = $3567.30
// `name`, when given, is the transaction's description in place of the
// card's type.
// `number`, when not 0, is the card's number, tagged card:N last.
// `note`, when given, is the booker's note on the card, on a comment line of
// its own after the tags (kNoteStart), holding no colon, so that neither
// hledger nor the program reads a tag in it.
std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name = {},
                                          std::size_t number = 0, std::string_view note = {});

// How a card's note line starts in the journal.
inline constexpr std::string_view kNoteStart = "    ; note: ";

// The note of a card, from its transaction's comment text (the lines after
// the tags); empty when it has none.
//   "type:house, ...\nnote: sold out" -> "sold out"
std::string_view NoteOf(std::string_view comment);

// The transaction that reverses `card` (posted, its amounts filled in),
// recorded after `before`: every posting negated, tagged with the card's
// number and, for the reader, its date and description (a card without a
// number: its date and description), and asserting `before` less the
// card's change to assets:cash. Dated `date`, with the card's show's date
// as its secondary date when that is earlier (and `date` has none).
//   (the house show of 2026-12-22 above, 3567.30, "2026-12-23") ->
//     "2026-12-23=2026-12-22 reversal of house show of 2026-12-22\n"
//     "    ; reverses:2026-12-22 house show\n"
//     "    income:gate  $2957.50\n" ... "    assets:cash  $1432.70 = $5000.00\n"
CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date);

}  // namespace zr::season

#endif  // ZR_SEASON_CARD_RECORD_H_
