#include "season/plain_journal.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "season/plain_book.h"
#include "season/refusals.h"
#include "season/seal.h"

namespace zr::season {
namespace {

// ---------------------------------------------------------------------------
// Characters and words
// ---------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// `text` without its spaces and tabs at either end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// `text` from `from` on, or nothing when `from` is past its end.
std::string_view From(std::string_view text, std::size_t from) {
  return from >= text.size() ? std::string_view() : text.substr(from);
}

// Where the digits, points and commas starting at `from` end (npos when
// they run to the end).
std::size_t NumberEnd(std::string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!IsDigit(text[i]) && text[i] != '.' && text[i] != ',') return i;
  }
  return std::string_view::npos;
}

// ---------------------------------------------------------------------------
// The pieces the reader is made of, at the end: text, dates, amounts.
// ---------------------------------------------------------------------------

// Whether `line` is UTF-8 without control characters other than the tab.
bool IsText(std::string_view line);
bool IsAscii(std::string_view text);
// The first Unicode space separator other than the space in `text`, which
// hledger reads as a space and ledger as part of a name.
std::optional<unsigned> FirstUnicodeSpace(std::string_view text);
// `text` with each Unicode space made a space.
std::string WithPlainSpaces(std::string_view text);
// A date with its year, as YYYY-MM-DD; nullopt when it is no day.
std::optional<std::string> FullDate(std::string_view text);
// A $ amount; nullopt with the problem otherwise.
std::optional<Decimal> DollarAmount(std::string_view text, bool point_declared,
                                    std::string& problem);
// An amount of another commodity than $, or of none.
struct OtherAmount {
  Decimal amount;
  std::string commodity;
};
std::optional<OtherAmount> OtherCommodityAmount(std::string_view text,
                                                const std::vector<std::string>& comma_marks,
                                                std::string& problem);

// ---------------------------------------------------------------------------
// The reader: a journal is lines; a line is a comment, a directive, a
// transaction's header or one of its indented lines, by what came before it.
// ---------------------------------------------------------------------------

class PlainReader {
 public:
  explicit PlainReader(std::vector<Transaction>* entries) : entries_(entries) {}
  JournalReading Read(std::string_view text);

 private:
  // What the indented lines after a line may be.
  enum class After {
    kNothing,      // between entries: comment lines alone
    kHeader,       // a transaction's header: its postings and comments
    kDirective,    // a directive: comment lines alone
    kCommodity,    // "commodity $" and the like: comments and a format line
    kCommentLine,  // "comment": every line to "end comment"
  };

  bool Fail(std::string_view message) {
    error_ = {line_, std::string(message)};
    return false;
  }

  // The journal
  bool Line(std::string_view line, bool line_feed);
  bool CommentBlockLine(std::string_view line, bool line_feed);
  bool Unindented(std::string_view line);
  bool Indented(std::string_view rest);
  bool End();
  bool Whole(std::string_view text);

  // Directives
  bool YearDirective(std::string_view year);
  bool Directive(std::string_view word, std::string_view argument);
  bool CommodityFormat(std::string_view format);

  // Transactions
  bool Header(std::string_view line);
  std::optional<std::string> DateOf(std::string_view text, bool& yearless) const;
  bool TransactionComment(std::string_view text);
  bool Complete();  // posts the open transaction, if any

  // Postings
  bool PostingLine(std::string_view rest);

  std::vector<Transaction>* entries_;
  PlainBook book_;
  std::size_t line_ = 0;
  std::size_t line_start_ = 0;  // the offset of the line being read in the text
  After after_ = After::kNothing;
  std::optional<Transaction> open_;
  std::size_t open_start_ = 0;  // the offset of its header in the text
  std::string last_date_;
  std::string year_;
  bool point_declared_ = false;
  std::vector<std::string> comma_marks_;  // commodities whose decimal mark is a comma
  JournalError error_;
};

// --- The journal -----------------------------------------------------------
// The bytes: a UTF-8 byte-order mark skipped, lines ended by line feeds (the
// last may lack one), none longer than kLongestLine.

JournalReading PlainReader::Read(std::string_view text) {
  JournalReading reading;
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  const std::string_view whole = text;
  bool good = true;
  while (good && !text.empty()) {
    const std::size_t feed = text.find('\n');
    const std::string_view line = text.substr(0, feed);
    if (line.size() > kLongestLine) {
      error_ = {line_ + 1, refusals::LineTooLong()};
      good = false;
      break;
    }
    // The text's end, where an entry the program sealed must be whole, comes
    // before a last line without its line feed.
    if (feed == std::string_view::npos && !Whole(whole)) {
      good = false;
      break;
    }
    ++line_;
    line_start_ = static_cast<std::size_t>(line.data() - whole.data());
    good = Line(line, feed != std::string_view::npos);
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
  }
  if (good && (whole.empty() || whole.ends_with('\n'))) good = Whole(whole);
  if (good) good = End();
  if (!good) {
    reading.error = error_;
    return reading;
  }
  reading.good = true;
  reading.seen = book_.seen();
  reading.cash = book_.cash();
  reading.last_date = last_date_;
  return reading;
}

bool PlainReader::Line(std::string_view line, bool line_feed) {
  if (!line_feed && line == "\r") {
    return Fail(refusals::kCarriageReturnAtEnd);
  }
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (!IsText(line)) return Fail(refusals::kNotText);
  if (after_ == After::kCommentLine) return CommentBlockLine(line, line_feed);
  // Outside the comments (the lines that start with ';', '#' or '*', and the
  // text after a ';') a Unicode space is refused: hledger and ledger read it
  // apart.
  const bool comment = line.starts_with(';') || line.starts_with('#') || line.starts_with('*');
  if (!comment && !IsAscii(line)) {
    if (const auto code = FirstUnicodeSpace(line.substr(0, line.find(';')))) {
      return Fail(refusals::UnicodeSpace(*code));
    }
  }
  const std::string_view rest = Trim(line);
  if (rest.empty()) {
    // A line of blanks ends a transaction.
    if (!line_feed && !line.empty()) {
      return Fail(refusals::kBlankLastLineUnfed);
    }
    if (after_ == After::kCommodity && !line.empty()) {
      return Fail(refusals::kBlankAfterCommodity);
    }
    if (!Complete()) return false;
    after_ = After::kNothing;
    return true;
  }
  if (IsBlank(line.front())) return Indented(rest);
  if (!Complete()) return false;
  after_ = After::kNothing;
  return Unindented(line);
}

// Between "comment" and "end comment" every line is a comment. The block
// ends only at "end comment" with nothing but blanks after it.
bool PlainReader::CommentBlockLine(std::string_view line, bool line_feed) {
  if (!line_feed) {
    return Fail(refusals::kCommentBlockLineUnfed);
  }
  if (!line.starts_with("end comment")) return true;
  const std::string_view after = line.substr(11);
  if (Trim(after).empty()) {
    after_ = After::kNothing;
    return true;
  }
  if (const auto code = FirstUnicodeSpace(after)) return Fail(refusals::UnicodeSpace(*code));
  return Fail(refusals::kEndCommentGoesOn);
}

// A line at the left margin: a comment, a Y directive, a transaction's
// header (it starts with its date) or another directive.
bool PlainReader::Unindented(std::string_view line) {
  const char first = line.front();
  if (first == ';' || first == '#' || first == '*') return true;
  if (IsDigit(first)) return Header(line);
  if (first == 'Y' && (line.size() == 1 || IsBlank(line[1]) || IsDigit(line[1]))) {
    return YearDirective(Trim(line.substr(1, line.find(';') - 1)));
  }
  if (first == '~') {
    return Fail(refusals::kPeriodic);
  }
  if (first == '=') {
    return Fail(refusals::kAutomated);
  }
  const std::size_t blank = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, blank);
  const std::string_view argument =
      blank == std::string_view::npos ? std::string_view() : Trim(line.substr(blank));
  return Directive(word, argument);
}

// An indented line, `rest` without its blanks at either end: what it may be
// depends on the line above it.
bool PlainReader::Indented(std::string_view rest) {
  switch (after_) {
    case After::kHeader:
      if (rest.front() == ';') return TransactionComment(rest.substr(1));
      if (rest.front() == '#') {
        return Fail(refusals::kIndentedHash);
      }
      return PostingLine(rest);
    case After::kCommodity:
      if (rest.front() == ';') return true;
      if (rest.starts_with("format") && rest.size() > 6 && IsBlank(rest[6])) {
        return CommodityFormat(Trim(rest.substr(6)));
      }
      return Fail(refusals::NotOfCommodity(rest.substr(0, rest.find_first_of(" \t"))));
    case After::kDirective:
      if (rest.front() == ';') return true;
      return Fail(refusals::kDirectiveIndented);
    case After::kNothing:
      if (rest.front() == ';') return true;
      return Fail(refusals::kIndentedOutside);
    case After::kCommentLine:
      break;
  }
  return true;
}

// The text's end: a comment block must be ended, the last transaction is
// posted.
bool PlainReader::End() {
  if (after_ == After::kCommentLine) {
    return Fail(refusals::kCommentBlockUnended);
  }
  return Complete();
}

// An entry the program wrote carries its seal (seal.h) on its tag line: when
// the text ends inside such an entry and its lines, to the text's end, are
// not those the seal was made of, a run was stopped while it recorded the
// entry, which is not read (an entry longer than kLongestEntry is not
// checked).
bool PlainReader::Whole(std::string_view text) {
  if (!open_) return true;
  const std::string_view entry = text.substr(open_start_);
  if (entry.size() > kLongestEntry || SealStateOf(entry) != SealState::kBroken) return true;
  std::string_view header = entry.substr(0, entry.find('\n'));
  if (header.ends_with('\r')) header.remove_suffix(1);
  error_ = {open_->line, refusals::TornEntry(header), true};
  return false;
}

// --- Directives ------------------------------------------------------------
// Y (the year of dates without one), account, payee, tag, comment,
// decimal-mark and commodity; none changes an amount. Others are refused.

bool PlainReader::YearDirective(std::string_view year) {
  if (year.size() != 4 || !AllDigits(year)) {
    return Fail(refusals::NoYear(year));
  }
  year_ = year;
  return true;
}

bool PlainReader::Directive(std::string_view word, std::string_view argument) {
  if (word == "comment" && argument.empty()) {
    after_ = After::kCommentLine;
    return true;
  }
  if ((word == "account" || word == "payee" || word == "tag") && !argument.empty()) {
    after_ = After::kDirective;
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
    // "commodity $1,000.00", or "commodity $" and its format on an indented
    // line.
    const std::string_view format = Trim(argument.substr(0, argument.find(';')));
    if (format.find_first_of("0123456789") != std::string_view::npos) {
      after_ = After::kDirective;
      return CommodityFormat(format);
    }
    after_ = After::kCommodity;
    return true;
  }
  if (word == "include") {
    return Fail(refusals::kInclude);
  }
  return Fail(refusals::DirectiveNotRead(word));
}

// A commodity's format, "$1,000.00" or "1.000,00 EUR": the decimal mark is
// its number's last point or comma. That of $ must be a point, which then
// reads "$1,200" as thousands; another commodity's comma refuses its amounts
// with a point.
bool PlainReader::CommodityFormat(std::string_view format) {
  const std::size_t digit = format.find_first_of("0123456789");
  if (digit == std::string_view::npos) {
    return Fail(refusals::kFormatWithoutNumber);
  }
  std::string_view symbol = Trim(format.substr(0, digit));
  if (symbol.starts_with('-') || symbol.starts_with('+')) symbol = Trim(symbol.substr(1));
  const std::size_t number_end = NumberEnd(format, digit);
  const std::string_view number = format.substr(digit, number_end - digit);
  if (std::count(number.begin(), number.end(), '.') > 1) {
    return Fail(refusals::kFormatTwoPoints);
  }
  // Nothing may follow the number but the symbol, when it is not before it.
  const std::string_view after = Trim(From(format, number_end));
  if (!symbol.empty() && !after.empty()) {
    return Fail(refusals::AfterFormatNumber(after));
  }
  if (symbol.empty()) symbol = after;
  const std::size_t mark = number.find_last_of(".,");
  const bool comma = mark != std::string_view::npos && number[mark] == ',';
  if (symbol != "$") {
    if (comma) comma_marks_.emplace_back(symbol);
    return true;
  }
  if (mark == std::string_view::npos || comma) {
    return Fail(refusals::kDollarFormatNotPoint);
  }
  point_declared_ = true;
  return true;
}

// --- Transactions ----------------------------------------------------------
// A header: DATE[=DATE2] [* or !] [(CODE)] DESCRIPTION [; COMMENT], then its
// indented postings and comment lines, ended by a line of blanks, a line at
// the left margin or the text's end.

bool PlainReader::Header(std::string_view line) {
  // The date runs to a blank, a ';' or the line's end.
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != ';') ++end;
  const std::string_view date_text = line.substr(0, end);
  std::string_view rest = line.substr(end);
  // A secondary date after '=' changes no balance.
  const std::size_t equals = date_text.find('=');
  bool yearless = false;
  const std::optional<std::string> date = DateOf(date_text.substr(0, equals), yearless);
  const std::string_view second =
      equals == std::string_view::npos ? std::string_view() : date_text.substr(equals + 1);
  // A secondary date without its year: hledger gives it the primary date's
  // year, ledger the Y directive's (or its own); read only where they are
  // the same.
  if (!yearless && date && equals != std::string_view::npos && second.size() < 8 &&
      second.find_first_of("-/.") != std::string_view::npos &&
      (year_.empty() || date->substr(0, 4) != year_)) {
    return Fail(refusals::SecondaryDateYearless(second));
  }
  const std::optional<std::string> date2 =
      equals == std::string_view::npos ? std::optional<std::string>("") : DateOf(second, yearless);
  if (yearless) {
    return Fail(refusals::DateYearless(date_text));
  }
  if (!date || !date2) {
    return Fail(refusals::NoDate(date_text));
  }
  if (rest.starts_with(';')) {
    return Fail(refusals::kCommentAgainstDate);
  }
  // The comment after a ';'; before it a mark, a code and the description.
  const std::size_t semicolon = rest.find(';');
  std::string_view comment;
  if (semicolon != std::string_view::npos) comment = Trim(rest.substr(semicolon + 1));
  rest = Trim(rest.substr(0, semicolon));
  if (rest.starts_with('*') || rest.starts_with('!')) rest = Trim(rest.substr(1));
  if (rest.starts_with('(')) {
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return Fail(refusals::kCodeUnclosed);
    rest = Trim(rest.substr(close + 1));
  }
  // An entry out of date order is the book's to check.
  if (last_date_ < *date) last_date_ = *date;
  Transaction& open = open_.emplace();
  open_start_ = line_start_;
  open.line = line_;
  open.date = *date;
  open.date2 = *date2;
  open.description = rest;
  open.comment = comment;
  open.tag_line = comment.size();
  after_ = After::kHeader;
  return true;
}

// A date with its year, or a month and a day ("12/5", "12-05") in the year
// of the Y directive above; `yearless` set when there is none.
std::optional<std::string> PlainReader::DateOf(std::string_view text, bool& yearless) const {
  if (text.size() >= 8) return FullDate(text);
  const std::size_t separator = text.find_first_of("-/.");
  if (separator == std::string_view::npos || separator == 0 || separator > 2) {
    return std::nullopt;
  }
  const std::string_view day = text.substr(separator + 1);
  if (day.empty() || day.size() > 2 || day.find(text[separator]) != std::string_view::npos) {
    return std::nullopt;
  }
  if (year_.empty()) {
    yearless = true;
    return std::nullopt;
  }
  return FullDate(year_ + text[separator] + std::string(text));
}

// Whether a posting's comment gives it a date of its own: a date: or date2:
// tag (a Unicode space parts words as a space does), or a date in brackets.
bool DatesThePosting(std::string_view written) {
  const std::string comment = WithPlainSpaces(written);
  for (std::size_t at = comment.find("date"); at != std::string::npos;
       at = comment.find("date", at + 1)) {
    const bool starts = at == 0 || IsBlank(comment[at - 1]) || comment[at - 1] == ',';
    std::string_view rest = std::string_view(comment).substr(at + 4);
    if (rest.starts_with('2')) rest.remove_prefix(1);
    if (starts && rest.starts_with(':')) return true;
  }
  for (std::size_t at = comment.find('['); at != std::string::npos;
       at = comment.find('[', at + 1)) {
    if (at + 1 < comment.size() && (IsDigit(comment[at + 1]) || comment[at + 1] == '=')) {
      return true;
    }
  }
  return false;
}

// Adds `text` to comment lines `to`, by "\n" after a comment that has text.
void AddComment(std::string& to, std::string_view text) {
  if (!to.empty()) to += '\n';
  to += text;
}

// An indented comment line: the transaction's before its first posting, the
// postings' after it.
bool PlainReader::TransactionComment(std::string_view text) {
  text = Trim(text);
  if (open_->postings.empty()) {
    AddComment(open_->comment, text);
    // The tag line is the first comment line that has text.
    if (open_->comment.size() == text.size()) open_->tag_line = text.size();
    return true;
  }
  if (DatesThePosting(text)) {
    return Fail(refusals::kPostingDated);
  }
  AddComment(open_->posting_comments, text);
  return true;
}

// The transaction ends: the book fills in its amounts, checks that it
// balances and its assertions.
bool PlainReader::Complete() {
  if (!open_) return true;
  Transaction transaction = std::move(*open_);
  open_.reset();
  if (transaction.postings.empty()) {
    error_ = {transaction.line, std::string(refusals::kNoPostings)};
    return false;
  }
  if (!book_.Post(transaction, error_)) return false;
  if (entries_ != nullptr) entries_->push_back(std::move(transaction));
  return true;
}

// --- Postings --------------------------------------------------------------
// [* or !] ACCOUNT, (ACCOUNT) or [ACCOUNT], then after two blanks an amount,
// "= $X" (==, =* too) and "; COMMENT", each optional: no amount is the one
// left blank to balance the rest, an assertion without one assigns it.

bool PlainReader::PostingLine(std::string_view rest) {
  Posting posting;
  posting.line = line_;
  if (rest.starts_with('*') || rest.starts_with('!')) rest = Trim(rest.substr(1));

  // The account. A virtual one is in its brackets; a real one ends at two
  // blanks in a row (a space or a tab each). A single tab, a single space
  // before "$" or "-$", and a ';' belong to no account.
  std::string_view account;
  if (rest.starts_with('(') || rest.starts_with('[')) {
    const char close = rest.front() == '(' ? ')' : ']';
    posting.kind = close == ')' ? Posting::Kind::kUnbalanced : Posting::Kind::kBalanced;
    const std::size_t end = rest.find(close);
    if (end == std::string_view::npos) return Fail(refusals::kVirtualUnclosed);
    account = rest.substr(1, end - 1);
    rest = rest.substr(end + 1);
    // hledger reads it only when two blanks or the line's end follow.
    if (!Trim(rest).empty() && !(rest.size() > 1 && IsBlank(rest[0]) && IsBlank(rest[1]))) {
      return Fail(refusals::kVirtualTwoSpaces);
    }
    for (std::size_t i = 0; i + 1 < account.size(); ++i) {
      if (IsBlank(account[i]) && IsBlank(account[i + 1])) {
        return Fail(refusals::kVirtualTwoBlanks);
      }
    }
  } else {
    std::size_t end = 0;
    while (end < rest.size() &&
           !(IsBlank(rest[end]) && end + 1 < rest.size() && IsBlank(rest[end + 1]))) {
      ++end;
    }
    account = rest.substr(0, end);
    rest = rest.substr(end);
  }
  bool amount_in_name = false, comment_in_name = false;
  for (std::size_t i = 0; i < account.size(); ++i) {
    if (account[i] == '\t') amount_in_name = true;
    if (account[i] == ';') comment_in_name = true;
    if (account[i] == ' ') {
      const std::string_view next = account.substr(i + 1);
      if (next.starts_with('$') || next.starts_with("-$")) amount_in_name = true;
    }
  }
  if (amount_in_name) {
    return Fail(refusals::kAmountInName);
  }
  if (comment_in_name) return Fail(refusals::kCommentInName);
  account = Trim(account);
  if (account.empty()) return Fail(refusals::kNoAccount);
  posting.account = account;
  if (posting.kind != Posting::Kind::kReal && posting.account == kCash) {
    return Fail(refusals::kVirtualCash);
  }

  // The comment, after a ';'.
  const std::size_t semicolon = rest.find(';');
  if (semicolon != std::string_view::npos) {
    const std::string_view comment = Trim(rest.substr(semicolon + 1));
    if (DatesThePosting(comment)) {
      return Fail(refusals::kPostingDated);
    }
    AddComment(open_->posting_comments, comment);
  }

  // The amount, before an '=': $, or another commodity's off assets:cash.
  const std::string_view amounts = Trim(rest.substr(0, semicolon));
  const std::size_t equals = amounts.find('=');
  const std::string_view amount = Trim(amounts.substr(0, equals));
  std::string problem;
  if (!amount.empty()) {
    posting.amount = DollarAmount(amount, point_declared_, problem);
    if (!posting.amount && amount.find('$') == std::string_view::npos) {
      std::string other_problem;
      if (std::optional<OtherAmount> other =
              OtherCommodityAmount(amount, comma_marks_, other_problem)) {
        if (posting.account == kCash) {
          return Fail(refusals::CashOtherCommodity(amount));
        }
        posting.amount = other->amount;
        posting.commodity = other->commodity;
      } else if (!other_problem.empty()) {
        problem = other_problem;
      }
    }
    if (!posting.amount) return Fail(problem);
  }

  // The assertion after the '=': "==" says the account holds $ alone, "=*"
  // counts its sub-accounts too.
  if (equals != std::string_view::npos) {
    std::string_view asserted = amounts.substr(equals + 1);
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
    posting.assertion = DollarAmount(asserted, point_declared_, problem);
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
  open_->postings.push_back(std::move(posting));
  return true;
}

// ---------------------------------------------------------------------------
// Text: a line is UTF-8 without control characters other than the tab.
// ---------------------------------------------------------------------------

// The code points of UTF-8 `text`, one at a time from `at`: false at the
// end or at a byte that starts no code point (an overlong form, a
// surrogate, past U+10FFFF, a sequence cut short).
bool NextCodePoint(std::string_view text, std::size_t& at, unsigned& code) {
  if (at >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length;
  unsigned least;
  if (lead < 0x80) {
    code = lead;
    at += 1;
    return true;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, least = 0x80, code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, least = 0x800, code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, least = 0x10000, code = lead & 0x07u;
  } else {
    return false;
  }
  if (at + length > text.size()) return false;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xc0u) != 0x80u) return false;
    code = (code << 6) | (next & 0x3fu);
  }
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
  at += length;
  return true;
}

bool IsText(std::string_view line) {
  std::size_t at = 0;
  unsigned code = 0;
  while (at < line.size()) {
    if (!NextCodePoint(line, at, code)) return false;
    if ((code < 0x20 && code != '\t') || code == 0x7f) return false;
  }
  return true;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The Unicode space separators other than the space, which hledger reads as
// spaces and ledger as part of a name.
bool IsUnicodeSpace(unsigned code) {
  return code == 0xa0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200a) || code == 0x202f ||
         code == 0x205f || code == 0x3000;
}

// The first Unicode space in UTF-8 `text`, if any.
std::optional<unsigned> FirstUnicodeSpace(std::string_view text) {
  std::size_t at = 0;
  unsigned code = 0;
  while (NextCodePoint(text, at, code)) {
    if (IsUnicodeSpace(code)) return code;
  }
  return std::nullopt;
}

std::string WithPlainSpaces(std::string_view text) {
  std::string plain;
  std::size_t at = 0;
  unsigned code = 0;
  for (std::size_t start = 0; start < text.size(); start = at) {
    if (!NextCodePoint(text, at, code)) {
      plain.append(text.substr(start));
      break;
    }
    if (IsUnicodeSpace(code)) {
      plain += ' ';
    } else {
      plain.append(text.substr(start, at - start));
    }
  }
  return plain;
}

// ---------------------------------------------------------------------------
// Dates: YYYY-MM-DD, YYYY/MM/DD or YYYY.MM.DD, a one- or two-digit month and
// day; or a month and a day alone, in the year of a Y directive.
// ---------------------------------------------------------------------------

bool IsDayOfCalendar(int year, int month, int day) {
  return std::chrono::year_month_day{std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))}
      .ok();
}

// One or two digits.
std::optional<int> SmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 2 || !AllDigits(text)) return std::nullopt;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// A date with its year, as YYYY-MM-DD; nullopt when it is no day.
std::optional<std::string> FullDate(std::string_view text) {
  if (text.size() < 8 || !AllDigits(text.substr(0, 4))) return std::nullopt;
  const char separator = text[4];
  if (separator != '-' && separator != '/' && separator != '.') return std::nullopt;
  const std::string_view rest = text.substr(5);
  const std::size_t second = rest.find(separator);
  if (second == std::string_view::npos) return std::nullopt;
  const std::optional<int> month = SmallNumber(rest.substr(0, second));
  const std::optional<int> day = SmallNumber(rest.substr(second + 1));
  if (!month || !day) return std::nullopt;
  int year = 0;
  for (const char c : text.substr(0, 4)) year = year * 10 + (c - '0');
  if (!IsDayOfCalendar(year, *month, *day)) return std::nullopt;
  char normal[16];
  std::snprintf(normal, sizeof normal, "%04d-%02d-%02d", year, *month, *day);
  return std::string(normal);
}

// ---------------------------------------------------------------------------
// Numbers: digits with at most one point, the whole part perhaps in groups
// of three parted by commas ("1,200.00").
// ---------------------------------------------------------------------------

// hledger keeps at most 255 decimal places.
constexpr std::size_t kMostDecimals = 255;

// The digits, points and commas of a $ number, `point_declared` saying
// whether a point is the declared decimal mark; nullopt with the problem
// otherwise.
std::optional<Decimal> Number(std::string_view text, bool point_declared, std::string& problem) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!AllDigits(fraction) || (whole.empty() && fraction.empty())) {
    problem = refusals::NumberNotRead(text);
    return std::nullopt;
  }
  // The whole part: its groups of three after the first, without commas.
  std::string digits;
  std::size_t commas = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = whole.find(',', start);
    const std::string_view group = whole.substr(start, comma - start);  // to the end at npos
    const bool last = comma == std::string_view::npos;
    // The first group of one to three digits (or any number without commas),
    // then groups of three.
    const bool fits =
        commas == 0 ? last || (!group.empty() && group.size() <= 3) : group.size() == 3;
    if (!fits) {
      problem = refusals::ThousandsOutOfPlace(text);
      return std::nullopt;
    }
    digits += group;
    if (comma == std::string_view::npos) break;
    ++commas;
    start = comma + 1;
  }
  // hledger reads "1,200" as a decimal comma, ledger as thousands.
  if (commas == 1 && point == std::string_view::npos && !point_declared) {
    problem = refusals::DecimalCommaOrThousands(text, digits);
    return std::nullopt;
  }
  if (fraction.size() > kMostDecimals) {
    problem = refusals::kTooManyDecimals;
    return std::nullopt;
  }
  if (digits.empty()) digits = "0";
  if (!fraction.empty()) {
    digits += '.';
    digits += fraction;
  }
  return Decimal::Parse(digits);
}

// A $ amount: an optional sign, the $, blanks, another optional sign (one
// sign in all), the number: "$5", "-$5", "$-5", "$ 5", "- $5", "$1,200.00".
std::optional<Decimal> DollarAmount(std::string_view text, bool point_declared,
                                    std::string& problem) {
  text = Trim(text);
  const std::string_view written = text;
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
  if (signs > 1 || text.starts_with('-') || text.starts_with('+')) {
    problem = refusals::kTwoSigns;
    return std::nullopt;
  }
  const std::size_t end = NumberEnd(text);
  const std::string_view number = text.substr(0, end);
  const std::string_view after = Trim(From(text, end));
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
  const std::optional<Decimal> value = Number(number, point_declared, problem);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// The symbol of another commodity at the start of `text`: a quoted name, or
// the characters up to a digit, a blank or a character of the amounts'
// syntax. `text` is left after it and its blanks.
std::string_view Symbol(std::string_view& text) {
  std::size_t end = 0;
  if (text.starts_with('"')) {
    const std::size_t quote = text.find('"', 1);
    end = quote == std::string_view::npos ? 0 : quote + 1;
  } else {
    const std::string_view syntax = "-+.,;=@*\"{}()[]<>$";
    while (end < text.size() && !IsDigit(text[end]) && !IsBlank(text[end]) &&
           syntax.find(text[end]) == std::string_view::npos) {
      ++end;
    }
  }
  const std::string_view symbol = text.substr(0, end);
  text = Trim(text.substr(end));
  return symbol;
}

// An amount of another commodity than $, or of none: "5 EUR", "EUR -5",
// "-5", "12.50 \"ring ropes\"". Nullopt when it is none; `problem` is then
// said when it is one that hledger and ledger would read apart, and left
// empty when it is no amount at all.
std::optional<OtherAmount> OtherCommodityAmount(std::string_view text,
                                                const std::vector<std::string>& comma_marks,
                                                std::string& problem) {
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
  const bool signed_first = sign();
  std::string_view before;  // the symbol before the number
  if (!text.empty() && !IsDigit(text.front()) && text.front() != '.') {
    before = Symbol(text);
    if (before.empty()) return std::nullopt;
    if (sign() && signed_first) {
      problem = refusals::kTwoSigns;
      return std::nullopt;
    }
  }
  const std::size_t end = NumberEnd(text);
  const std::string_view number = text.substr(0, end);
  std::string_view rest = From(text, end);
  const bool glued = !rest.empty() && !IsBlank(rest.front());
  rest = Trim(rest);
  const std::string_view after = before.empty() ? Symbol(rest) : std::string_view();
  if (glued && (after == "e" || after == "E")) {
    problem = refusals::kExponent;
    return std::nullopt;
  }
  if (!rest.empty()) {
    problem = rest.front() == '@' || rest.front() == '{' ? std::string(refusals::kPrice)
                                                         : refusals::AmountNotRead(written);
    return std::nullopt;
  }
  if (number.empty() || number.size() > kLongestNumber) {
    problem = refusals::AmountNotRead(written);
    return std::nullopt;
  }
  if (number.find(',') != std::string_view::npos) {
    problem = refusals::OtherWithComma(written);
    return std::nullopt;
  }
  OtherAmount other;
  other.commodity = before.empty() ? after : before;
  const std::size_t point = number.find('.');
  bool comma_mark = false;
  for (const std::string& symbol : comma_marks)
    comma_mark = comma_mark || symbol == other.commodity;
  if (point != std::string_view::npos && comma_mark) {
    problem = refusals::PointAgainstCommaMark(written);
    return std::nullopt;
  }
  const std::size_t points =
      static_cast<std::size_t>(std::count(number.begin(), number.end(), '.'));
  std::string ignored;
  const std::optional<Decimal> value = Number(number, false, ignored);
  if (!value || points > 1) {
    problem = refusals::AmountNotRead(written);
    return std::nullopt;
  }
  other.amount = negative ? -*value : *value;
  return other;
}

}  // namespace

JournalReading ReadPlainJournal(std::string_view text, std::vector<Transaction>* entries) {
  return PlainReader(entries).Read(text);
}

}  // namespace zr::season
