#include "season/history.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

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
constexpr std::size_t kDate = 10, kCard = 5, kAttendance = 10, kMoney = 11;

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

// Whole numbers get thousands separators; anything else is shown as written.
std::string Count(const std::string& text) {
  const bool negative = text.starts_with('-');
  const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return text;
  std::string grouped = negative ? "-" : "";
  grouped += GroupThousands(digits);
  return grouped;
}

// The card's short label, by its type: tag (an unknown one as it stands).
std::string TypeLabel(const std::string& type) {
  const CardKind* kind = CardKindOfTag(type);
  return kind != nullptr ? std::string(kind->label) : type;
}

// An amount in at most `width` characters: as Money when it fits, else
// shortened to thousands, millions, billions or trillions ("$12.3M"), or to
// powers of ten beyond those.
std::string Fitted(const Decimal& amount, std::size_t width) {
  std::string text = Money(amount);
  if (text.size() <= width) return text;
  const double value = amount.ToFloat();
  const double magnitude = value < 0 ? -value : value;
  const char* sign = value < 0 ? "-$" : "$";
  char shortened[48];
  static constexpr struct {
    double unit;
    char suffix;
  } kUnits[] = {{1e12, 'T'}, {1e9, 'B'}, {1e6, 'M'}, {1e3, 'K'}};
  for (const auto& [unit, suffix] : kUnits) {
    if (magnitude >= unit && magnitude < unit * 1000) {
      std::snprintf(shortened, sizeof shortened, "%s%.1f%c", sign, magnitude / unit, suffix);
      return shortened;
    }
  }
  std::snprintf(shortened, sizeof shortened, "%s%.1e", sign, magnitude);
  return shortened;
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

HistoryLayout HistoryLayout::For(std::size_t width) {
  // The full table is 77 columns; narrower, the attendance, the broadcast
  // revenue and the house gate go in turn, then the total narrows.
  HistoryLayout layout;
  const auto length = [&layout] {
    return kDate + (kCard + 1) + (layout.attendance ? kAttendance + 1 : 0) +
           (layout.house ? kMoney + 1 : 0) + (layout.broadcast ? kMoney + 1 : 0) + (kMoney + 1) +
           (layout.total + 1);
  };
  if (length() > width) layout.attendance = false;
  if (length() > width) layout.broadcast = false;
  if (length() > width) layout.house = false;
  if (length() > width) layout.total = kMoney;
  return layout;
}

std::size_t HistoryLayout::description() const {
  return kCard + (attendance ? kAttendance + 1 : 0) + (house ? kMoney + 1 : 0) +
         (broadcast ? kMoney + 1 : 0);
}

History::History(const HistoryStyle& style)
    : style_(style), layout_(HistoryLayout::For(style.width)) {}

namespace {

// `line` with a space and then `column`. (Appended in place: g++ 12 warns
// falsely, -Wrestrict, on a literal + a temporary string.)
void AddColumn(std::string& line, const std::string& column) {
  line += ' ';
  line += column;
}

}  // namespace

std::string History::Heading() const {
  std::string line = Left("Date", kDate);
  AddColumn(line, Left("Card", kCard));
  if (layout_.attendance) AddColumn(line, Right("Attendance", kAttendance));
  if (layout_.house) AddColumn(line, Right("House gate", kMoney));
  if (layout_.broadcast) AddColumn(line, Right("Broadcast", kMoney));
  AddColumn(line, Right("Change", kMoney));
  AddColumn(line, Right("Total", layout_.total));
  return line + "\n";
}

std::string History::Row(const Transaction& transaction, const Decimal& total) {
  Decimal change, house, broadcast;
  for (const Posting& posting : transaction.postings) {
    const std::string& account = posting.account;
    const Decimal& amount = *posting.amount;
    if (account == kCash) change = change + amount;
    if (account == "income:gate" || account == "income:merchandise" ||
        account == "expenses:arena" || account == "expenses:advertising") {
      house = house - amount;
    }
    if (IsBroadcastAccount(account)) {
      broadcast = broadcast - amount;
    }
  }
  const Decimal before = total - change;
  last_total_ = total;
  std::string ending;
  AddColumn(ending, Right(Fitted(change, kMoney), kMoney));
  AddColumn(ending, Right(Fitted(total, layout_.total), layout_.total));
  ending += '\n';
  if (!IsCard(transaction)) {
    ++entries_;
    // A reversal takes the last card not yet reversed back out of the cards.
    if (IsReversal(transaction) && !cards_.empty()) {
      cards_.pop_back();
      ++entries_;
      if (!recent_.empty()) recent_.pop_back();
      if (!recent_changes_.empty()) recent_changes_.pop_back();
    }
    const std::size_t width = layout_.description();
    return Left(transaction.date, kDate) + " " +
           Left(Description(transaction.description, width), width) + ending;
  }

  // A recorded card.
  if (!start_) start_ = before;
  const std::string label = TypeLabel(std::string(TagValue(transaction.comment, "type").value()));
  cards_.push_back(Card{transaction.date, label, change});
  recent_.push_back(total);
  recent_changes_.push_back(change);
  if (recent_.size() > style_.width) recent_.pop_front();
  if (recent_changes_.size() > style_.width) recent_changes_.pop_front();
  std::string line = Left(transaction.date, kDate);
  AddColumn(line, Left(label, kCard));
  if (layout_.attendance) {
    const std::optional<std::string_view> attendance = TagValue(transaction.comment, "attendance");
    AddColumn(line, Right(attendance ? Count(std::string(*attendance)) : "", kAttendance));
  }
  if (layout_.house) AddColumn(line, Right(Fitted(house, kMoney), kMoney));
  if (layout_.broadcast) AddColumn(line, Right(Fitted(broadcast, kMoney), kMoney));
  return line + ending;
}

std::string History::Ending() const {
  std::string text = "\n";
  if (cards_.empty()) return text + "No cards recorded yet.\n";
  const std::size_t cards = cards_.size();
  std::string season = "Season: " + std::to_string(cards) + (cards == 1 ? " card" : " cards");
  if (entries_ > 0) {
    season +=
        " and " + std::to_string(entries_) + (entries_ == 1 ? " other entry" : " other entries");
  }
  // Each line within the width: the change on a line of its own when it
  // does not fit beside the counts, and amounts shortened when need be.
  const Decimal change = last_total_ - *start_;
  const std::string beside = season + ", change " + Money(change);
  if (beside.size() <= style_.width) {
    text += beside + "\n";
  } else {
    const std::string label = "Change: ";
    text += season + "\n" + label +
            Fitted(change, style_.width > label.size() ? style_.width - label.size() : 0) + "\n";
  }
  // The best and the worst card by the change their row shows.
  const Card* best = &cards_.front();
  const Card* worst = &cards_.front();
  for (const Card& card : cards_) {
    if (Compare(card.change, best->change) > 0) best = &card;
    if (Compare(card.change, worst->change) < 0) worst = &card;
  }
  for (const auto& [what, card] :
       {std::pair{"Best card: ", best}, std::pair{"Worst card: ", worst}}) {
    const std::string label = what + card->date + " " + card->type + ", ";
    text += label +
            Fitted(card->change, style_.width > label.size() ? style_.width - label.size() : 0) +
            "\n";
  }
  text += "\nMoney after each card:\n" + Charted(recent_, cards);
  text += "\nChange of each card:\n" + Charted(recent_changes_, cards);
  return text;
}

std::string History::Charted(const std::deque<Decimal>& values, std::size_t cards) const {
  // As many of the last cards as fit beside the labels of all those kept.
  std::vector<Decimal> shown(values.begin(), values.end());
  std::size_t label = Money(Decimal()).size();
  for (const Decimal& value : shown) label = std::max(label, Money(value).size());
  const std::size_t columns = ChartColumns(style_.width, label);
  if (shown.size() > columns) shown.erase(shown.begin(), shown.end() - static_cast<long>(columns));
  std::string text;
  for (const std::string& line : Chart(shown, cards, style_)) text += line + "\n";
  return text;
}

}  // namespace zr::season
