#include "season/syntax.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "season/byte_tricks.h"
#include "season/refusals.h"

namespace zr::season {
namespace {

// hledger keeps at most 255 decimal places; more would be rounded there.
constexpr std::size_t kMostDecimals = 255;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The spaces from `at` on (SpaceRun): the indent of a posting, the column
// before an amount.
//   "    income:gate" -> at "income:gate"
const char* SkipSpaces(const char* at, const char* end) {
  return at + SpaceRun(std::string_view(at, static_cast<std::size_t>(end - at)));
}

// Without spaces and tabs at either end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Where the digits, points and commas of a number that starts at `from`
// end: the first other character, or npos. A loop, not find_first_not_of,
// which searches its set once per character.
std::size_t NumberEnd(std::string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsDigit(c) && c != '.' && c != ',') return i;
  }
  return std::string_view::npos;
}

}  // namespace

// hledger refuses bytes that are not UTF-8.
namespace {

// IsJournalText, telling also whether every byte is ASCII (no Unicode
// space can be in the line then).
bool ReadsAsJournalText(std::string_view line, bool& ascii) {
  ascii = true;
  for (std::size_t i = 0; i < line.size();) {
    i += PrintableRun(line.substr(i));
    if (i == line.size()) break;
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      if (byte < 0x20 && byte != '\t') return false;
      if (byte == 0x7f) return false;
      ++i;
      continue;
    }
    ascii = false;
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (byte >= 0xc2 && byte <= 0xdf) {
      length = 2, min = 0x80, code = byte & 0x1fu;
    } else if (byte >= 0xe0 && byte <= 0xef) {
      length = 3, min = 0x800, code = byte & 0x0fu;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
      length = 4, min = 0x10000, code = byte & 0x07u;
    } else {
      return false;
    }
    if (i + length > line.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xc0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3fu);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

}  // namespace

bool IsJournalText(std::string_view line) {
  bool ascii = false;
  return ReadsAsJournalText(line, ascii);
}

namespace {

// Whether `text` is YYYY-MM-DD, eight digits and two dashes, whatever the
// digits.
bool HasNormalForm(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (const std::size_t at : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!IsDigit(text[at])) return false;
  }
  return true;
}

// Whether the date in normal form `text` (HasNormalForm) is a day of the
// calendar.
//   "2026-02-29" -> false
bool IsDayOfCalendar(std::string_view text) {
  const auto digit = [text](std::size_t at) { return text[at] - '0'; };
  const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
  const auto month = static_cast<unsigned>(digit(5) * 10 + digit(6));
  const auto day = static_cast<unsigned>(digit(8) * 10 + digit(9));
  return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(month),
                                     std::chrono::day(day)}
      .ok();
}

}  // namespace

bool IsCalendarDate(std::string_view text) { return HasNormalForm(text) && IsDayOfCalendar(text); }

std::optional<std::string> ReadDate(std::string_view text) {
  // YYYY-MM-DD, as the program writes it, is already in its normal form.
  if (HasNormalForm(text)) {
    if (!IsDayOfCalendar(text)) return std::nullopt;
    return std::string(text);
  }
  if (text.size() < 8 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]) ||
      !IsDigit(text[3])) {
    return std::nullopt;
  }
  const char separator = text[4];
  if (separator != '-' && separator != '/' && separator != '.') return std::nullopt;
  const std::string_view rest = text.substr(5);
  const std::size_t second = rest.find(separator);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view month_text = rest.substr(0, second), day_text = rest.substr(second + 1);
  const auto number = [](std::string_view part, int& value) {
    if (part.empty() || part.size() > 2) return false;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size();
  };
  int year = 0, month = 0, day = 0;
  std::from_chars(text.data(), text.data() + 4, year);
  if (!number(month_text, month) || !number(day_text, day)) return std::nullopt;
  const std::chrono::year_month_day calendar{std::chrono::year(year),
                                             std::chrono::month(static_cast<unsigned>(month)),
                                             std::chrono::day(static_cast<unsigned>(day))};
  if (!calendar.ok()) return std::nullopt;
  // YYYY-MM-DD, written out by hand: this runs for every transaction.
  std::string normal(text.substr(0, 4));
  normal += '-';
  normal += static_cast<char>('0' + month / 10);
  normal += static_cast<char>('0' + month % 10);
  normal += '-';
  normal += static_cast<char>('0' + day / 10);
  normal += static_cast<char>('0' + day % 10);
  return normal;
}

namespace {

// The digits of a $ amount: "1200", "1200.50", ".5", "1,200.00" and, where
// a point is the declared decimal mark or there are two commas or more,
// "1,200" and "1,200,000". The message says what is wrong otherwise.
std::optional<Decimal> ParseNumber(std::string_view text, bool point_declared,
                                   std::string& problem) {
  // Digits with at most one point, the form of nearly every amount, are read
  // as they stand (".5" and "5." too).
  if (text.size() <= kMostDecimals && text.find(',') == std::string_view::npos) {
    if (std::optional<Decimal> value = Decimal::Parse(text)) return value;
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits_only = [](std::string_view part) {
    for (const char c : part) {
      if (!IsDigit(c)) return false;
    }
    return true;
  };
  if (!digits_only(fraction) || (whole.empty() && fraction.empty())) {
    problem = refusals::NumberNotRead(text);
    return std::nullopt;
  }
  std::string plain;
  const std::size_t commas = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), ','));
  if (commas == 0) {
    if (!digits_only(whole)) return std::nullopt;
    plain = whole;
  } else {
    // Groups of three after the first, as thousands are written.
    std::size_t start = 0;
    for (std::size_t group = 0; group <= commas; ++group) {
      const std::size_t comma = whole.find(',', start);
      const std::string_view part = whole.substr(start, comma - start);
      const bool fits = group == 0 ? !part.empty() && part.size() <= 3 : part.size() == 3;
      if (!fits || !digits_only(part)) {
        problem = refusals::ThousandsOutOfPlace(text);
        return std::nullopt;
      }
      plain += part;
      start = comma + 1;
    }
    if (commas == 1 && point == std::string_view::npos && !point_declared) {
      problem = refusals::DecimalCommaOrThousands(text, plain);
      return std::nullopt;
    }
  }
  if (fraction.size() > kMostDecimals) {
    problem = refusals::kTooManyDecimals;
    return std::nullopt;
  }
  if (plain.empty()) plain.push_back('0');  // (g++ 12 warns falsely of "0" assigned)
  if (!fraction.empty()) {
    plain += '.';
    plain += fraction;
  }
  return Decimal::Parse(plain);
}

// The plainest $ amounts, as the program writes them ("$-2957.50", "-$5",
// "$100.00"): a sign, the $, at most fifteen digits and at most two
// decimals, read from `at` on; false for any other form, which ParseAmount
// reads in full. `at` is left after the amount. Forced inline into its
// three calls: a 100,000-card season's --check takes 32.6 ms so, 34.0 ms
// when the compiler is left to choose (the median of 21 runs in turns).
[[gnu::always_inline]] inline bool ReadPlainAmount(const char*& at, const char* end,
                                                   Decimal& amount) {
  const char* p = at;
  bool negative = false;
  if (p != end && *p == '-') negative = true, ++p;
  if (p == end || *p != '$') return false;
  ++p;
  if (!negative && p != end && *p == '-') negative = true, ++p;
  unsigned long long units = 0;
  const char* const first = p;
  for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 0x30u) < 10; ++p) {
    units = units * 10 + digit;  // wraps only past fifteen digits, which are refused
  }
  if (p == first || p - first > 15) return false;
  int scale = 0;
  if (p != end && *p == '.') {
    for (unsigned digit;
         ++p != end && scale < 2 && (digit = static_cast<unsigned char>(*p) - 0x30u) < 10;) {
      units = units * 10 + digit;
      ++scale;
    }
    if (scale == 0) return false;
  }
  amount = Decimal::FromUnits(units, scale, negative);
  at = p;
  return true;
}

// A whole text that is one plain $ amount (ReadPlainAmount); nullopt
// otherwise.
std::optional<Decimal> PlainAmount(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  Decimal amount;
  if (!ReadPlainAmount(at, end, amount) || at != end) return std::nullopt;
  return amount;
}

// `posting` (a place of the last transaction's, its amounts aside) made a
// real posting of $, as a new one is.
void MadeReal(Posting& posting) {
  posting.kind = Posting::Kind::kReal;
  posting.inclusive = false;
  posting.total = false;
  if (!posting.dollars()) {
    posting.commodity.clear();  // (g++ 12 warns falsely of "$" assigned)
    posting.commodity.push_back('$');
  }
}

// The form nearly every posting of a season takes, as the program writes
// it: an account of words parted by single spaces, two spaces or more, a
// plain $ amount, and perhaps "=" and a plain $ assertion after spaces, or
// the account alone; no tab, no comment, no mark, no brackets. `rest` is
// the line without its blanks at either end. Read in one pass; false for
// any other form, which ReadPosting reads in full, as it reads this one.
//   "income:gate    $-2957.50" -> income:gate, -2957.50, no assertion
bool ReadPlainPosting(std::string_view rest, std::string_view& account,
                      std::optional<Decimal>& amount, std::optional<Decimal>& assertion) {
  const char* p = rest.data();
  const char* const end = p + rest.size();
  if (p == end || *p == '*' || *p == '!' || *p == '(' || *p == '[') return false;
  for (; p != end; ++p) {
    // To the next blank or ';'.
    while (p != end && *p != ' ' && *p != '\t' && *p != ';') ++p;
    if (p == end) break;
    if (*p != ' ') return false;
    // A single space parts the words of a name, unless an amount follows
    // it (which ReadPosting refuses).
    if (p + 1 == end || p[1] == '\t' || p[1] == '$' || p[1] == '-') return false;
    if (p[1] == ' ') break;
  }
  account = std::string_view(rest.data(), static_cast<std::size_t>(p - rest.data()));
  if (p == end) {  // an account alone: its amount is blank
    amount.reset();
    assertion.reset();
    return true;
  }
  p = SkipSpaces(p, end);
  Decimal value;
  if (!ReadPlainAmount(p, end, value) || (p != end && *p != ' ')) return false;
  p = SkipSpaces(p, end);
  if (p == end) {
    amount = std::move(value);
    assertion.reset();
    return true;
  }
  // " = $X": an assertion of the balance, neither total (==) nor inclusive (=*).
  if (*p != '=' || p + 1 == end || p[1] != ' ') return false;
  p = SkipSpaces(p + 1, end);
  Decimal asserted;
  if (!ReadPlainAmount(p, end, asserted) || p != end) return false;
  amount = std::move(value);
  assertion = std::move(asserted);
  return true;
}

// A $ amount: "$5", "$-5", "-$5", "$ 5", "- $5", "$1,200.00". The message
// says what is wrong otherwise.
std::optional<Decimal> ParseAmount(std::string_view text, bool point_declared,
                                   std::string& problem) {
  text = Trim(text);
  if (std::optional<Decimal> plain = PlainAmount(text)) return plain;
  const std::string_view written = text;  // for the messages
  bool negative = false;
  int signs = 0;
  const auto sign = [&] {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      negative = text.front() == '-';
      ++signs;
      text = Trim(text.substr(1));
    }
  };
  sign();
  if (text.empty() || text.front() != '$') {
    const std::size_t after_number = NumberEnd(text);
    if (!text.empty() && (IsDigit(text.front()) || text.front() == '.') &&
        after_number != std::string_view::npos &&
        Trim(text.substr(after_number)).starts_with('$')) {
      problem = refusals::kDollarAfter;
    } else {
      problem = refusals::NotDollars(text);
    }
    return std::nullopt;
  }
  text = Trim(text.substr(1));
  sign();
  if (signs > 1 || (!text.empty() && (text.front() == '-' || text.front() == '+'))) {
    problem = refusals::kTwoSigns;
    return std::nullopt;
  }
  const std::size_t end = NumberEnd(text);
  const std::string_view number = text.substr(0, end);
  const std::string_view after = end == std::string_view::npos ? "" : Trim(text.substr(end));
  if (!after.empty()) {
    if (after.front() == '@' || after.front() == '{') {
      problem = refusals::kDollarPrice;
    } else if ((after.front() == 'e' || after.front() == 'E') && !number.empty()) {
      problem = refusals::kExponent;
    } else {
      problem = refusals::DollarsAndMore(written);
    }
    return std::nullopt;
  }
  if (number.empty() || number.size() > kLongestNumber) {
    problem = refusals::AmountNotRead(written);
    return std::nullopt;
  }
  std::optional<Decimal> amount = ParseNumber(number, point_declared, problem);
  if (!amount) {
    if (problem.empty()) problem = refusals::NoAmount(written);
    return std::nullopt;
  }
  return negative ? -*amount : *amount;
}

// An amount of another commodity than $, or of none: "5 EUR", "EUR -5",
// "-5", "12.50 \"ring ropes\"". False, with the message, when it is none
// that can be read alike by hledger and ledger (a comma, an exponent, a
// price); `commas` holds the symbols whose declared decimal mark is a
// comma, whose amounts with a point are refused.
bool ParseOther(std::string_view text, const std::vector<std::string>& commas, Decimal& amount,
                std::string& commodity, std::string& problem) {
  const std::string_view written = text;
  bool negative = false;
  const auto sign = [&] {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      negative = text.front() == '-';
      text = Trim(text.substr(1));
      return true;
    }
    return false;
  };
  const auto symbol = [&](std::string_view& from) {
    std::size_t end = 0;
    if (from.starts_with('"')) {
      end = from.find('"', 1);
      end = end == std::string_view::npos ? 0 : end + 1;
    } else {
      while (end < from.size() && !IsDigit(from[end]) && !IsBlank(from[end]) &&
             std::string_view("-+.,;=@*\"{}()[]<>$").find(from[end]) == std::string_view::npos) {
        ++end;
      }
    }
    const std::string_view name = from.substr(0, end);
    from = Trim(from.substr(end));
    return name;
  };
  bool signed_before = sign();
  std::string_view before;
  if (!text.empty() && !IsDigit(text.front()) && text.front() != '.') {
    before = symbol(text);
    if (before.empty()) return false;
    if (sign() && signed_before) {
      problem = refusals::kTwoSigns;
      return false;
    }
    signed_before = true;
  }
  const std::size_t end = NumberEnd(text);
  const std::string_view number = text.substr(0, end);
  std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end);
  const bool glued = !rest.empty() && !IsBlank(rest.front());
  rest = Trim(rest);
  const std::string_view after = before.empty() ? symbol(rest) : std::string_view();
  if (glued && (after == "e" || after == "E")) {
    problem = refusals::kExponent;
    return false;
  }
  if (!rest.empty()) {
    problem = rest.front() == '@' || rest.front() == '{' ? std::string(refusals::kPrice)
                                                         : refusals::AmountNotRead(written);
    return false;
  }
  if (number.empty() || number.size() > kLongestNumber) {
    problem = refusals::AmountNotRead(written);
    return false;
  }
  if (number.find(',') != std::string_view::npos) {
    problem = refusals::OtherWithComma(written);
    return false;
  }
  commodity = before.empty() ? after : before;
  const std::size_t point = number.find('.');
  if (point != std::string_view::npos &&
      std::find(commas.begin(), commas.end(), commodity) != commas.end()) {
    problem = refusals::PointAgainstCommaMark(written);
    return false;
  }
  std::optional<Decimal> value = ParseNumber(number, false, problem);
  if (!value || number.find('.', point + 1) != std::string_view::npos ||
      (point != std::string_view::npos && number.size() - point - 1 > kMostDecimals)) {
    problem = refusals::AmountNotRead(written);
    return false;
  }
  amount = negative ? -*value : *value;
  return true;
}

// The Unicode space separators other than the space (U+00A0, U+1680,
// U+2000 to U+200A, U+202F, U+205F, U+3000), which hledger takes as spaces
// and ledger as part of a name: the offset of the first in UTF-8 `text` and
// its code point, or npos.
std::size_t FindUnicodeSpace(std::string_view text, unsigned& code) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0xc2) continue;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
    code = 0;
    if (byte == 0xc2 && next == 0xa0) code = 0xa0;
    if (byte == 0xe1 && next == 0x9a && third == 0x80) code = 0x1680;
    if (byte == 0xe2 && next == 0x80 && ((third >= 0x80 && third <= 0x8a) || third == 0xaf)) {
      code = 0x2000 + (third - 0x80u);
    }
    if (byte == 0xe2 && next == 0x81 && third == 0x9f) code = 0x205f;
    if (byte == 0xe3 && next == 0x80 && third == 0x80) code = 0x3000;
    if (code != 0) return i;
  }
  return std::string_view::npos;
}

// `text` with each Unicode space made a plain space, as hledger sees words.
std::string PlainSpaces(std::string_view text) {
  std::string plain;
  unsigned code = 0;
  for (std::size_t at; (at = FindUnicodeSpace(text, code)) != std::string_view::npos;) {
    plain.append(text.substr(0, at));
    plain += ' ';
    text.remove_prefix(at + (code == 0xa0 ? 2 : 3));
  }
  plain.append(text);
  return plain;
}

// Whether a posting's comment gives it a date of its own (a date: or date2:
// tag, or a date in brackets), which moves it in hledger's order. A Unicode
// space parts words as a space does.
bool DatesThePosting(std::string_view written) {
  const std::string plain = PlainSpaces(written);
  const std::string_view comment = plain;
  for (std::size_t at = 0; (at = comment.find("date", at)) != std::string_view::npos; ++at) {
    const bool starts = at == 0 || IsBlank(comment[at - 1]) || comment[at - 1] == ',';
    std::string_view rest = comment.substr(at + 4);
    if (rest.starts_with('2')) rest.remove_prefix(1);
    if (starts && rest.starts_with(':')) return true;
  }
  for (std::size_t at = 0; (at = comment.find('[', at)) != std::string_view::npos; ++at) {
    if (at + 1 < comment.size() && (IsDigit(comment[at + 1]) || comment[at + 1] == '=')) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string WhereInJournal(std::string_view path, const JournalError& error) {
  std::string where(path);
  where += ", line ";
  where += std::to_string(error.line);
  where += ": ";
  where += error.message;
  return where;
}

bool JournalParser::Fail(std::string_view message) {
  error_ = {line_, std::string(message)};
  return false;
}

bool JournalParser::Line(std::string_view line, bool line_feed, bool printable) {
  ++line_;
  // Nearly every line of a season, of printable ASCII (no tab), in a
  // transaction: an indented posting of the plain form, or the comment line
  // of a card's tags. Read at once, each is read as AnyLine reads it.
  if (printable && block_ == Block::kTransaction && !line.empty() && line.front() == ' ') {
    // Without its spaces at either end: printable, it holds no tab.
    const char* const begin = SkipSpaces(line.data(), line.data() + line.size());
    const char* end = line.data() + line.size();
    while (end != begin && end[-1] == ' ') --end;
    const std::string_view rest(begin, static_cast<std::size_t>(end - begin));
    if (!rest.empty() && rest.front() != ';' && rest.front() != '#' && PlainPostingLine(rest)) {
      return true;
    }
    if (!rest.empty() && rest.front() == ';') return Comment(rest.substr(1));
  }
  // The blank line that ends a transaction, and the next one's header as
  // the program writes it.
  if (line.empty() && line_feed && block_ == Block::kTransaction) {
    if (!Close()) return false;
    block_ = Block::kNone;
    return true;
  }
  if (printable && block_ == Block::kNone && PlainHeader(line)) return true;
  return AnyLine(line, line_feed, printable);
}

bool JournalParser::PlainHeader(std::string_view line) {
  // "YYYY-MM-DD description": a date of the calendar, one space, and a
  // description and nothing else (HeaderPartsOf). Read as Header reads it.
  if (line.size() < 12 || line[10] != ' ' || !IsCalendarDate(line.substr(0, 10))) return false;
  const std::optional<HeaderParts> parts = HeaderPartsOf(line.substr(11));
  if (!parts || parts->status || parts->code || parts->commented || parts->description.empty()) {
    return false;
  }
  yearless_ = false;
  Open(line.substr(0, 10), {}, parts->description, {});
  return true;
}

bool JournalParser::PlainPostingLine(std::string_view rest) {
  // Into the place of a posting of the last transaction, or a new place at
  // the end, as PostingLine makes one; a place made and not taken is made
  // again there.
  std::vector<Posting>& postings = open_->postings;
  if (read_postings_ == postings.size()) postings.emplace_back();
  Posting& posting = postings[read_postings_];
  std::string_view account;
  if (!ReadPlainPosting(rest, account, posting.amount, posting.assertion)) return false;
  MadeReal(posting);
  posting.line = line_;
  Assign(posting.account, account);
  ++read_postings_;
  return true;
}

bool JournalParser::AnyLine(std::string_view line, bool line_feed, bool printable) {
  if (!line_feed && line == "\r") {
    return Fail(refusals::kCarriageReturnAtEnd);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  bool ascii = printable;
  if (!printable && !ReadsAsJournalText(line, ascii)) {
    return Fail(refusals::kNotText);
  }
  unsigned code = 0;
  if (block_ == Block::kComment) {
    // hledger ends the block only at "end comment" at the start of a line
    // with nothing but spaces after it, and refuses a line that goes on
    // after those words; every line of the block needs its line feed.
    if (!line_feed) {
      return Fail(refusals::kCommentBlockLineUnfed);
    }
    if (!line.starts_with("end comment")) return true;
    const std::string_view after = line.substr(11);
    if (Trim(after).empty()) {
      block_ = Block::kNone;
      return true;
    }
    if (FindUnicodeSpace(after, code) != std::string_view::npos) {
      return Fail(refusals::UnicodeSpace(code));
    }
    return Fail(refusals::kEndCommentGoesOn);
  }
  // Outside the comments a Unicode space is refused: hledger and ledger
  // read it otherwise.
  const bool comment_line = !line.empty() && (line[0] == ';' || line[0] == '#' || line[0] == '*');
  if (!comment_line && !ascii &&
      FindUnicodeSpace(line.substr(0, line.find(';')), code) != std::string_view::npos) {
    return Fail(refusals::UnicodeSpace(code));
  }
  const std::string_view rest = Trim(line);
  if (rest.empty()) {
    if (!line_feed && !line.empty()) {
      return Fail(refusals::kBlankLastLineUnfed);
    }
    if (block_ == Block::kCommodity && !line.empty()) {
      return Fail(refusals::kBlankAfterCommodity);
    }
    if (block_ == Block::kTransaction && !Close()) return false;
    block_ = Block::kNone;
    return true;
  }
  if (!IsBlank(line.front())) return TopLevel(line);

  switch (block_) {
    case Block::kTransaction:
      if (rest.front() == ';') return Comment(rest.substr(1));
      if (rest.front() == '#') {
        return Fail(refusals::kIndentedHash);
      }
      return PostingLine(rest);
    case Block::kCommodity:
      if (rest.front() == ';') return true;
      if (rest.starts_with("format") && rest.size() > 6 && IsBlank(rest[6])) {
        return Format(Trim(rest.substr(6)));
      }
      return Fail(refusals::NotOfCommodity(rest.substr(0, rest.find_first_of(" \t"))));
    case Block::kDirective:
    case Block::kNone:
      if (rest.front() == ';') {  // a comment line between entries
        if (block_ == Block::kNone) LedgerApart("an indented comment between entries");
        return true;
      }
      if (block_ == Block::kDirective) {
        return Fail(refusals::kDirectiveIndented);
      }
      return Fail(refusals::kIndentedOutside);
    case Block::kComment:
      break;
  }
  return true;
}

bool JournalParser::TopLevel(std::string_view line) {
  if (block_ == Block::kTransaction && !Close()) return false;
  block_ = Block::kNone;
  const char first = line.front();
  if (first == ';' || first == '#' || first == '*') return true;  // a comment
  if (IsDigit(first)) return Header(line);
  if (first == 'Y' && (line.size() == 1 || IsBlank(line[1]) || IsDigit(line[1]))) {
    return Year(
        Trim(line.substr(1, line.find(';') == std::string_view::npos ? std::string_view::npos
                                                                     : line.find(';') - 1)));
  }
  if (first == '~') {
    return Fail(refusals::kPeriodic);
  }
  if (first == '=') {
    return Fail(refusals::kAutomated);
  }
  const std::size_t end = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, end);
  const std::string_view argument =
      end == std::string_view::npos ? std::string_view() : Trim(line.substr(end));
  return Directive(word, argument);
}

bool JournalParser::Directive(std::string_view word, std::string_view argument) {
  if (word == "comment" && argument.empty()) {
    block_ = Block::kComment;
    return true;
  }
  if ((word == "account" || word == "payee" || word == "tag") && !argument.empty()) {
    if (word == "account") {
      // The name ends at two blanks, a tab or a comment, as hledger reads it.
      std::size_t end = 0;
      while (end < argument.size() && argument[end] != '\t' && argument[end] != ';' &&
             !(argument[end] == ' ' && end + 1 < argument.size() &&
               (IsBlank(argument[end + 1]) || argument[end + 1] == ';'))) {
        ++end;
      }
      declared_.emplace(argument.substr(0, end));
    }
    block_ = Block::kDirective;
    return true;
  }
  if (word == "decimal-mark") {
    if (argument == ".") {
      point_declared_ = true;
      return true;
    }
    return Fail(refusals::kDecimalMarkNotPoint);
  }
  if (word == "commodity" && !argument.empty()) {
    const std::string_view format = Trim(argument.substr(0, argument.find(';')));
    if (format.find_first_of("0123456789") != std::string_view::npos) {
      block_ = Block::kDirective;
      return Format(format);
    }
    // "commodity $" declares its format on an indented line; another
    // commodity's format changes nothing of $. hledger reads only comments
    // and a format there, and no line of blanks.
    if (format == "$") dollar_declared_ = true;
    block_ = Block::kCommodity;
    return true;
  }
  if (word == "include") {
    return Fail(refusals::kInclude);
  }
  return Fail(refusals::DirectiveNotRead(word));
}

bool JournalParser::Format(std::string_view format) {
  const std::size_t digit = format.find_first_of("0123456789");
  if (digit == std::string_view::npos) {
    return Fail(refusals::kFormatWithoutNumber);
  }
  std::string_view symbol = Trim(format.substr(0, digit));
  if (!symbol.empty() && (symbol.front() == '-' || symbol.front() == '+')) {
    symbol = Trim(symbol.substr(1));
  }
  const std::size_t number_end = NumberEnd(format, digit);
  const std::string_view number = format.substr(digit, number_end - digit);
  if (std::count(number.begin(), number.end(), '.') > 1) {
    return Fail(refusals::kFormatTwoPoints);
  }
  const std::string_view after =
      Trim(format.substr(number_end == std::string_view::npos ? format.size() : number_end));
  if (!symbol.empty() && !after.empty()) {
    return Fail(refusals::AfterFormatNumber(after));
  }
  if (symbol.empty()) symbol = after;
  const std::size_t mark = number.find_last_of(".,");
  if (symbol != "$") {
    // Another commodity's format: where its decimal mark is a comma, an
    // amount of it with a point is refused.
    if (mark != std::string_view::npos && number[mark] == ',') comma_marks_.emplace_back(symbol);
    return true;
  }
  if (mark == std::string_view::npos || number[mark] != '.') {
    return Fail(refusals::kDollarFormatNotPoint);
  }
  point_declared_ = true;
  dollar_declared_ = true;
  return true;
}

bool JournalParser::Year(std::string_view year) {
  if (year.size() != 4 || !IsDigit(year[0]) || !IsDigit(year[1]) || !IsDigit(year[2]) ||
      !IsDigit(year[3])) {
    return Fail(refusals::NoYear(year));
  }
  year_ = year;
  return true;
}

std::optional<std::string> JournalParser::DateOf(std::string_view text) {
  if (text.size() >= 8) return ReadDate(text);
  // A month and a day (1/5, 01-05, 1.5), in the year of the Y above.
  const std::size_t separator = text.find_first_of("-/.");
  if (separator == 0 || separator > 2 || separator == std::string_view::npos) return std::nullopt;
  const std::string_view day = text.substr(separator + 1);
  if (day.empty() || day.size() > 2 || day.find(text[separator]) != std::string_view::npos) {
    return std::nullopt;
  }
  if (year_.empty()) {
    yearless_ = true;
    return std::nullopt;
  }
  std::string full = year_;
  full += text[separator];
  full += text;
  return ReadDate(full);
}

bool JournalParser::Header(std::string_view line) {
  std::size_t end = 0;  // the date's end: a blank, a ';' or the line's end
  while (end < line.size() && !IsBlank(line[end]) && line[end] != ';') ++end;
  if (end == line.size()) end = std::string_view::npos;
  std::string_view date_text = line.substr(0, end);
  // A secondary date (DATE=DATE2) changes nothing hledger's balance reads.
  const std::size_t equals = date_text.find('=');
  yearless_ = false;
  const std::optional<std::string> date = DateOf(date_text.substr(0, equals));
  const std::string_view second =
      equals == std::string_view::npos ? std::string_view() : date_text.substr(equals + 1);
  // A secondary date without its year: hledger gives it the primary date's
  // year, ledger the Y directive's or one of its own (2027-01-02=12-31
  // under Y 2026 is 2027-12-31 to hledger, 2026-12-31 to ledger). Read only
  // where the two are the same year.
  if (!yearless_ && date && equals != std::string_view::npos && second.size() < 8 &&
      second.find_first_of("-/.") != std::string_view::npos &&
      (year_.empty() || std::string_view(*date).substr(0, 4) != year_)) {
    return Fail(refusals::SecondaryDateYearless(second));
  }
  const std::optional<std::string> date2 =
      equals == std::string_view::npos ? std::optional<std::string>("") : DateOf(second);
  if (yearless_) {
    return Fail(refusals::DateYearless(date_text));
  }
  if (!date || !date2) {
    return Fail(refusals::NoDate(date_text));
  }
  std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
  if (rest.starts_with(';')) {
    return Fail(refusals::kCommentAgainstDate);
  }
  const std::optional<HeaderParts> parts = HeaderPartsOf(rest);
  if (!parts) return Fail(refusals::kCodeUnclosed);
  Open(*date, *date2, parts->description, parts->comment);
  return true;
}

std::optional<HeaderParts> HeaderPartsOf(std::string_view rest) {
  HeaderParts parts;
  const std::size_t semicolon = rest.find(';');
  if (semicolon != std::string_view::npos) {
    parts.commented = true;
    parts.comment = Trim(rest.substr(semicolon + 1));
  }
  rest = Trim(rest.substr(0, semicolon));
  if (rest.starts_with('*') || rest.starts_with('!')) {
    parts.status = true;
    rest = Trim(rest.substr(1));
  }
  if (rest.starts_with('(')) {
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    parts.code = true;
    rest = Trim(rest.substr(close + 1));
  }
  parts.description = rest;
  return parts;
}

void JournalParser::Open(std::string_view date, std::string_view date2,
                         std::string_view description, std::string_view comment) {
  // An entry out of date order is checked by the book, in both orders.
  if (last_date_ < date) Assign(last_date_, date);
  // In the storage of a transaction done with (Recycle): its strings
  // and postings keep their room, so a long season allocates nothing per
  // entry.
  if (spares_.empty()) {
    open_ = std::make_unique<Transaction>();
  } else {
    open_ = std::move(spares_.back());
    spares_.pop_back();
  }
  Transaction& open = *open_;
  open.line = line_;
  opened_line_ = line_;
  Assign(open.date, date);
  Assign(open.date2, date2);
  Assign(open.description, description);
  Assign(open.comment, comment);
  open.tag_line = comment.size();
  open.posting_comments.clear();
  open.assigns = false;
  // Its postings are read into those of the last one, in place (Close
  // drops any left over).
  read_postings_ = 0;
  block_ = Block::kTransaction;
}

bool JournalParser::Comment(std::string_view text) {
  text = Trim(text);
  // A comment line after a posting belongs to that posting.
  if (read_postings_ > 0 && DatesThePosting(text)) {
    return Fail(refusals::kPostingDated);
  }
  std::string& comments = read_postings_ == 0 ? open_->comment : open_->posting_comments;
  if (!comments.empty()) comments += '\n';
  comments += text;
  if (read_postings_ == 0 && comments.size() == text.size()) open_->tag_line = text.size();
  return true;
}

bool JournalParser::PostingLine(std::string_view rest) {
  // Read into the place of a posting of the last transaction, made as a new
  // one's but keeping the room of its strings, or into a new place at the
  // end; a place is taken only by a posting that can be read.
  std::vector<Posting>& postings = open_->postings;
  if (read_postings_ == postings.size()) {
    postings.emplace_back();
  } else {
    Posting& posting = postings[read_postings_];
    posting.amount.reset();
    posting.assertion.reset();
    MadeReal(posting);
  }
  if (!ReadPosting(rest, postings[read_postings_])) return false;
  ++read_postings_;
  return true;
}

bool JournalParser::ReadPosting(std::string_view rest, Posting& posting) {
  posting.line = line_;
  std::string_view plain_account;
  if (ReadPlainPosting(rest, plain_account, posting.amount, posting.assertion)) {
    Assign(posting.account, plain_account);
    return true;
  }
  if (rest.front() == '*' || rest.front() == '!') rest = Trim(rest.substr(1));
  std::string_view account;
  if (!rest.empty() && (rest.front() == '(' || rest.front() == '[')) {
    const char close = rest.front() == '(' ? ')' : ']';
    posting.kind = close == ')' ? Posting::Kind::kUnbalanced : Posting::Kind::kBalanced;
    const std::size_t end = rest.find(close);
    if (end == std::string_view::npos) return Fail(refusals::kVirtualUnclosed);
    account = rest.substr(1, end - 1);
    rest = rest.substr(end + 1);
    // hledger reads a virtual account only when two blanks or the line's
    // end follow its bracket, and ends its name at two blanks inside.
    if (!Trim(rest).empty() && !(rest.size() > 1 && IsBlank(rest[0]) && IsBlank(rest[1]))) {
      return Fail(refusals::kVirtualTwoSpaces);
    }
    for (std::size_t i = 0; i + 1 < account.size(); ++i) {
      if (IsBlank(account[i]) && IsBlank(account[i + 1])) {
        return Fail(refusals::kVirtualTwoBlanks);
      }
    }
  }
  // One pass for the account's end and what does not belong in it: a tab,
  // " $" or " -$" (an amount after a single blank) and a ';'.
  bool amount_in_name = false, comment_in_name = false;
  const bool real = posting.kind == Posting::Kind::kReal;
  const std::string_view name = real ? rest : account;
  std::size_t end = 0;
  for (; end < name.size(); ++end) {
    const char c = name[end];
    if (c != ' ' && c != '\t' && c != ';') continue;  // most of a name
    // The account ends at two blanks in a row (a space or a tab each), as
    // in hledger; a single tab belongs to hledger's account name.
    if (real && IsBlank(c) && end + 1 < name.size() && IsBlank(name[end + 1])) break;
    if (c == '\t') {
      amount_in_name = true;
    } else if (c == ';') {
      comment_in_name = true;
    } else {
      const std::string_view next = name.substr(end + 1);
      if (next.starts_with('$') || next.starts_with("-$")) amount_in_name = true;
    }
  }
  if (real) {
    account = rest.substr(0, end);
    rest = rest.substr(end);
  }
  if (amount_in_name) {
    return Fail(refusals::kAmountInName);
  }
  if (comment_in_name) {
    return Fail(refusals::kCommentInName);
  }
  account = Trim(account);
  if (account.empty()) return Fail(refusals::kNoAccount);
  posting.account = account;
  if (posting.kind != Posting::Kind::kReal && posting.account == kCash) {
    return Fail(refusals::kVirtualCash);
  }

  const std::size_t semicolon = rest.find(';');
  if (semicolon != std::string_view::npos) {
    const std::string_view comment = Trim(rest.substr(semicolon + 1));
    if (DatesThePosting(comment)) {
      return Fail(refusals::kPostingDated);
    }
    if (!open_->posting_comments.empty()) open_->posting_comments += '\n';
    open_->posting_comments += comment;
  }
  const std::string_view after = Trim(rest.substr(0, semicolon));
  const std::size_t equals = after.find('=');
  const std::string_view amount_text = Trim(after.substr(0, equals));
  std::string problem;
  if (!amount_text.empty()) {
    posting.amount = ParseAmount(amount_text, point_declared_, problem);
    if (!posting.amount && amount_text.find('$') == std::string_view::npos) {
      // Another commodity, or a number alone: read on other accounts,
      // where it does not touch the promotion's money.
      std::string other_problem;
      Decimal other;
      if (ParseOther(amount_text, comma_marks_, other, posting.commodity, other_problem)) {
        if (posting.account == kCash) {
          return Fail(refusals::CashOtherCommodity(amount_text));
        }
        posting.amount = other;
      } else if (!other_problem.empty()) {
        problem = other_problem;
      }
    }
    if (!posting.amount) return Fail(problem);
  }
  if (amount_text.ends_with('.') || after.ends_with('.')) {
    LedgerApart("an amount that ends in its point");
  }
  if (equals != std::string_view::npos) {
    std::string_view asserted = after.substr(equals + 1);
    if (asserted.starts_with('=') || asserted.starts_with('*')) {
      LedgerApart("the assertion =" +
                  std::string(asserted.substr(0, asserted.find_first_not_of("=*"))));
    }
    if (asserted.starts_with('=')) {
      asserted.remove_prefix(1);
      posting.total = true;
    }
    if (asserted.starts_with('*')) {
      asserted.remove_prefix(1);
      posting.inclusive = true;
    }
    if (!posting.dollars()) {
      return Fail(refusals::kAssertionOtherCommodity);
    }
    posting.assertion = ParseAmount(asserted, point_declared_, problem);
    if (!posting.assertion) return Fail(problem);
    if (!posting.amount && posting.inclusive) {
      return Fail(refusals::kAssignmentInclusive);
    }
    if (!posting.amount && posting.kind == Posting::Kind::kUnbalanced) {
      return Fail(refusals::kAssignmentVirtual);
    }
  }
  if (!posting.amount && !posting.assertion && posting.kind == Posting::Kind::kUnbalanced) {
    return Fail(refusals::kVirtualNeedsAmount);
  }
  return true;
}

bool JournalParser::Close() {
  if (!open_) return true;
  open_->postings.resize(read_postings_);
  if (open_->postings.empty()) {
    error_ = {open_->line, std::string(refusals::kNoPostings)};
    return false;
  }
  done_.push_back(std::move(open_));
  return true;
}

void JournalParser::Recycle() {
  for (std::unique_ptr<Transaction>& transaction : done_) spares_.push_back(std::move(transaction));
  done_.clear();
}

bool JournalParser::Finish() {
  if (block_ == Block::kComment) {
    // hledger reads to the end as a comment, so a card appended after it
    // would be lost there.
    return Fail(refusals::kCommentBlockUnended);
  }
  block_ = Block::kNone;
  return Close();
}

std::optional<std::string_view> TagValue(std::string_view comment, std::string_view name) {
  // Each place the name's first letter starts a word, then the rest of the
  // name: most of those letters stand inside other tags' words.
  const char first = name.empty() ? ':' : name.front();
  for (std::size_t at = 0; (at = comment.find(first, at)) != std::string_view::npos; ++at) {
    const bool starts =
        at == 0 || IsBlank(comment[at - 1]) || comment[at - 1] == ',' || comment[at - 1] == '\n';
    if (!starts || comment.substr(at, name.size()) != name) continue;
    const std::size_t colon = at + name.size();
    if (colon >= comment.size() || comment[colon] != ':') continue;
    // The value runs to the next comma or line end (a loop: find_first_of
    // searches its set once per character).
    std::size_t end = colon + 1;
    while (end < comment.size() && comment[end] != ',' && comment[end] != '\n') ++end;
    return Trim(comment.substr(colon + 1, end - colon - 1));
  }
  return std::nullopt;
}

}  // namespace zr::season
