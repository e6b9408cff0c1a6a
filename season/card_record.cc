/*
 * Turns a wrestling card's figures into sealed journal text, and reads the tags of journal
 * transactions back to tell which cards and amendments still stand. On the way out, figures are
 * rounded to cents, posted through PostingText and sealed as the last step; a reversal is built
 * the same way from the card's parsed postings with their signs turned. On the way in, CardTagsOf
 * reads a transaction's tag line and CardReversals::See files the result as an amendment, a card
 * or a reversal. See has to be given transactions in journal order, because the later queries
 * search by line and take the latest match. The tag names and the "number (date description)" form
 * are shared by writer and reader, so a change to one needs the other.
 */
#include "season/card_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "season/money.h"
#include "season/seal.h"

namespace zr::season {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The tag an amendment's tag line begins with.
constexpr std::string_view kAmendsTag = "amends:";

}  // namespace

// Gives the shortest plain decimal that reads back as the same float: it tries one significant
// digit, then two, until strtof returns the value, then lays the digits out without an exponent.
// 0.1f stops at "1e-01" and gives "0.1", not the longer decimal the float really holds. Infinities
// and NaN give "?".
std::string TagNumber(float value) {
  if (!std::isfinite(value)) return "?";
  char scientific[32];
  // Nine significant digits tell any two floats apart, so the last round leaves a text that reads
  // back exactly even when no shorter one did.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(scientific, nullptr) == value) break;
  }
  // "-d.ddde±x" to plain notation.
  const std::string_view text = scientific;
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (IsDigit(c)) digits += c;
  }
  int exponent = 0;
  // from_chars takes a minus but not a plus, so a plus is stepped over: "1.5e+03" is read from
  // "03", "1.5e-03" from "-03".
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  std::string plain = negative ? "-" : "";
  const int point = exponent + 1;  // digits before the point
  // The point falls before, after or inside the digits. "15" with exponent -3 has point -2 and
  // gives "0." "00" "15"; with exponent 3, point 4, it gives "15" "00"; "12345" with exponent 2,
  // point 3, gives "123.45".
  if (point <= 0) {
    plain += "0.";
    plain.append(static_cast<std::size_t>(-point), '0');
    plain += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    plain += digits;
    plain.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    plain.append(digits, 0, static_cast<std::size_t>(point));
    plain += '.';
    plain.append(digits, static_cast<std::size_t>(point));
  }
  if (digits == "0") plain = negative ? "-0" : "0";
  return plain;
}

// Builds one posting line with its line feed; `rest` follows the amount directly, so it brings its
// own leading blanks. The two blanks after the padding are written even when the account fills its
// column, since an account name may hold single blanks and hledger needs two to see where it ends.
std::string PostingText(std::string_view account, std::string_view amount, std::string_view rest) {
  constexpr std::size_t kColumn = 28;
  std::string line = "    ";
  line += account;
  // The sizes are unsigned, so a longer account must be caught before the subtraction, which would
  // wrap. "income:gate" has 11 characters and gets 17 blanks; an account over 28 gets none and
  // pushes its amount to the right.
  line.append(account.size() < kColumn ? kColumn - account.size() : 0, ' ');
  line += "  ";
  line += amount;
  line += rest;
  return line + "\n";
}

namespace {

// The kind of `card`'s type; nullptr for a type that calls no broadcast
// computation.
const CardKind* KindOf(const CardFigures& card) {
  const CardKind* kind = nullptr;
  // The loop runs on after a match, so a code that stood twice in the table would give its last
  // entry, where CardKindOfTag gives the first.
  for (const CardKind& known : kCardKinds) {
    if (card.type == known.code) kind = &known;
  }
  return kind;
}

}  // namespace

// The pointer is into kCardKinds, so the caller has nothing to free; a tag that no entry carries
// gives nullptr.
const CardKind* CardKindOfTag(std::string_view tag) {
  for (const CardKind& kind : kCardKinds) {
    if (kind.tag == tag) return &kind;
  }
  return nullptr;
}

bool IsBroadcastAccount(std::string_view account) {
  for (const CardKind& kind : kCardKinds) {
    // A kind may have no account; without the first test an empty account name would match it.
    if (!kind.account.empty() && kind.account == account) return true;
  }
  return false;
}

namespace {

// A card number as the tags write it: one to nine digits, nothing after them, and not zero. "007"
// gives 7, while "0", "7x", an empty value and an absent one give nothing. The limit of nine
// digits keeps the number within the 31 bits See stores.
std::optional<std::size_t> NumberOf(std::optional<std::string_view> value) {
  std::size_t number = 0;
  if (!value || value->empty() || value->size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (error != std::errc() || end != value->data() + value->size() || number == 0) {
    return std::nullopt;
  }
  return number;
}

// The values of a comment's type:, reverses:, card: and attendance: tags,
// each as TagValue finds it, in one pass: at each colon, in order, the word
// before it is compared with the names, by its last two letters first.
struct CardTagValues {
  // These are views into the comment handed to CardTagValuesOf and last no longer than its text.
  // An absent tag is nullopt; a tag with nothing after its colon is an empty view.
  std::optional<std::string_view> type, reverses, card, attendance;
};
CardTagValues CardTagValuesOf(std::string_view comment) {
  CardTagValues values;
  // Reads name.size() bytes back from the colon, so the colon's place must have been checked
  // against that length first.
  const auto word = [](const char* at, std::string_view name) {
    return std::memcmp(at - name.size(), name.data(), name.size()) == 0;
  };
  // The last two letters of a name, as two bytes read from memory: one
  // comparison tells nearly every other tag apart.
  const auto ending = [](const char* text) {
    // Both sides of each comparison are loaded this way, so the machine's byte order changes the
    // numbers but not whether they are equal.
    std::uint16_t two;
    std::memcpy(&two, text, 2);
    return two;
  };
  const std::uint16_t kType = ending("pe"), kCard = ending("rd"), kReverses = ending("es"),
                      kAttendance = ending("ce");
  const char* const begin = comment.data();
  const auto tag_at = [&](std::size_t colon) {
    // This also keeps the two-byte load below and the comparisons with "type" and "card" from
    // reading before the comment's start; the two longer names check their own lengths.
    if (colon < 4) return;  // no name is shorter
    const char* const at = begin + colon;
    const std::uint16_t last = ending(at - 2);
    std::optional<std::string_view>* value = nullptr;
    std::size_t length = 0;
    // A tag already found is not replaced, so the first one stands: "type:tv, type:ppv" gives
    // "tv". That relies on the colons being visited in ascending order.
    if (last == kType && !values.type && word(at, "type")) {
      value = &values.type, length = 4;
    } else if (last == kCard && !values.card && word(at, "card")) {
      value = &values.card, length = 4;
    } else if (last == kReverses && colon >= 8 && !values.reverses && word(at, "reverses")) {
      value = &values.reverses, length = 8;
    } else if (last == kAttendance && colon >= 10 && !values.attendance && word(at, "attendance")) {
      value = &values.attendance, length = 10;
    } else {
      return;
    }
    // The name must start a word: at the start, or after a blank, comma or
    // line feed.
    const std::size_t start = colon - length;
    // In "cardtype:7" the colon is at 8 and the candidate "type" starts at 4, but the byte before
    // it is 'd', so this is another tag and type stays unset for a later colon to fill.
    if (start > 0 &&
        std::string_view(" \t,\n").find(comment[start - 1]) == std::string_view::npos) {
      return;
    }
    // The value stops at the first comma, even one inside a description. A reversal that names
    // such a card therefore gets a cut value here, and See goes back to the line for the rest.
    std::size_t value_end = colon + 1;
    while (value_end < comment.size() && comment[value_end] != ',' && comment[value_end] != '\n') {
      ++value_end;
    }
    std::string_view found = comment.substr(colon + 1, value_end - colon - 1);
    while (!found.empty() && (found.front() == ' ' || found.front() == '\t'))
      found.remove_prefix(1);
    while (!found.empty() && (found.back() == ' ' || found.back() == '\t')) found.remove_suffix(1);
    *value = found;
  };
  // The colons after the last two letters of a name, sixteen bytes at a
  // time in the compiler's vectors: a chunk's are told by a mask of its
  // bytes and of the sixteen that start one and two bytes earlier, without
  // a search that stops at each colon. Of a card's seventeen tags, four
  // (type, matches, attendance, card) end so.
  using Bytes = signed char __attribute__((vector_size(16)));
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  // Starting at 2 also keeps the load that begins two bytes earlier inside the comment.
  std::size_t at = 2;  // a colon before it ends no name
  for (; at + 16 <= comment.size(); at += 16) {
    Bytes chunk, last, before;
    std::memcpy(&chunk, begin + at, 16);
    std::memcpy(&last, begin + at - 1, 16);
    std::memcpy(&before, begin + at - 2, 16);
    const Bytes colons =
        (chunk == ':') & (((last == 'e') & ((before == 'p') | (before == 'c'))) |
                          ((last == 'd') & (before == 'r')) | ((last == 's') & (before == 'e')));
    std::uint64_t halves[2];
    std::memcpy(halves, &colons, 16);
    if ((halves[0] | halves[1]) == 0) continue;  // as most chunks are
    for (std::size_t half = 0; half < 2; ++half) {
      // A matching byte is all ones in the mask, and keeping its top bit leaves one bit for each
      // colon. With the first byte lowest in the word, a colon at byte 3 sets bit 31, and 31 / 8
      // gives 3 back; bits & (bits - 1) then drops it and moves to the next.
      for (std::uint64_t bits = halves[half] & kTops; bits != 0; bits &= bits - 1) {
        tag_at(at + 8 * half + static_cast<std::size_t>(std::countr_zero(bits)) / 8);
      }
    }
  }
  // The bytes left after the last whole chunk, or nearly the whole of a short comment. Every colon
  // goes to tag_at, which checks the name in full, so no mask is needed here.
  for (; at < comment.size(); ++at) {
    if (begin[at] == ':') tag_at(at);
  }
  return values;
}

}  // namespace

// Returns the text after "note: " on the first line that begins with it, as a view into `comment`.
// A note further along a line does not count, and an empty result stands both for no note and for
// an empty one.
std::string_view NoteOf(std::string_view comment) {
  // kNoteStart as the comment keeps it: from the word.
  constexpr std::string_view kNote = "note: ";
  // `at` may equal the size: an empty comment or a final line feed then gives one empty line, and
  // the step to end + 1 passes the size and ends the loop.
  for (std::size_t at = 0; at <= comment.size();) {
    std::size_t end = comment.find('\n', at);
    if (end == std::string_view::npos) end = comment.size();
    const std::string_view line = comment.substr(at, end - at);
    if (line.starts_with(kNote)) return line.substr(kNote.size());
    at = end + 1;
  }
  return {};
}

// The program's tags stand on the transaction's tag line, the first of its
// own comment: a note or a name on another line that holds "reverses:2" or
// "card:7" changes nothing.
std::string_view TagLineOf(const Transaction& transaction) {
  // When tag_line is set it is taken as the tag line's length; otherwise the first line feed ends
  // it, and a comment of one line is taken whole. The view lasts as long as the transaction's
  // comment.
  const std::string_view comment = transaction.comment;
  return comment.substr(
      0, transaction.tag_line != std::string::npos ? transaction.tag_line : comment.find('\n'));
}

// Sorts a transaction by its tags, in a fixed order: an amendment first, then a reversal, then a
// card. A card has a type: tag, no reverses: tag and a posting to income:gate, so a reversal,
// which posts to income:gate too, is not counted as a show. The values other than the numbers are
// views into the transaction's comment.
CardTags CardTagsOf(const Transaction& transaction) {
  const CardTagValues values = CardTagValuesOf(TagLineOf(transaction));
  CardTags tags;
  if (transaction.comment.starts_with(kAmendsTag)) {
    // An amendment: the program writes its amends: tag first.
    std::string_view number = std::string_view(transaction.comment).substr(kAmendsTag.size());
    // "amends:12, type:tv" gives "12". When what stands here is no valid number, the transaction
    // falls through and is judged by its other tags.
    number = number.substr(0, number.find_first_of(", \n"));
    tags.amends = NumberOf(number);
    if (tags.amends) {
      tags.type = values.type;
      tags.attendance = values.attendance;
      return tags;
    }
  }
  tags.reverses = values.reverses;
  if (!tags.reverses && values.type) {
    for (const Posting& posting : transaction.postings) {
      if (posting.account == std::string_view("income:gate")) tags.card = true;
    }
  }
  if (tags.card) {
    tags.number = NumberOf(values.card);
    tags.type = values.type;
    tags.attendance = values.attendance;
  }
  return tags;
}

bool IsReversal(const Transaction& transaction) {
  return TagValue(TagLineOf(transaction), "reverses").has_value();
}

bool IsCard(const Transaction& transaction) { return CardTagsOf(transaction).card; }

// Gives only a number written on the tag line. The number that See works out for an unnumbered
// card is not known here; NumberAt has that one.
std::optional<std::size_t> CardNumber(const Transaction& transaction) {
  return NumberOf(TagValue(TagLineOf(transaction), "card"));
}

namespace {

// A card's date and description, hashed (FNV-1a) to name it in a few bytes.
std::uint64_t NameOf(std::string_view date, std::string_view description) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto add = [&hash](std::string_view text) {
    for (const char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3;
    }
  };
  add(date);
  // The NUL marks where the date ends, so that moving characters from one text to the other
  // changes the hash. Its length is given because a bare "\0" literal would make an empty view.
  add(std::string_view("\0", 1));
  add(description);
  return hash;
}

}  // namespace

std::size_t CardReversals::standing() const {
  std::size_t count = 0;
  for (const Card& card : cards_) count += card.reversed ? 0 : 1;
  return count;
}

void CardReversals::See(const Transaction& transaction) {
  See(transaction, CardTagsOf(transaction));
}

// Files one transaction. `tags` must come from this same transaction, since the reversal path
// measures where the reverses: value lies inside transaction.comment. taken_back_ is cleared
// first, so a line left by an earlier reversal is not taken for this one's. Cards and amendments
// are appended, which keeps both lists ascending by line as long as the calls follow the journal.
void CardReversals::See(const Transaction& transaction, const CardTags& tags) {
  taken_back_.reset();
  if (tags.amends) {
    // An amendment's number is that of the card it amends, not one of its own, and it leaves
    // highest_ alone.
    amendments_.push_back({.name = NameOf(transaction.date, transaction.description),
                           .line = static_cast<std::uint32_t>(transaction.line),
                           .number = static_cast<std::uint32_t>(*tags.amends) & 0x7fff'ffffu,
                           .reversed = 0});
    return;
  }
  if (tags.card) {
    // A card without a number takes the one after the highest before it.
    const std::size_t number = tags.number.value_or(highest_ + 1);
    // The highest number never goes down: after cards 1, 5 and 3, an unnumbered card becomes 6. A
    // number used twice is kept twice, and CardNumbered reports it as shared.
    if (number > highest_) highest_ = number;
    cards_.push_back({.name = NameOf(transaction.date, transaction.description),
                      .line = static_cast<std::uint32_t>(transaction.line),
                      .number = static_cast<std::uint32_t>(number) & 0x7fff'ffffu,
                      .reversed = 0});
    return;
  }
  if (!tags.reverses) return;
  ++reversals_;
  const std::string_view comment = transaction.comment;
  const std::string_view named = *tags.reverses;
  // The last card standing that `matches`; false when there is none.
  const auto take_back = [this](auto matches) {
    for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
      if (!card->reversed && matches(*card)) {
        card->reversed = 1;
        taken_back_ = card->line;
        return true;
      }
    }
    return false;
  };
  // "7" or "7 (date description)": by number.
  std::size_t digits = 0;
  while (digits < named.size() && IsDigit(named[digits])) ++digits;
  // The digits must end the value or be followed by a blank, which tells "7 (2026-01-05 house
  // show)" from a date: "2026-01-05 house show" has four digits and then '-', and goes on to the
  // search by name.
  if (digits > 0 && digits <= 9 && (digits == named.size() || named[digits] == ' ')) {
    std::size_t number = 0;
    std::from_chars(named.data(), named.data() + digits, number);
    // take_back stands before the test of fault_, so a card is still taken back after an earlier
    // reversal has failed; only the first failure is kept. Zero is ruled out before any search.
    if ((number == 0 || !take_back([number](const Card& card) { return card.number == number; })) &&
        !fault_) {
      fault_ = JournalError{transaction.line,
                            "reverses:" + std::string(named.substr(0, digits)) +
                                (number == 0 ? " names no card: cards are numbered from 1"
                                             : " names no card of that number above it that is "
                                               "not reversed yet")};
    }
    return;
  }
  // "date description": the tag's value, or (a description holding a
  // comma) the rest of its line.
  const std::size_t start = static_cast<std::size_t>(named.data() - comment.data());
  std::string_view line = comment.substr(start, comment.find('\n', start) - start);
  if (const std::optional<SealOf> seal = SealOfLine(line)) line = seal->rest;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // For a card described as "tea, dance", the tag's value ends at "tea" and matches nothing, and
  // the second round finds it with the rest of the line. Unlike a number, a name that matches
  // nothing records no fault.
  for (const std::string_view text : {named, line}) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::optional<std::string> date = ReadDate(text.substr(0, blank));
    std::string_view description = text.substr(blank + 1);
    while (!description.empty() && description.front() == ' ') description.remove_prefix(1);
    if (!date) continue;
    const std::uint64_t name = NameOf(*date, description);
    const auto named_so = [name](const Card& card) { return card.name == name; };
    // Cards are tried before amendments, so a name that both carry takes back the card while one
    // still stands.
    if (take_back(named_so) || TakeBack(amendments_, named_so)) return;
  }
}

// The line and the reversed state are those of the first card with this number, where a reversal
// by number takes the last one standing. `shared` warns the caller that the number alone does not
// tell the cards apart.
std::optional<CardReversals::Numbered> CardReversals::CardNumbered(std::size_t number) const {
  std::optional<Numbered> found;
  for (const Card& card : cards_) {
    if (card.number != number) continue;
    if (found) {
      found->shared = true;
      continue;
    }
    found = Numbered{.line = card.line, .reversed = card.reversed != 0, .shared = false};
  }
  return found;
}

// A binary search, which needs cards_ ascending by line. The number may be one See worked out, and
// a line where no card starts gives nothing.
std::optional<std::size_t> CardReversals::NumberAt(std::size_t line) const {
  const auto card =
      std::lower_bound(cards_.begin(), cards_.end(), line,
                       [](const Card& each, std::size_t wanted) { return each.line < wanted; });
  if (card == cards_.end() || card->line != line) return std::nullopt;
  return card->number;
}

std::vector<std::size_t> CardReversals::AmendmentsOf(std::size_t number) const {
  std::vector<std::size_t> lines;
  for (const Card& amendment : amendments_) {
    if (amendment.number == number && !amendment.reversed) lines.push_back(amendment.line);
  }
  return lines;
}

std::optional<CardReversals::Last> CardReversals::LastToTakeBack() const {
  const std::optional<std::size_t> card = LastStanding();
  for (auto amendment = amendments_.rbegin(); amendment != amendments_.rend(); ++amendment) {
    if (amendment->reversed) continue;
    if (!card || amendment->line > *card) return Last{.line = amendment->line, .amendment = true};
    // Amendments before this one lie higher up still, so none of them could come after the card.
    break;
  }
  if (!card) return std::nullopt;
  return Last{.line = *card, .amendment = false};
}

std::optional<std::size_t> CardReversals::LastStanding() const {
  for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
    if (!card->reversed) return card->line;
  }
  return std::nullopt;
}

// Searches from the end, and so gives the card that a reversal by this number would take back.
std::optional<std::size_t> CardReversals::StandingLine(std::size_t number) const {
  for (auto card = cards_.rbegin(); card != cards_.rend(); ++card) {
    if (!card->reversed && card->number == number) return card->line;
  }
  return std::nullopt;
}

bool CardReversals::AmendmentReversed(std::size_t line) const {
  const auto amendment =
      std::lower_bound(amendments_.begin(), amendments_.end(), line,
                       [](const Card& each, std::size_t wanted) { return each.line < wanted; });
  // A line where no amendment starts gives false, just as a standing amendment does; the caller
  // cannot tell the two apart from this.
  return amendment != amendments_.end() && amendment->line == line && amendment->reversed;
}

bool CardReversals::Reversed(std::size_t line) const {
  const auto card =
      std::lower_bound(cards_.begin(), cards_.end(), line,
                       [](const Card& each, std::size_t wanted) { return each.line < wanted; });
  return card != cards_.end() && card->line == line && card->reversed;
}

// Works out the balance from the digits as typed, not from the float, so that an amount a float
// cannot hold keeps its cents. `value` is used only when the text has no digits or Decimal cannot
// parse the rebuilt number. Nothing is returned for a balance whose text would be longer than
// kLongestBalance.
std::optional<Decimal> OpeningBalance(std::string_view typed, float value) {
  const auto fitting = [](const Decimal& balance) -> std::optional<Decimal> {
    if (balance.ToString().size() > kLongestBalance) return std::nullopt;
    return balance;
  };
  // [sign] digits [. digits] [e [sign] digits], as the dialogue reads it.
  bool negative = false;
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
    negative = typed.front() == '-';
    typed.remove_prefix(1);
  }
  const std::size_t e = typed.find_first_of("eE");
  const std::string_view mantissa = typed.substr(0, e);
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) {
    return fitting(RoundToCents(Decimal::FromFloat(value)));
  }
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = typed.substr(e + 1);
    // The sign is remembered apart from the number, so that a power too large to read can still be
    // told as down, which gives zero, or up, which gives no balance.
    const bool down = power.starts_with('-');
    if (power.starts_with('-') || power.starts_with('+')) power.remove_prefix(1);
    const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    if (error != std::errc() || end != power.data() + power.size()) {
      // More digits of power than a long holds: no money as typed.
      return down ? std::optional<Decimal>(Decimal()) : std::nullopt;
    }
    if (down) exponent = -exponent;
  }
  // The digits with the point moved by the exponent; a total moved further
  // than the longest balance has more digits than one can (or, moved down,
  // rounds to no cent).
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa.substr(0, point));
  std::string fraction(point == std::string_view::npos ? "" : mantissa.substr(point + 1));
  // find_first_not_of gives npos when the digits are all zeros or there are none, and the minimum
  // turns that into the whole length: "000" becomes empty.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() + fraction.size() > kLongestNumber) return std::nullopt;
  if (exponent > static_cast<long>(kLongestBalance)) {
    // Zero times any power is still zero, so "0e999" is a balance of nothing and not one too
    // large.
    if (digits.empty() && fraction.find_first_not_of('0') == std::string::npos) return Decimal();
    return std::nullopt;
  }
  if (exponent < -static_cast<long>(kLongestBalance)) return Decimal();
  // Each step carries one digit over the point, or a zero when that side has run out. "1.5e3" goes
  // from "1" and "5" to "15", "150" and "1500"; "25e-1" becomes "2" and "5". The bounds checked
  // above keep both loops short.
  for (; exponent > 0; --exponent) {
    digits += fraction.empty() ? '0' : fraction.front();
    if (!fraction.empty()) fraction.erase(0, 1);
  }
  for (; exponent < 0; ++exponent) {
    fraction.insert(0, 1, digits.empty() ? '0' : digits.back());
    if (!digits.empty()) digits.pop_back();
  }
  // The move may have carried zeros to the front: "0.05e3" gives "050", which is 50.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > kLongestBalance) return std::nullopt;
  // The digits number at most kLongestBalance here, and that has to stay below kLongestNumber, or
  // the unsigned subtraction would wrap.
  fraction.resize(std::min<std::size_t>(fraction.size(), kLongestNumber - digits.size() - 1));
  const std::optional<Decimal> exact =
      Decimal::Parse((digits.empty() ? "0" : digits) + (fraction.empty() ? "" : "." + fraction));
  if (!exact) return fitting(RoundToCents(Decimal::FromFloat(value)));
  return fitting(RoundToCents(negative ? -*exact : *exact));
}

// Gives the declarations that `declared` lacks, ready to be put into the journal, and an empty
// string when it has them all. Accounts already declared are skipped, so they are not declared
// twice, and the blank line at the end is written only when an account was.
std::string MissingDeclarations(const JournalParser& declared) {
  std::string text;
  if (!declared.dollar_declared()) text += "commodity $\n    format $1,000.00\n\n";
  std::vector<std::string> accounts = {std::string(kCash), "equity:opening balances",
                                       "income:gate",      "income:merchandise",
                                       "expenses:arena",   "expenses:advertising"};
  for (const CardKind& kind : kCardKinds) {
    if (!kind.account.empty()) accounts.emplace_back(kind.account);
  }
  accounts.emplace_back("income:rounding");
  bool any = false;
  for (const std::string& account : accounts) {
    if (declared.Declared(account)) continue;
    text += "account " + account + "\n";
    any = true;
  }
  if (any) text += "\n";
  return text;
}

// The two postings are opposites and sum to zero. The " = " after the cash amount is hledger's
// balance assertion, which states what assets:cash must hold from there on.
std::string OpeningTransaction(const Decimal& balance, std::string_view date) {
  return std::string(date) + " opening balance\n" +
         PostingText("equity:opening balances", Dollars(-balance)) +
         PostingText(kCash, Dollars(balance), " = " + Dollars(balance));
}

// Rounds each figure to cents before adding, so that the change is exactly the sum of the amounts
// posted. A gate and merchandise of 10.004 each are posted as 10.00 and make 20.00, where rounding
// their sum would give 20.01.
CardMoney CardMoneyOf(const CardFigures& card) {
  const CardKind* kind = KindOf(card);
  CardMoney money;
  money.gate = RoundToCents(Decimal::FromFloat(card.gate));
  money.merchandise = RoundToCents(Decimal::FromFloat(card.merchandise));
  money.arena = RoundToCents(Decimal::FromFloat(card.capacity));
  money.advertising = RoundToCents(Decimal::FromFloat(card.advertisingcost));
  // `revenue` is a pointer to the member of CardFigures that holds this kind's broadcast income; a
  // kind without one counts as zero.
  const float revenue = kind != nullptr && kind->revenue != nullptr ? card.*kind->revenue : 0;
  money.revenue = RoundToCents(Decimal::FromFloat(revenue));
  money.change = money.gate + money.merchandise - money.arena - money.advertising + money.revenue;
  return money;
}

// Returns an empty string when the text can be used, otherwise a sentence about the first problem
// found, with `what` as its subject.
std::string TextProblem(std::string_view text, std::string_view what) {
  const std::string the = "the " + std::string(what);
  if (text.empty()) return the + " is empty";
  if (!IsJournalText(text) || text.find('\t') != std::string_view::npos) {
    return the + " holds a control character or is not UTF-8 text";
  }
  // U+202A-U+202E are E2 80 AA-AE in UTF-8, U+2066-U+2069 E2 81 A6-A9.
  for (std::size_t at = 0; (at = text.find('\xe2', at)) != std::string_view::npos; ++at) {
    if (at + 2 >= text.size()) break;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((second == 0x80 && third >= 0xaa && third <= 0xae) ||
        (second == 0x81 && third >= 0xa6 && third <= 0xa9)) {
      char code[16];
      // Puts the code point together from the two later bytes: E2 80 AE gives 0x2000 + 0 + 0x2E,
      // U+202E, and E2 81 A6 gives 0x2000 + 0x40 + 0x26, U+2066.
      std::snprintf(code, sizeof code, "U+%04X",
                    0x2000u + (second - 0x80u) * 64u + (third - 0x80u));
      return the + " holds the bidirectional control " + code +
             ", which turns the text and figures after it round where it is shown";
    }
  }
  return {};
}

// Lets the journal's own parser decide: the name is put into a small balanced transaction, which
// must come back with the same description and no comment. The tests after that only choose the
// words for a failure. TextProblem has to come first, as it turns away the empty name that front()
// and back() could not take.
std::string NameProblem(std::string_view name) {
  if (std::string problem = TextProblem(name, "name"); !problem.empty()) return problem;
  const std::string control = "the name holds a control character or is not UTF-8 text";
  // The header the card writes, read back as every run reads it.
  JournalParser parser;
  const std::string header = "2026-01-01 " + std::string(name);
  if (!parser.Line(header) || !parser.Line("    assets:cash  $1") || !parser.Line("    income:x") ||
      !parser.Finish()) {
    const std::string& why = parser.error().message;
    if (why.starts_with("the line is not UTF-8")) return control;
    // The prefix "the line holds " is 15 characters long, so the number and the text must change
    // together.
    if (why.starts_with("the line holds ")) return "the name holds " + why.substr(15);
    return "the journal would not read it back: " + why;
  }
  const Transaction& read = *parser.done().front();
  if (read.description == name && read.comment.empty()) return {};
  if (name.find(';') != std::string_view::npos) return "a ';' would start a comment in the journal";
  if (name.front() == '*' || name.front() == '!' || name.front() == '(') {
    return "a name must not start with '*', '!' or '(' (hledger reads a status or a code)";
  }
  if (name.front() == ' ' || name.back() == ' ') return "the name starts or ends with a blank";
  return "the journal would read it back as '" + read.description + "'";
}

// Writes a card as a sealed transaction and gives the cash balance after it. A `name` replaces the
// kind's description, and a `number` of zero leaves the card: tag out. It gives nothing when one
// of the figures tested below is infinite or NaN; other figures that are not finite are written as
// "?" in their tags.
std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name,
                                          std::size_t number, std::string_view note) {
  for (const float figure :
       {card.gate, card.merchandise, card.capacity, card.advertisingcost, card.housegate,
        card.TVRevenue, card.PPVRevenue, card.NetRevenue, card.newtotal, card.attendance}) {
    if (!std::isfinite(figure)) return std::nullopt;
  }
  const CardKind* kind = KindOf(card);  // none for a type that calls no broadcast computation
  std::string description =
      kind != nullptr ? std::string(kind->description) : "card of type " + TagNumber(card.type);
  if (!name.empty()) description = name;

  std::string tags = "type:";
  tags += kind != nullptr ? kind->tag : "other";
  const auto tag = [&tags](const char* tag_name, float value) {
    tags += ", ";
    tags += tag_name;
    tags += ':';
    tags += TagNumber(value);
  };
  // type:other does not say which type it was, so the code is kept in a tag of its own.
  if (kind == nullptr) tag("cardtype", card.type);
  tag("matches", card.matches);
  tag("five", card.five);
  tag("four", card.four);
  tag("three", card.three);
  tag("two", card.two);
  tag("one", card.one);
  tag("bad", card.bad);
  tag("dud", card.dud);
  tag("gimmick", card.gimmick);
  tag("title", card.title);
  tag("worldmatch", card.worldmatch);
  tag("change", card.change);
  tag("arenasize", card.arenasize);
  tag("advertising", card.advertising);
  tag("attendance", card.attendance);
  if (card.type == 1) {
    tag("PPVtype", card.broadcast.PPVtype);
    tag("celebthere", card.broadcast.celebthere);
    tag("celebwrestle", card.broadcast.celebwrestle);
    tag("PPV1", card.broadcast.PPV1);
  }
  if (card.type == 2) {
    tag("station", card.broadcast.station);
    tag("TVRating", card.broadcast.TVRating);
  }
  if (card.type == 4) tag("NetRating", card.broadcast.NetRating);
  if (number != 0) tags += ", card:" + std::to_string(number);

  // Income is posted negative and costs positive; assets:cash takes the
  // opposite of their sum, so the transaction balances exactly.
  const auto [gate, merchandise, arena, advertising, revenue, card_change] = CardMoneyOf(card);
  // With 100.004 before and a card change of 50, rounding is -0.004, the change 49.996 and the
  // balance after 150.00. Posting 0.004 to income:rounding makes up the difference, so the
  // postings still sum to zero.
  const Decimal rounding = RoundToCents(before) - before;
  const Decimal change = card_change + rounding;
  const Decimal after = before + change;

  // The tags have to be the comment's first line, since TagLineOf looks there; the note comes
  // below, where text that looks like a tag changes nothing.
  std::string text = std::string(date) + " " + description + "\n    ; " + tags + "\n";
  if (!note.empty()) text += std::string(kNoteStart) + std::string(note) + "\n";
  text += PostingText("income:gate", Dollars(-gate));
  text += PostingText("income:merchandise", Dollars(-merchandise));
  text += PostingText("expenses:arena", Dollars(arena));
  text += PostingText("expenses:advertising", Dollars(advertising));
  if (kind != nullptr && !kind->account.empty())
    text += PostingText(kind->account, Dollars(-revenue));
  if (rounding.IsZero()) {
    text += PostingText(kCash, Dollars(change), " = " + Dollars(after));
  } else {
    // Only here does an amount keep more decimals than cents: the fraction
    // that brings an earlier version's balance to whole cents, and the
    // change that includes it. The balance after is whole cents.
    text += PostingText("income:rounding", ExactDollars(-rounding),
                        "  ; rounding:the balance of an earlier version, to whole cents");
    text += PostingText(kCash, ExactDollars(change), " = " + Dollars(after));
  }
  // The text is sealed when it is complete. The house gate leaves out the broadcast revenue and
  // the rounding.
  return CardRecord{
      .text = Sealed(text), .after = after, .house_gate = gate + merchandise - arena - advertising};
}

// Posts the opposite of each of the card's postings and puts cash last, with the balance it
// leaves. Every posting must already have an amount, because the amounts are read without a test.
CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date) {
  const std::optional<std::size_t> number = CardNumber(card);
  // These are the two forms See reads: the number with the name in brackets, or the date and
  // description alone.
  const std::string named =
      number ? std::to_string(*number) + " (" + card.date + " " + card.description + ")"
             : card.date + " " + card.description;
  // The reversal stands for its card's show: dated when it is entered,
  // with the show's date as its secondary date when that is earlier, so
  // that a report by secondary date counts the two where they cancel. A
  // reversal entered late keeps its own.
  std::string dates(date);
  const bool card_late = !card.date2.empty() && card.date2 < card.date;
  const std::string& show = card_late ? card.date2 : card.date;
  // The dates are compared as text, which orders them rightly while they are all written
  // YYYY-MM-DD. A show of 2026-03-01 reversed on 2026-03-10 gets "2026-03-10=2026-03-01"; a date
  // that already holds '=' is left as it is.
  if (dates.find('=') == std::string::npos && show < dates) dates += "=" + show;
  std::string text = dates + " reversal of " + card.description + " of " + card.date +
                     "\n    ; reverses:" + named + "\n";
  Decimal change;
  for (const Posting& posting : card.postings) {
    if (posting.account == kCash) {
      // Cash is summed and not copied, so a card with several cash postings gets a single one
      // here, and the balance can be stated after it.
      change = change + *posting.amount;
      continue;
    }
    std::string account = posting.account;
    // In hledger, square brackets mark a virtual posting that must balance and round ones a
    // virtual posting that need not. Without them the reversal would post to the real account and
    // leave the card's virtual amount standing.
    if (posting.kind == Posting::Kind::kBalanced) account = "[" + account + "]";
    if (posting.kind == Posting::Kind::kUnbalanced) account = "(" + account + ")";
    if (!posting.dollars()) {
      // A hand-written amount of another commodity, reversed in it.
      const std::string symbol = posting.commodity.empty() ? "" : " " + posting.commodity;
      text += PostingText(account, (-*posting.amount).ToString() + symbol);
      continue;
    }
    // An amount with more decimals than cents, such as a card's income:rounding, must be turned
    // exactly, or the two transactions would not cancel.
    text += PostingText(account, CentsOrExact(-*posting.amount));
  }
  // A card that added 50 to reach 150 is reversed by posting -50, which leaves 100.
  const Decimal after = before - change;
  text += PostingText(kCash, CentsOrExact(-change), " = " + CentsOrExact(after));
  return CardRecord{.text = Sealed(text), .after = after};
}

}  // namespace zr::season
