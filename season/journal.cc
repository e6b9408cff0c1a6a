#include "season/journal.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <initializer_list>

namespace zr::season {
namespace {

constexpr std::string_view kWhiteSpace = " \t";
// Longer amounts than this are no money a card or a person writes.
constexpr std::size_t kLongestNumber = 400;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Without spaces and tabs at either end (a plain loop: this runs for every
// line of a long season).
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `text` in double quotes. Built by appending: g++ 12 warns falsely
// (-Wrestrict) on a literal + a temporary string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// A date as the accounting tools write it (YYYY-MM-DD, YYYY/MM/DD or
// YYYY.MM.DD, one- or two-digit month and day), as YYYY-MM-DD.
std::optional<std::string> ParseDate(std::string_view text) {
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

// A $ amount: "$5", "$-5", "-$5", "$ 5", with an optional point and
// fraction. The message says what is wrong otherwise.
std::optional<Decimal> ParseAmount(std::string_view text, std::string& problem) {
  text = Trim(text);
  bool negative = false;
  int signs = 0;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    ++signs;
    text = Trim(text.substr(1));
  }
  if (text.empty() || text.front() != '$') {
    problem = "only $ amounts are read, and \"" + std::string(text) + "\" is none";
    return std::nullopt;
  }
  text = Trim(text.substr(1));
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    ++signs;
    text = text.substr(1);
  }
  if (signs > 1) {
    problem = "an amount has two signs";
    return std::nullopt;
  }
  if (text.find(',') != std::string_view::npos) {
    problem = "write amounts without thousands separators, like $1234.50";
    return std::nullopt;
  }
  std::optional<Decimal> amount;
  if (text.size() <= kLongestNumber) amount = Decimal::Parse(text);
  if (!amount) {
    problem = Quoted(std::string("$").append(text)) +
              " is no amount that can be read (a price, a lot or "
              "another commodity?)";
    return std::nullopt;
  }
  return negative ? -*amount : *amount;
}

std::string Dollars(const Decimal& amount) {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "$" + a temporary.
  std::string text = "$";
  text += amount.ToString();
  return text;
}

// A float as a tag value: the shortest plain decimal that reads back as it.
std::string TagNumber(float value) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) return "?";
  return std::string(text, end);
}

// One posting line, with the amounts in a column.
std::string PostingText(std::string_view account, const Decimal& amount,
                        const std::optional<Decimal>& assertion = std::nullopt) {
  constexpr std::size_t kColumn = 28;
  std::string line = "    ";
  line += account;
  line.append(account.size() < kColumn ? kColumn - account.size() : 0, ' ');
  line += "  ";
  line += Dollars(amount);
  if (assertion) line += " = " + Dollars(*assertion);
  return line + "\n";
}

bool IsCashAssertionLine(std::string_view line) {
  std::string_view rest = Trim(line);
  if (rest.starts_with("* ") || rest.starts_with("! ")) rest = Trim(rest.substr(2));
  if (!rest.starts_with(kCash)) return false;
  rest.remove_prefix(kCash.size());
  if (!rest.starts_with("  ") && !rest.starts_with('\t')) return false;
  return rest.substr(0, rest.find(';')).find('=') != std::string_view::npos;
}

}  // namespace

bool JournalParser::Fail(std::size_t line, std::string message) {
  error_ = {line, std::move(message)};
  return false;
}

bool JournalParser::Line(std::string_view line) {
  ++line_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (Trim(line).empty()) return Close();
  const char first = line.front();
  if (first == ' ' || first == '\t') {
    if (!open_) return Fail(line_, "an indented line outside a transaction");
    return PostingLine(line);
  }
  if (!Close()) return false;
  if (first == ';' || first == '#' || first == '*') return true;  // a comment
  if (IsDigit(first)) return Header(line);
  const std::string_view word = line.substr(0, line.find_first_of(kWhiteSpace));
  return Fail(line_, Quoted(word) +
                         " is not read here: the season journal holds only transactions of $ "
                         "amounts and comments (no directives)");
}

bool JournalParser::Header(std::string_view line) {
  const std::size_t end = line.find_first_of(kWhiteSpace);
  const std::string_view date_text = line.substr(0, end);
  const std::optional<std::string> date = ParseDate(date_text);
  if (!date) {
    std::string message = "\"";
    message += date_text;
    message += "\" is no date that can be read (write YYYY-MM-DD)";
    return Fail(line_, std::move(message));
  }
  std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
  rest = Trim(rest.substr(0, rest.find(';')));
  if (rest.starts_with('*') || rest.starts_with('!')) rest = Trim(rest.substr(1));
  if (rest.starts_with('(')) {
    const std::size_t close = rest.find(')');
    rest = close == std::string_view::npos ? std::string_view() : Trim(rest.substr(close + 1));
  }
  open_ = Transaction{.line = line_, .date = *date, .description = std::string(rest)};
  open_->postings.reserve(8);  // a card has seven or eight
  return true;
}

bool JournalParser::PostingLine(std::string_view line) {
  std::string_view rest = Trim(line);
  if (rest.starts_with(';')) {
    if (!open_->comment.empty()) open_->comment += '\n';
    open_->comment += Trim(rest.substr(1));
    return true;
  }
  if (rest.starts_with("* ") || rest.starts_with("! ") || rest.starts_with("*\t") ||
      rest.starts_with("!\t")) {
    rest = Trim(rest.substr(2));
  }
  if (rest.starts_with('(') || rest.starts_with('[')) {
    return Fail(line_, "virtual postings (in brackets) are not read here");
  }
  // The account ends at two spaces or a tab, as in the accounting tools.
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != '\t' &&
         !(rest[end] == ' ' && end + 1 < rest.size() && rest[end + 1] == ' ')) {
    ++end;
  }
  if (end == rest.size()) end = std::string_view::npos;
  Posting posting{.account = std::string(rest.substr(0, end))};
  if (posting.account.find(';') != std::string::npos) {
    return Fail(line_, "put two spaces between an account and its comment");
  }
  std::string_view after = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  after = Trim(after.substr(0, after.find(';')));
  if (!after.empty()) {
    const std::size_t equals = after.find('=');
    const std::string_view amount_text = Trim(after.substr(0, equals));
    std::string problem;
    if (amount_text.empty()) {
      return Fail(line_,
                  "a balance assignment (an assertion without an amount) is not read here; "
                  "write the amount");
    }
    posting.amount = ParseAmount(amount_text, problem);
    if (!posting.amount) return Fail(line_, problem);
    if (equals != std::string_view::npos) {
      std::string_view asserted = after.substr(equals + 1);
      if (asserted.starts_with('=')) asserted.remove_prefix(1);
      if (asserted.starts_with('*')) asserted.remove_prefix(1);
      posting.assertion = ParseAmount(asserted, problem);
      if (!posting.assertion) return Fail(line_, problem);
    }
  }
  open_->postings.push_back(std::move(posting));
  return true;
}

bool JournalParser::Close() {
  if (!open_) return true;
  Transaction transaction = std::move(*open_);
  open_.reset();
  Decimal sum;
  Posting* blank = nullptr;
  for (Posting& posting : transaction.postings) {
    if (posting.amount) {
      sum = sum + *posting.amount;
    } else if (blank != nullptr) {
      return Fail(transaction.line, "a transaction may leave only one amount blank");
    } else {
      blank = &posting;
    }
  }
  if (blank != nullptr) {
    blank->amount = -sum;
  } else if (!sum.IsZero()) {
    return Fail(transaction.line, "the transaction does not balance: its amounts add up to " +
                                      Dollars(sum) + " (is it cut short?)");
  }
  if (!last_date_.empty() && transaction.date < last_date_) {
    return Fail(transaction.line,
                "dated " + transaction.date + ", before the transaction above it (" + last_date_ +
                    "); the accounting tools check balance assertions in date order, so keep the "
                    "journal in it");
  }
  last_date_ = transaction.date;
  done_.push_back(std::move(transaction));
  return true;
}

bool JournalParser::Finish() { return Close(); }

bool CashBook::Add(const Transaction& transaction, JournalError& error) {
  for (const Posting& posting : transaction.postings) {
    if (posting.account.starts_with(kCash) && posting.account.size() > kCash.size() &&
        posting.account[kCash.size()] == ':') {
      error = {transaction.line,
               "the promotion's money is kept in assets:cash itself, not in " + posting.account};
      return false;
    }
    if (posting.account != kCash) continue;
    seen_ = true;
    if (balance_.known) balance_.cash = balance_.cash + *posting.amount;
    if (!posting.assertion) continue;
    if (!balance_.known) {
      balance_ = {.known = true, .cash = *posting.assertion};
    } else if (!(balance_.cash == *posting.assertion)) {
      error = {transaction.line, "the balance assertion says assets:cash is " +
                                     Dollars(*posting.assertion) + ", but the postings make it " +
                                     Dollars(balance_.cash)};
      return false;
    }
  }
  return true;
}

JournalReading ReadJournal(std::string_view text, bool from_start) {
  JournalParser parser;
  CashBook book(from_start);
  JournalReading reading;
  // Each transaction goes to the cash book as soon as it is complete.
  const auto drain = [&] {
    for (const Transaction& transaction : parser.done()) {
      if (!book.Add(transaction, reading.error)) return false;
    }
    parser.done().clear();
    return true;
  };
  bool good = true;
  for (std::size_t from = 0; good && from < text.size();) {
    std::size_t newline = text.find('\n', from);
    if (newline == std::string_view::npos) newline = text.size();
    good = parser.Line(text.substr(from, newline - from)) && drain();
    from = newline + 1;
  }
  if (good) good = parser.Finish() && drain();
  if (!good) {
    if (reading.error.message.empty()) reading.error = parser.error();
    return reading;
  }
  reading.good = true;
  reading.seen = book.seen();
  reading.cash = book.balance().cash;
  reading.last_date = parser.last_date();
  return reading;
}

std::optional<std::size_t> FindCheckpoint(std::string_view tail, bool tail_is_whole) {
  bool pending = false;  // an assets:cash assertion below, in the same transaction
  int found = 0;
  std::size_t end = tail.size();
  while (end > 0) {
    const std::size_t newline = end >= 2 ? tail.rfind('\n', end - 2) : std::string_view::npos;
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    if (start == 0 && !tail_is_whole) break;  // the first line may be cut
    const std::string_view line = tail.substr(start, end - start);
    end = start;
    if (line.front() == ' ' || line.front() == '\t') {
      if (IsCashAssertionLine(line)) pending = true;
      continue;
    }
    if (IsDigit(line.front()) && pending && ++found == 2) return start;
    pending = false;
  }
  return std::nullopt;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

std::string OpeningTransaction(const Decimal& balance, std::string_view date) {
  return std::string(date) + " opening balance\n" +
         PostingText("equity:opening balances", -balance) + PostingText(kCash, balance, balance);
}

std::optional<std::string> CardTransaction(const CardFigures& card, const Decimal& before,
                                           std::string_view date) {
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

  std::string tags = std::string("type:") + kind.tag;
  const auto tag = [&tags](const char* name, float value) {
    tags += ", ";
    tags += name;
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

  // Income is posted negative and costs positive, so that with the change
  // of assets:cash and the rounding the transaction sums to zero exactly.
  const Decimal gate = Decimal::FromFloat(card.gate);
  const Decimal merchandise = Decimal::FromFloat(card.merchandise);
  const Decimal arena = Decimal::FromFloat(card.capacity);
  const Decimal advertising = Decimal::FromFloat(card.advertisingcost);
  const Decimal revenue = Decimal::FromFloat(kind.revenue);
  const Decimal after = Decimal::FromFloat(card.newtotal);
  const Decimal change = after - before;
  const Decimal others = -gate - merchandise + arena + advertising - revenue;
  const Decimal rounding = -(change + others);

  std::string text = std::string(date) + " " + description + "\n    ; " + tags + "\n";
  text += PostingText("income:gate", -gate);
  text += PostingText("income:merchandise", -merchandise);
  text += PostingText("expenses:arena", arena);
  text += PostingText("expenses:advertising", advertising);
  if (kind.account != nullptr) text += PostingText(kind.account, -revenue);
  if (!rounding.IsZero()) text += PostingText("income:rounding", rounding);
  text += PostingText(kCash, change, after);
  return text;
}

}  // namespace zr::season
