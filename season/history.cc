#include "season/history.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "season/money.h"

namespace zr::season {
namespace {

// The whole number nearest `x` (|x| small), halves away from zero, as
// lround gives it; written out so the program needs no maths library.
long Nearest(double x) {
  const auto whole = static_cast<long>(x);  // toward zero
  const double rest = x - static_cast<double>(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

constexpr std::size_t kChartRows = 8;

// The widths of the table's columns; one space between them.
constexpr std::size_t kDate = 10, kCard = 5, kAttendance = 10, kMoney = 11, kTotal = 13;
// A row of the booker's own spans the card's columns with its description.
constexpr std::size_t kDescription = kCard + 1 + kAttendance + 1 + kMoney + 1 + kMoney;

// Characters shown on screen: a UTF-8 sequence counts once.
std::size_t Shown(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
  return count;
}

std::string Right(std::string_view text, std::size_t width) {
  const std::size_t shown = Shown(text);
  return std::string(shown < width ? width - shown : 0, ' ') + std::string(text);
}

std::string Left(std::string_view text, std::size_t width) {
  const std::size_t shown = Shown(text);
  return std::string(text) + std::string(shown < width ? width - shown : 0, ' ');
}

// A description as it may go on screen: control characters replaced, cut to
// `width` characters (at a character boundary) with "..." when longer.
std::string Description(std::string_view text, std::size_t width) {
  std::string clean;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    clean += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (Shown(clean) <= width) return clean;
  std::string cut;
  std::size_t shown = 0;
  for (const char c : clean) {
    const bool starts = (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    if (starts && ++shown > width - 3) break;
    cut += c;
  }
  return cut + "...";
}

// The card's type and attendance from the tags of a transaction's comment
// ("name:value, ..."), in one pass over it.
struct CardTags {
  std::optional<std::string> type, attendance;
};
CardTags Tags(std::string_view comment) {
  CardTags tags;
  std::size_t from = 0;
  while (from < comment.size()) {
    std::size_t end = from;
    while (end < comment.size() && comment[end] != ',' && comment[end] != '\n') ++end;
    std::string_view item = comment.substr(from, end - from);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.starts_with("type:")) tags.type = std::string(item.substr(5));
    if (item.starts_with("attendance:")) tags.attendance = std::string(item.substr(11));
    from = end + 1;
  }
  return tags;
}

// Whole numbers get thousands separators; anything else is shown as written.
std::string Count(const std::string& text) {
  const bool negative = text.starts_with('-');
  const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return text;
  std::string grouped = negative ? "-" : "";
  grouped += GroupThousands(digits);
  return grouped;
}

std::string TypeLabel(const std::string& type) {
  if (type == "ppv") return "PPV";
  if (type == "tv") return "TV";
  if (type == "internet") return "net";
  return type;  // house, other
}

// How many cards the chart has room for at `width`, given the widest label.
std::size_t ChartColumns(std::size_t width, std::size_t label_width) {
  return width > label_width + 2 ? width - label_width - 2 : 1;
}

}  // namespace

std::vector<std::string> Chart(const std::vector<Decimal>& totals, std::size_t cards,
                               const HistoryStyle& style) {
  std::vector<std::string> lines;
  if (totals.empty()) return lines;
  // The range always holds zero, so a bar's length is money, not a wobble.
  Decimal low = totals.front(), high = totals.front();
  for (const Decimal& total : totals) {
    if (Compare(total, low) < 0) low = total;
    if (Compare(total, high) > 0) high = total;
  }
  if (Compare(low, Decimal()) > 0) low = Decimal();
  if (Compare(high, Decimal()) < 0) high = Decimal();
  const std::string top = Money(high), bottom = Money(low), zero = Money(Decimal());
  const std::size_t label = std::max({top.size(), bottom.size(), zero.size()});
  // Floats are fine enough for eighths of a row.
  const double lo = low.ToFloat();
  double span = high.ToFloat() - lo;
  if (!(span > 0)) span = 1;  // every total zero: no bars at all

  // The zero line lies on a row boundary; bars go up from it for money and
  // down from it for debt, measured in eighths of a row.
  constexpr long kRows = static_cast<long>(kChartRows), kEighths = kRows * 8;
  const long zero_row = std::clamp(Nearest(-lo / span * kRows), 0L, kRows);
  std::vector<long> bars;
  for (const Decimal& total : totals) {
    const double value = total.ToFloat();
    bars.push_back(
        std::clamp(Nearest(value / span * kEighths), -zero_row * 8, (kRows - zero_row) * 8));
  }
  static constexpr const char* kRising[] = {" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  for (long row = kRows; row-- > 0;) {
    std::string line(label, ' ');
    if (row == kRows - 1) {
      line = Right(top, label);
    } else if (row == 0) {
      line = Right(bottom, label);
    } else if (row == zero_row && zero_row > 0) {
      line = Right(zero, label);
    }
    line += " |";
    for (const long bar : bars) {
      // The eighths of this row's cell that the bar covers, from the zero
      // side.
      long cell = 0;
      if (bar > 0 && row >= zero_row) cell = std::clamp(zero_row * 8 + bar - row * 8, 0L, 8L);
      if (bar < 0 && row < zero_row)
        cell = std::clamp((row + 1) * 8 - (zero_row * 8 + bar), 0L, 8L);
      if (!style.utf8) {
        line += cell >= 4 ? '#' : cell > 0 ? '.' : ' ';
      } else if (bar >= 0 || cell == 8 || cell == 0) {
        line += kRising[cell];
      } else {
        line += cell >= 4 ? "▀" : "▔";  // a debt's bar ends at the top of its cell
      }
    }
    while (line.ends_with(' ')) line.pop_back();
    lines.push_back(line);
  }
  if (cards > totals.size()) {
    lines.push_back(std::string(label, ' ') + "  the last " + std::to_string(totals.size()) +
                    " of " + std::to_string(cards) + " cards");
  }
  return lines;
}

std::string History::Heading() const {
  return Left("Date", kDate) + " " + Left("Card", kCard) + " " + Right("Attendance", kAttendance) +
         " " + Right("House gate", kMoney) + " " + Right("Broadcast", kMoney) + " " +
         Right("Change", kMoney) + " " + Right("Total", kTotal) + "\n";
}

std::string History::Row(const Transaction& transaction, const Decimal& total) {
  Decimal change, house, broadcast;
  bool gate = false;
  for (const Posting& posting : transaction.postings) {
    const std::string& account = posting.account;
    const Decimal& amount = *posting.amount;
    if (account == kCash) change = change + amount;
    if (account == "income:gate") gate = true;
    if (account == "income:gate" || account == "income:merchandise" ||
        account == "expenses:arena" || account == "expenses:advertising") {
      house = house - amount;
    }
    if (account == "income:pay-per-view" || account == "income:television" ||
        account == "income:internet") {
      broadcast = broadcast - amount;
    }
  }
  const Decimal before = total - change;
  last_total_ = total;
  const CardTags tags = Tags(transaction.comment);
  const std::optional<std::string>& type = tags.type;
  if (!type || !gate) {
    return Left(transaction.date, kDate) + " " +
           Left(Description(transaction.description, kDescription), kDescription) + " " +
           Right(Money(change), kMoney) + " " + Right(Money(total), kTotal) + "\n";
  }

  // A recorded card.
  if (!start_) start_ = before;
  ++cards_;
  const std::string label = TypeLabel(*type);
  // The best and the worst card by the change their row shows.
  if (!best_ || Compare(change, best_->change) > 0) best_ = Card{transaction.date, label, change};
  if (!worst_ || Compare(change, worst_->change) < 0) {
    worst_ = Card{transaction.date, label, change};
  }
  recent_.push_back(total);
  if (recent_.size() > style_.width) recent_.pop_front();
  const std::optional<std::string>& attendance = tags.attendance;
  return Left(transaction.date, kDate) + " " + Left(label, kCard) + " " +
         Right(attendance ? Count(*attendance) : "", kAttendance) + " " +
         Right(Money(house), kMoney) + " " + Right(Money(broadcast), kMoney) + " " +
         Right(Money(change), kMoney) + " " + Right(Money(total), kTotal) + "\n";
}

std::string History::Ending() const {
  std::string text = "\n";
  if (cards_ == 0) return text + "No cards recorded yet.\n";
  text += "Season: " + std::to_string(cards_) + (cards_ == 1 ? " card" : " cards") + ", change " +
          Money(last_total_ - *start_) + "\n";
  text += "Best card: " + best_->date + " " + best_->type + ", " + Money(best_->change) + "\n";
  text += "Worst card: " + worst_->date + " " + worst_->type + ", " + Money(worst_->change) +
          "\n\nMoney after each card:\n";
  // As many of the last cards as fit beside the labels of all those kept.
  std::vector<Decimal> shown(recent_.begin(), recent_.end());
  std::size_t label = Money(Decimal()).size();
  for (const Decimal& total : shown) label = std::max(label, Money(total).size());
  const std::size_t columns = ChartColumns(style_.width, label);
  if (shown.size() > columns) shown.erase(shown.begin(), shown.end() - static_cast<long>(columns));
  for (const std::string& line : Chart(shown, cards_, style_)) text += line + "\n";
  return text;
}

}  // namespace zr::season
