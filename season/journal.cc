#include "season/journal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "season/money.h"

namespace zr::season {
namespace {

// Longer amounts than this are no money a card or a person writes.
constexpr std::size_t kLongestNumber = 400;
// hledger keeps at most 255 decimal places; more would be rounded there.
constexpr std::size_t kMostDecimals = 255;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Without spaces and tabs at either end (a plain loop: this runs for every
// line of a long season).
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// `text` in double quotes. Built by appending: g++ 12 warns falsely
// (-Wrestrict) on a literal + a temporary string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace

// hledger refuses bytes that are not UTF-8.
bool IsJournalText(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      if (byte < 0x20 && byte != '\t') return false;
      if (byte == 0x7f) return false;
      ++i;
      continue;
    }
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

std::optional<std::string> ReadDate(std::string_view text) {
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
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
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
    problem = Quoted(std::string("$").append(text)) +
              " is no amount that can be read (write the number with at most one point, "
              "like $1200.50)";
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
        problem = Quoted(std::string("$").append(text)) +
                  " has its thousands separators out of place (write it like $1,200.00 or "
                  "$1200)";
        return std::nullopt;
      }
      plain += part;
      start = comma + 1;
    }
    if (commas == 1 && point == std::string_view::npos && !point_declared) {
      problem = Quoted(std::string("$").append(text)) +
                " is read as a decimal comma by hledger and as thousands by ledger; write "
                "$" +
                plain + ".00 or $" + plain;
      return std::nullopt;
    }
  }
  if (fraction.size() > kMostDecimals) {
    problem = "an amount has more than 255 decimal places";
    return std::nullopt;
  }
  if (plain.empty()) plain = "0";
  if (!fraction.empty()) {
    plain += '.';
    plain += fraction;
  }
  return Decimal::Parse(plain);
}

// A $ amount: "$5", "$-5", "-$5", "$ 5", "- $5", "$1,200.00". The message
// says what is wrong otherwise.
std::optional<Decimal> ParseAmount(std::string_view text, bool point_declared,
                                   std::string& problem) {
  text = Trim(text);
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
    const std::size_t after_number = text.find_first_not_of("0123456789.,");
    if (!text.empty() && (IsDigit(text.front()) || text.front() == '.') &&
        after_number != std::string_view::npos &&
        Trim(text.substr(after_number)).starts_with('$')) {
      problem = "write the $ before the amount, like $5";
    } else {
      problem = "only $ amounts are read, and " + Quoted(text) + " is none";
    }
    return std::nullopt;
  }
  text = Trim(text.substr(1));
  sign();
  if (signs > 1 || (!text.empty() && (text.front() == '-' || text.front() == '+'))) {
    problem = "an amount has two signs";
    return std::nullopt;
  }
  const std::size_t end = text.find_first_not_of("0123456789.,");
  const std::string_view number = text.substr(0, end);
  const std::string_view after = end == std::string_view::npos ? "" : Trim(text.substr(end));
  if (!after.empty()) {
    if (after.front() == '@' || after.front() == '{') {
      problem = "prices and lots are not read here; the season journal keeps $ alone";
    } else if ((after.front() == 'e' || after.front() == 'E') && !number.empty()) {
      problem = "write the amount without an exponent";
    } else {
      problem = Quoted(written) + " is no amount that can be read (another commodity?)";
    }
    return std::nullopt;
  }
  if (number.empty() || number.size() > kLongestNumber) {
    problem = Quoted(written) + " is no amount that can be read";
    return std::nullopt;
  }
  std::optional<Decimal> amount = ParseNumber(number, point_declared, problem);
  if (!amount) {
    if (problem.empty()) problem = Quoted(written) + " is no amount";
    return std::nullopt;
  }
  return negative ? -*amount : *amount;
}

// Whether a posting's comment gives it a date of its own (a date: or date2:
// tag, or a date in brackets), which moves it in hledger's order.
bool DatesThePosting(std::string_view comment) {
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

// An amount rounded to the cent, with its two decimals: "$-1432.70".
std::string Dollars(const Decimal& amount) {
  std::string text = "$";
  text += PlainCents(amount);
  return text;
}

// An amount as it is, every decimal shown: for messages.
std::string ExactDollars(const Decimal& amount) {
  std::string text = "$";
  text += amount.ToString();
  return text;
}

// An amount with two decimals when it is whole cents, else every decimal.
std::string CentsOrExact(const Decimal& amount) {
  return RoundToCents(amount) == amount ? Dollars(amount) : ExactDollars(amount);
}

// A float as a tag value: the shortest plain decimal that reads back as it
// (the fewest significant digits, correctly rounded, then written without
// an exponent).
//   0.478f -> "0.478"; 1183 -> "1183"; 1e30f -> "1000000000000000000000000000000"
std::string TagNumber(float value) {
  if (!std::isfinite(value)) return "?";
  char scientific[32];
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
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  std::string plain = negative ? "-" : "";
  const int point = exponent + 1;  // digits before the point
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

// One posting line, with the amounts in a column; `rest` (an assertion, a
// comment) follows the amount.
std::string PostingText(std::string_view account, std::string_view amount,
                        std::string_view rest = {}) {
  constexpr std::size_t kColumn = 28;
  std::string line = "    ";
  line += account;
  line.append(account.size() < kColumn ? kColumn - account.size() : 0, ' ');
  line += "  ";
  line += amount;
  line += rest;
  return line + "\n";
}

}  // namespace

bool JournalParser::Fail(std::string message) {
  error_ = {line_, std::move(message)};
  return false;
}

bool JournalParser::Line(std::string_view line) {
  ++line_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!IsJournalText(line)) {
    return Fail("the line is not UTF-8 text (or holds a control character)");
  }
  if (block_ == Block::kComment) {
    if (Trim(line) == "end comment") block_ = Block::kNone;
    return true;
  }
  if (Trim(line).empty()) {
    if (block_ == Block::kTransaction && !Close()) return false;
    block_ = Block::kNone;
    return true;
  }
  if (!IsBlank(line.front())) return TopLevel(line);

  const std::string_view rest = Trim(line);
  switch (block_) {
    case Block::kTransaction:
      if (rest.front() == ';') return Comment(rest.substr(1));
      if (rest.front() == '#') {
        return Fail(
            "hledger reads an indented # line as a posting; begin a comment in a "
            "transaction with ;");
      }
      return PostingLine(rest);
    case Block::kCommodity:
      if (rest.front() == ';') return true;
      if (rest.starts_with("format") && rest.size() > 6 && IsBlank(rest[6])) {
        return Format(Trim(rest.substr(6)));
      }
      return Fail(Quoted(rest.substr(0, rest.find_first_of(" \t"))) +
                  " is not read here: a commodity directive takes only its format");
    case Block::kDirective:
    case Block::kNone:
      if (rest.front() == ';') return true;  // a comment line between entries
      if (block_ == Block::kDirective) {
        return Fail("only comments are read in the indented lines of a directive");
      }
      return Fail("an indented line outside a transaction");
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
  if (first == '~') {
    return Fail("periodic transactions (~) are not read here; keep budgets in another file");
  }
  if (first == '=') {
    return Fail("automated transactions (=) are not read here: they would post to the cards");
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
    block_ = Block::kDirective;
    return true;
  }
  if (word == "decimal-mark") {
    if (argument == ".") {
      point_declared_ = true;
      return true;
    }
    return Fail("only a point is read as the decimal mark here, as the program writes it");
  }
  if (word == "commodity" && !argument.empty()) {
    const std::string_view format = Trim(argument.substr(0, argument.find(';')));
    if (format.find_first_of("0123456789") != std::string_view::npos) {
      block_ = Block::kDirective;
      return Format(format);
    }
    // "commodity $" declares its format on an indented line; another
    // commodity's directive changes nothing of $.
    block_ = format == "$" ? Block::kCommodity : Block::kDirective;
    return true;
  }
  if (word == "include") {
    return Fail(
        "\"include\" is not read here: keep the season in one file, and include it from "
        "your main journal instead");
  }
  return Fail(Quoted(word) +
              " is not read here: the season journal holds transactions of $ amounts, "
              "comments and the account, payee, tag, commodity and decimal-mark directives");
}

bool JournalParser::Format(std::string_view format) {
  const std::size_t digit = format.find_first_of("0123456789");
  if (digit == std::string_view::npos) {
    return Fail("a commodity's format needs a number, like $1,000.00");
  }
  std::string_view symbol = Trim(format.substr(0, digit));
  if (!symbol.empty() && (symbol.front() == '-' || symbol.front() == '+')) {
    symbol = Trim(symbol.substr(1));
  }
  const std::size_t number_end = format.find_first_not_of("0123456789.,", digit);
  const std::string_view number = format.substr(digit, number_end - digit);
  if (symbol.empty())
    symbol = Trim(format.substr(number_end == std::string_view::npos ? format.size() : number_end));
  if (symbol != "$") return true;  // another commodity's format
  const std::size_t mark = number.find_last_of(".,");
  if (mark == std::string_view::npos || number[mark] != '.') {
    return Fail("the format of $ must have a point as its decimal mark, like $1,000.00");
  }
  point_declared_ = true;
  return true;
}

bool JournalParser::Header(std::string_view line) {
  const std::size_t end = line.find_first_of(" \t;");
  std::string_view date_text = line.substr(0, end);
  // A secondary date (DATE=DATE2) changes nothing hledger's balance reads.
  const std::size_t equals = date_text.find('=');
  const std::optional<std::string> date = ReadDate(date_text.substr(0, equals));
  if (!date || (equals != std::string_view::npos && !ReadDate(date_text.substr(equals + 1)))) {
    return Fail(Quoted(date_text) + " is no date that can be read (write YYYY-MM-DD)");
  }
  std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
  const std::size_t semicolon = rest.find(';');
  std::string comment;
  if (semicolon != std::string_view::npos) comment = Trim(rest.substr(semicolon + 1));
  rest = Trim(rest.substr(0, semicolon));
  if (rest.starts_with('*') || rest.starts_with('!')) rest = Trim(rest.substr(1));
  if (rest.starts_with('(')) {
    const std::size_t close = rest.find(')');
    rest = close == std::string_view::npos ? std::string_view() : Trim(rest.substr(close + 1));
  }
  if (!last_date_.empty() && *date < last_date_) {
    return Fail("dated " + *date + ", before the transaction above it (" + last_date_ +
                "); the accounting tools check balance assertions in date order, so keep the "
                "journal in it");
  }
  last_date_ = *date;
  open_ = Transaction{.line = line_,
                      .date = *date,
                      .description = std::string(rest),
                      .comment = std::move(comment)};
  open_->postings.reserve(8);  // a card has seven or eight
  block_ = Block::kTransaction;
  return true;
}

bool JournalParser::Comment(std::string_view text) {
  text = Trim(text);
  // A comment line after a posting belongs to that posting.
  if (!open_->postings.empty() && DatesThePosting(text)) {
    return Fail("a posting with a date of its own (a date: tag or a [date]) is not read here");
  }
  if (!open_->comment.empty()) open_->comment += '\n';
  open_->comment += text;
  return true;
}

bool JournalParser::PostingLine(std::string_view rest) {
  Posting posting;
  if (rest.front() == '*' || rest.front() == '!') rest = Trim(rest.substr(1));
  std::string_view account;
  if (!rest.empty() && (rest.front() == '(' || rest.front() == '[')) {
    const char close = rest.front() == '(' ? ')' : ']';
    posting.kind = close == ')' ? Posting::Kind::kUnbalanced : Posting::Kind::kBalanced;
    const std::size_t end = rest.find(close);
    if (end == std::string_view::npos) return Fail("a virtual posting's account is not closed");
    account = rest.substr(1, end - 1);
    rest = rest.substr(end + 1);
    if (!rest.empty() && !IsBlank(rest.front()) && rest.front() != ';') {
      return Fail("put two spaces between an account and its amount");
    }
  } else {
    // The account ends at two blanks in a row (a space or a tab each), as in
    // hledger; a single tab belongs to hledger's account name.
    std::size_t end = 0;
    while (end < rest.size() &&
           !(IsBlank(rest[end]) && end + 1 < rest.size() && IsBlank(rest[end + 1]))) {
      ++end;
    }
    account = rest.substr(0, end);
    rest = rest.substr(end);
  }
  if (account.find('\t') != std::string_view::npos ||
      account.find(" $") != std::string_view::npos ||
      account.find(" -$") != std::string_view::npos) {
    return Fail(
        "put two spaces between an account and its amount (hledger reads a single tab or "
        "space as part of the account's name)");
  }
  if (account.find(';') != std::string_view::npos) {
    return Fail("put two spaces between an account and its comment");
  }
  account = Trim(account);
  if (account.empty()) return Fail("a posting without an account");
  posting.account = account;
  if (posting.kind != Posting::Kind::kReal && posting.account == kCash) {
    return Fail(
        "a virtual posting on assets:cash is not read here (hledger's assertions count "
        "it and ledger's do not)");
  }

  const std::size_t semicolon = rest.find(';');
  if (semicolon != std::string_view::npos) {
    const std::string_view comment = Trim(rest.substr(semicolon + 1));
    if (DatesThePosting(comment)) {
      return Fail("a posting with a date of its own (a date: tag or a [date]) is not read here");
    }
    if (!open_->comment.empty()) open_->comment += '\n';
    open_->comment += comment;
  }
  const std::string_view after = Trim(rest.substr(0, semicolon));
  const std::size_t equals = after.find('=');
  const std::string_view amount_text = Trim(after.substr(0, equals));
  std::string problem;
  if (!amount_text.empty()) {
    posting.amount = ParseAmount(amount_text, point_declared_, problem);
    if (!posting.amount) return Fail(problem);
  }
  if (equals != std::string_view::npos) {
    std::string_view asserted = after.substr(equals + 1);
    if (asserted.starts_with('=')) asserted.remove_prefix(1);
    if (asserted.starts_with('*')) {
      asserted.remove_prefix(1);
      posting.inclusive = true;
    }
    posting.assertion = ParseAmount(asserted, point_declared_, problem);
    if (!posting.assertion) return Fail(problem);
    if (!posting.amount && posting.inclusive) {
      return Fail("a balance assignment that counts sub-accounts (=*) is not read here");
    }
    if (!posting.amount && posting.kind == Posting::Kind::kUnbalanced) {
      return Fail("a balance assignment to a virtual posting is not read here");
    }
  }
  if (!posting.amount && !posting.assertion && posting.kind == Posting::Kind::kUnbalanced) {
    return Fail("a virtual posting in parentheses needs its amount");
  }
  open_->postings.push_back(std::move(posting));
  return true;
}

bool JournalParser::Close() {
  if (!open_) return true;
  if (open_->postings.empty()) {
    error_ = {open_->line,
              "a transaction without postings (a card cut short?); finish or remove it"};
    return false;
  }
  done_.push_back(std::move(*open_));
  open_.reset();
  return true;
}

bool JournalParser::Finish() {
  if (block_ == Block::kComment) {
    // hledger reads to the end as a comment, so a card appended after it
    // would be lost there.
    return Fail("the comment block is not ended: end it with a line \"end comment\"");
  }
  block_ = Block::kNone;
  return Close();
}

Decimal Book::Balance(const std::string& account, bool inclusive) const {
  if (!inclusive) {
    const auto found = balances_.find(account);
    return found == balances_.end() ? Decimal() : found->second;
  }
  Decimal sum;
  for (const auto& [name, balance] : balances_) {
    if (name == account || (name.starts_with(account) && name[account.size()] == ':')) {
      sum = sum + balance;
    }
  }
  return sum;
}

bool Book::Apply(const Transaction& transaction, const Posting& posting, JournalError& error) {
  Decimal& balance = balances_[posting.account];
  balance = balance + *posting.amount;
  if (posting.account == kCash) {
    cash_ = balance;
    seen_ = true;
  }
  if (!posting.assertion) return true;
  const Decimal actual = Balance(posting.account, posting.inclusive);
  if (actual == *posting.assertion) return true;
  error = {transaction.line, "the balance assertion says " + posting.account + " is " +
                                 ExactDollars(*posting.assertion) + ", but the postings make it " +
                                 ExactDollars(actual)};
  return false;
}

bool Book::Post(Transaction& transaction, JournalError& error) {
  for (const Posting& posting : transaction.postings) {
    const std::string& account = posting.account;
    if (account.size() > kCash.size() && account.starts_with(kCash) &&
        account[kCash.size()] == ':') {
      error = {transaction.line,
               "the promotion's money is kept in assets:cash itself, not in " + account};
      return false;
    }
  }
  // As hledger: in a transaction without balance assignments the blank
  // amounts are worked out first and every posting then counts in order; in
  // one with assignments each assignment takes the balance it meets, and the
  // blank amounts count last.
  bool assigns = false;
  for (const Posting& posting : transaction.postings) {
    if (!posting.amount && posting.assertion) assigns = true;
  }
  const auto infer = [&] {
    for (const Posting::Kind kind : {Posting::Kind::kReal, Posting::Kind::kBalanced}) {
      Decimal sum;
      Posting* blank = nullptr;
      for (Posting& posting : transaction.postings) {
        if (posting.kind != kind) continue;
        if (posting.amount) {
          sum = sum + *posting.amount;
        } else if (blank != nullptr) {
          error = {transaction.line, "a transaction may leave only one amount blank"};
          return false;
        } else {
          blank = &posting;
        }
      }
      if (blank != nullptr) {
        blank->amount = -sum;
      } else if (!sum.IsZero()) {
        error = {transaction.line,
                 std::string(kind == Posting::Kind::kReal ? "the transaction"
                                                          : "its bracketed postings") +
                     " does not balance: the amounts add up to " + ExactDollars(sum) +
                     " (is it cut short?)"};
        return false;
      }
    }
    return true;
  };
  if (!assigns) {
    if (!infer()) return false;
    for (const Posting& posting : transaction.postings) {
      if (!Apply(transaction, posting, error)) return false;
    }
    return true;
  }
  std::vector<bool> blank(transaction.postings.size());
  for (std::size_t i = 0; i < transaction.postings.size(); ++i) {
    Posting& posting = transaction.postings[i];
    if (!posting.amount && !posting.assertion) {
      blank[i] = true;
      continue;
    }
    if (!posting.amount) posting.amount = *posting.assertion - Balance(posting.account, false);
    if (!Apply(transaction, posting, error)) return false;
  }
  if (!infer()) return false;
  for (std::size_t i = 0; i < transaction.postings.size(); ++i) {
    if (blank[i] && !Apply(transaction, transaction.postings[i], error)) return false;
  }
  return true;
}

bool JournalReader::Drain() {
  for (Transaction& transaction : parser_.done()) {
    if (!book_.Post(transaction, error_)) return false;
    if (each_ && !each_(transaction, book_.cash())) {
      error_ = {};
      return false;
    }
  }
  parser_.done().clear();
  return true;
}

bool JournalReader::TakeLine(std::string_view line) {
  if (!parser_.Line(line)) {
    error_ = parser_.error();
    return false;
  }
  return Drain();
}

bool JournalReader::Feed(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  // The byte-order mark may come in pieces; it is held until it is whole.
  if (seen_bytes_ < kByteOrderMark.size()) {
    partial_.append(bytes);
    seen_bytes_ += bytes.size();
    if (seen_bytes_ < kByteOrderMark.size() && kByteOrderMark.starts_with(partial_)) return true;
    std::string start = std::move(partial_);
    partial_.clear();
    if (start.starts_with(kByteOrderMark)) start.erase(0, kByteOrderMark.size());
    seen_bytes_ = kByteOrderMark.size();
    return Feed(start);
  }
  for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
    bool good;
    if (partial_.empty()) {
      good = TakeLine(bytes.substr(0, newline));
    } else {
      partial_.append(bytes.substr(0, newline));
      good = TakeLine(partial_);
      partial_.clear();
    }
    if (!good) return false;
    bytes.remove_prefix(newline + 1);
  }
  partial_.append(bytes);
  return true;
}

bool JournalReader::Finish() {
  if (seen_bytes_ < 3 && !partial_.empty()) {
    seen_bytes_ = 3;  // a text shorter than a byte-order mark
  }
  if (!partial_.empty()) {
    unended_ = true;
    const std::string last = std::move(partial_);
    partial_.clear();
    if (!TakeLine(last)) return false;
  }
  if (!parser_.Finish()) {
    error_ = parser_.error();
    return false;
  }
  return Drain();
}

JournalReading ReadJournal(std::string_view text) {
  JournalReader reader;
  JournalReading reading;
  if (!reader.Feed(text) || !reader.Finish()) {
    reading.error = reader.error();
    return reading;
  }
  reading.good = true;
  reading.seen = reader.seen();
  reading.cash = reader.cash();
  reading.last_date = reader.last_date();
  return reading;
}

std::optional<std::string_view> TagValue(std::string_view comment, std::string_view name) {
  for (std::size_t at = 0; (at = comment.find(name, at)) != std::string_view::npos; ++at) {
    const bool starts =
        at == 0 || IsBlank(comment[at - 1]) || comment[at - 1] == ',' || comment[at - 1] == '\n';
    const std::size_t colon = at + name.size();
    if (!starts || colon >= comment.size() || comment[colon] != ':') continue;
    const std::size_t end = comment.find_first_of(",\n", colon + 1);
    return Trim(comment.substr(colon + 1, end == std::string_view::npos ? end : end - colon - 1));
  }
  return std::nullopt;
}

bool IsReversal(const Transaction& transaction) {
  return TagValue(transaction.comment, "reverses").has_value();
}

bool IsCard(const Transaction& transaction) {
  if (!TagValue(transaction.comment, "type") || IsReversal(transaction)) return false;
  for (const Posting& posting : transaction.postings) {
    if (posting.account == "income:gate") return true;
  }
  return false;
}

Decimal OpeningBalance(std::string_view typed, float value) {
  // [sign] digits [. digits] [e [sign] digits], as the dialogue reads it.
  bool negative = false;
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
    negative = typed.front() == '-';
    typed.remove_prefix(1);
  }
  const std::size_t e = typed.find_first_of("eE");
  const std::string_view mantissa = typed.substr(0, e);
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) {
    return RoundToCents(Decimal::FromFloat(value));
  }
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = typed.substr(e + 1);
    const bool down = power.starts_with('-');
    if (power.starts_with('-') || power.starts_with('+')) power.remove_prefix(1);
    const auto [end, error] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    // Beyond a hundred either way the total is no money as typed (and the
    // digits would be moved that many places).
    if (error != std::errc() || end != power.data() + power.size() || exponent > 100) {
      return RoundToCents(Decimal::FromFloat(value));
    }
    if (down) exponent = -exponent;
  }
  // The digits with the point moved by the exponent.
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa.substr(0, point));
  std::string fraction(point == std::string_view::npos ? "" : mantissa.substr(point + 1));
  if (digits.size() + fraction.size() > kLongestNumber)
    return RoundToCents(Decimal::FromFloat(value));
  for (; exponent > 0; --exponent) {
    digits += fraction.empty() ? '0' : fraction.front();
    if (!fraction.empty()) fraction.erase(0, 1);
  }
  for (; exponent < 0; ++exponent) {
    fraction.insert(0, 1, digits.empty() ? '0' : digits.back());
    if (!digits.empty()) digits.pop_back();
  }
  const std::optional<Decimal> exact =
      Decimal::Parse((digits.empty() ? "0" : digits) + (fraction.empty() ? "" : "." + fraction));
  if (!exact || !std::isfinite(value)) return RoundToCents(Decimal::FromFloat(value));
  return RoundToCents(negative ? -*exact : *exact);
}

std::string OpeningTransaction(const Decimal& balance, std::string_view date) {
  return std::string(date) + " opening balance\n" +
         PostingText("equity:opening balances", Dollars(-balance)) +
         PostingText(kCash, Dollars(balance), " = " + Dollars(balance));
}

std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name) {
  for (const float figure :
       {card.gate, card.merchandise, card.capacity, card.advertisingcost, card.housegate,
        card.TVRevenue, card.PPVRevenue, card.NetRevenue, card.newtotal, card.attendance}) {
    if (!std::isfinite(figure)) return std::nullopt;
  }
  struct Kind {
    const char* description;
    const char* tag;
    const char* account;  // of the broadcast revenue, if any
    float revenue;
  };
  Kind kind{nullptr, "other", nullptr, 0};  // a type that calls no broadcast computation
  std::string description = "card of type " + TagNumber(card.type);
  if (card.type == 1) kind = {"pay-per-view", "ppv", "income:pay-per-view", card.PPVRevenue};
  if (card.type == 2) kind = {"television", "tv", "income:television", card.TVRevenue};
  if (card.type == 3) kind = {"house show", "house", nullptr, 0};
  if (card.type == 4) kind = {"internet broadcast", "internet", "income:internet", card.NetRevenue};
  if (kind.tag != std::string_view("other")) description = kind.description;
  if (!name.empty()) description = name;

  std::string tags = std::string("type:") + kind.tag;
  const auto tag = [&tags](const char* tag_name, float value) {
    tags += ", ";
    tags += tag_name;
    tags += ':';
    tags += TagNumber(value);
  };
  if (kind.tag == std::string_view("other")) tag("cardtype", card.type);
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

  // Income is posted negative and costs positive; assets:cash takes the
  // opposite of their sum, so the transaction balances exactly.
  const Decimal gate = RoundToCents(Decimal::FromFloat(card.gate));
  const Decimal merchandise = RoundToCents(Decimal::FromFloat(card.merchandise));
  const Decimal arena = RoundToCents(Decimal::FromFloat(card.capacity));
  const Decimal advertising = RoundToCents(Decimal::FromFloat(card.advertisingcost));
  const Decimal revenue = RoundToCents(Decimal::FromFloat(kind.revenue));
  const Decimal rounding = RoundToCents(before) - before;
  const Decimal change = gate + merchandise - arena - advertising + revenue + rounding;
  const Decimal after = before + change;

  std::string text = std::string(date) + " " + description + "\n    ; " + tags + "\n";
  text += PostingText("income:gate", Dollars(-gate));
  text += PostingText("income:merchandise", Dollars(-merchandise));
  text += PostingText("expenses:arena", Dollars(arena));
  text += PostingText("expenses:advertising", Dollars(advertising));
  if (kind.account != nullptr) text += PostingText(kind.account, Dollars(-revenue));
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
  return CardRecord{.text = std::move(text), .after = after};
}

CardRecord ReversalTransaction(const Transaction& card, const Decimal& before,
                               std::string_view date) {
  std::string text = std::string(date) + " reversal of " + card.description + " of " + card.date +
                     "\n    ; reverses:" + card.date + " " + card.description + "\n";
  Decimal change;
  for (const Posting& posting : card.postings) {
    if (posting.account == kCash) {
      change = change + *posting.amount;
      continue;
    }
    std::string account = posting.account;
    if (posting.kind == Posting::Kind::kBalanced) account = "[" + account + "]";
    if (posting.kind == Posting::Kind::kUnbalanced) account = "(" + account + ")";
    text += PostingText(account, CentsOrExact(-*posting.amount));
  }
  const Decimal after = before - change;
  text += PostingText(kCash, CentsOrExact(-change), " = " + CentsOrExact(after));
  return CardRecord{.text = std::move(text), .after = after};
}

}  // namespace zr::season
