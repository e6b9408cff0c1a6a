#include "season/history.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "card/kinds.h"
#include "season/card_tags.h"
#include "season/history_text.h"
#include "season/money.h"

namespace zr::season {
namespace {

constexpr long kChartRows = 8;

// The widths of the table's columns; one space between them. The type's is
// the least: a season's widest type name widens it, up to the widest kind's.
constexpr std::size_t kDate = 10, kMarks = 1, kType = 5, kAttendance = 10, kMoney = 11;
constexpr std::size_t kMostType = [] {
  std::size_t most = kType;
  for (const CardKind& kind : kCardKinds) most = std::max(most, kind.name.size());
  return most;
}();
// The name's columns: at least this many while figures can still be left
// out, and no more than the most (beyond, the table is narrower than the
// terminal).
constexpr std::size_t kLeastName = 16, kMostName = 40;
// The totals' tables: the type or month, the cards, the attendance, the
// change; 40 columns in all.
constexpr std::size_t kTotalsLabel = 8, kTotalsCards = 7, kTotalsAttendance = 11;

// The whole number at or above `x` (x >= 0, not large), a hair below a
// whole number counting as it, so that a bar of exactly n rows is n rows;
// written out so the program needs no maths library.
long Ceiling(double x) {
  const auto whole = static_cast<long>(x);
  return x - static_cast<double>(whole) > 1e-9 ? whole + 1 : whole;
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

// Count(text), in `buffer` when it is a whole number that fits it, else
// in `spare` (or `text` itself).
std::string_view Counted(std::string_view text, char (&buffer)[kShortMoney], std::string& spare) {
  const bool negative = text.starts_with('-');
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 20 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (digits.size() <= 20) return text;  // not a whole number: as written
    spare = Count(std::string(text));
    return spare;
  }
  char* const end = buffer + sizeof buffer;
  char* at = end;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 3 == 0) *--at = ',';
    *--at = digits[digits.size() - 1 - i];
  }
  if (negative) *--at = '-';
  return std::string_view(at, static_cast<std::size_t>(end - at));
}

// Columns(text), without a call for plain ASCII.
// `text` with a stroke over each character (U+0336 after it), written in
// `room`; a figure no longer counted.
//   "$5.00" -> "$\u0336" "5\u0336" ".\u0336" "0\u0336" "0\u0336"
std::string_view Strike(std::string_view text, std::string& room) {
  room.clear();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    room.append(text.substr(at, end - at));
    room += "\u0336";
    at = end;
  }
  return room;
}

std::size_t ColumnsOf(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return Columns(text);
  }
  return text.size();
}

// A whole number of at most 18 digits, as attendances are, read without
// the parser's steps; false for other text.
bool WholeCount(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

// Where a card's type counts in the totals: its kind's place, else the last.
std::size_t TypeIndex(std::string_view tag) {
  for (std::size_t i = 0; i < std::size(kCardKinds); ++i) {
    if (kCardKinds[i].tag == tag) return i;
  }
  return std::size(kCardKinds);
}

// `x` (at least 0, below 10^15) times ten, rounded to a whole number from
// its exact binary value, ties to even, as printf's "%.1f" rounds it.
//   1.25 -> 12; 1.35 (a hair above) -> 14; 0.04 -> 0
std::uint64_t TenthsOf(double x) {
  if (!(x > 0)) return 0;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075;  // x = mantissa x 2^exponent
  // Below 10^15 < 2^50 the exponent is -3 or less; below 2^-4, with a shift
  // past 60, x x 10 is less than a half.
  const int shift = -exponent;
  if (shift > 60 || shift < 3) return 0;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // x x 10 = mantissa x 10 / 2^shift, the product below 2^57.
  const std::uint64_t scaled = mantissa * 10;
  std::uint64_t tenths = scaled >> shift;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && tenths % 2 == 1)) ++tenths;
  return tenths;
}

// Room for a fitted amount that needs no string: Money's of 64 bits of
// cents, or any shortened one.
constexpr std::size_t kFitted = kShortMoney;

// What each unit of a shortened amount is worth, and its letter.
struct UnitOf {
  double value;
  char letter;
};
constexpr UnitOf kUnits[] = {{1e3, 'K'}, {1e6, 'M'}, {1e9, 'B'}, {1e12, 'T'}};
constexpr const UnitOf& Of(Shortening unit) { return kUnits[static_cast<int>(unit) - 1]; }

// An amount's cents as their first digits (at most 18, read as a whole
// number) and the count of the digits beyond them, with its sign: what a
// shortened amount is made from.
struct LeadingCents {
  long long leading = 0;
  std::size_t beyond = 0;
  bool negative = false;
};
LeadingCents LeadingCentsOf(const Decimal& amount) {
  LeadingCents cents;
  std::uint64_t count = 0;
  if (bool exact = true; amount.Cents64(count, exact)) {
    cents.negative = amount.negative() && count != 0;
    constexpr std::uint64_t kEighteen = 1'000'000'000'000'000'000u;  // 10^18
    for (; count >= kEighteen; count /= 10) ++cents.beyond;
    cents.leading = static_cast<long long>(count);
  } else {
    const std::string text = amount.Cents();
    std::string_view digits = text;
    cents.negative = digits.starts_with('-');
    if (cents.negative) digits.remove_prefix(1);
    const std::size_t kept = std::min<std::size_t>(digits.size(), 18);
    std::from_chars(digits.data(), digits.data() + kept, cents.leading);
    cents.beyond = digits.size() - kept;
  }
  return cents;
}

// The amount in dollars as a double, fine enough for a shortened amount:
// the leading cents (exactly, and rounded once to a double, as strtod would)
// scaled by the digits beyond them; infinite beyond what a double holds.
// Not strtod itself: each function the program imports costs every run's
// start.
double Approximately(const LeadingCents& cents) {
  double value = static_cast<double>(cents.leading);
  for (std::size_t i = 0; i < cents.beyond; ++i) value *= 10;
  value /= 100;
  return cents.negative ? -value : value;
}
double Approximately(const Decimal& amount) { return Approximately(LeadingCentsOf(amount)); }

// Beyond what a double holds (a balance of some 300 digits and more) the
// power of ten told from the count of the digits, so that the figure is
// never written as "inf"; the text is in `buffer`. Empty for an amount a
// double holds. (The leading digits are at most 18: only a long count of
// digits past them is looked at.)
//   10^350 less a little -> "$1.0e+350"
std::string_view BeyondADouble(const LeadingCents& cents, char (&buffer)[kFitted]) {
  const std::string first = cents.beyond > 280 ? std::to_string(cents.leading) : std::string();
  if (first.size() + cents.beyond <= 300) return {};
  double mantissa = static_cast<double>(cents.leading);
  for (std::size_t i = 1; i < first.size(); ++i) mantissa /= 10;
  auto tenths = static_cast<long long>(mantissa * 10 + 0.5);
  std::size_t power = first.size() + cents.beyond - 3;  // of the dollars' first digit
  if (tenths >= 100) tenths /= 10, ++power;
  const int length = std::snprintf(buffer, sizeof buffer, "%s%lld.%llde+%zu",
                                   cents.negative ? "-$" : "$", tenths / 10, tenths % 10, power);
  return std::string_view(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// The units a shortened amount is written in, below this many of them.
constexpr double kMostUnits = 1e15;

// `amount` shortened to `unit` with one decimal, its whole units grouped by
// thousands ("$12,345.7K"), or with an exponent (kPowersOfTen, and for any
// amount of 10^15 units or more). The text is in `buffer`.
//   (257.5, kThousands) -> "$0.3K"; (-132394.52, kThousands) -> "-$132.4K"
std::string_view Shortened(const Decimal& amount, Shortening unit, char (&buffer)[kFitted]) {
  const LeadingCents cents = LeadingCentsOf(amount);
  if (const std::string_view beyond = BeyondADouble(cents, buffer); !beyond.empty()) return beyond;
  const double value = Approximately(cents);
  const double magnitude = value < 0 ? -value : value;
  const std::string_view sign = value < 0 ? "-$" : "$";
  if (unit != Shortening::kPowersOfTen && magnitude / Of(unit).value < kMostUnits) {
    std::uint64_t tenths = TenthsOf(magnitude / Of(unit).value);
    char* at = buffer + kFitted;
    *--at = Of(unit).letter;
    *--at = static_cast<char>('0' + tenths % 10);
    *--at = '.';
    tenths /= 10;
    for (int digits = 0; digits == 0 || tenths != 0; ++digits, tenths /= 10) {
      if (digits > 0 && digits % 3 == 0) *--at = ',';
      *--at = static_cast<char>('0' + tenths % 10);
    }
    at -= sign.size();
    std::copy(sign.begin(), sign.end(), at);
    return std::string_view(at, static_cast<std::size_t>(buffer + kFitted - at));
  }
  const int length = std::snprintf(buffer, sizeof buffer, "%s%.1e", sign.data(), magnitude);
  return std::string_view(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// The unit an amount shortened on its own is written in: the largest that
// leaves at least one whole unit (less than a thousand of them once
// rounded), or powers of ten below a thousand dollars and from a thousand
// trillions.
//   999,960 -> kMillions ("$1.0M"); 999,940 -> kThousands ("$999.9K")
Shortening OwnUnit(double magnitude) {
  constexpr int kLargest = static_cast<int>(std::size(kUnits));
  for (int unit = kLargest; unit > 0; --unit) {
    const auto shortening = static_cast<Shortening>(unit);
    const double scaled = magnitude / Of(shortening).value;
    if (scaled < 1) continue;
    if (scaled < 1000 && TenthsOf(scaled) < 10'000) return shortening;
    return unit < kLargest ? static_cast<Shortening>(unit + 1) : Shortening::kPowersOfTen;
  }
  return Shortening::kPowersOfTen;
}

// The characters Money(amount) takes, without writing it when its cents fit
// 64 bits.
std::size_t MoneyWidth(const Decimal& amount) {
  std::uint64_t cents = 0;
  bool exact = true;
  if (!amount.Cents64(cents, exact)) return Money(amount).size();
  const bool negative = amount.negative() && cents != 0;
  const std::uint64_t dollars = cents / 100;
  // The digits of the dollars (at least one), from the bits they take.
  const auto guess = static_cast<std::size_t>(std::bit_width(dollars)) * 1233 >> 12;
  const std::size_t digits = std::max<std::size_t>(guess + (dollars >= kTens64[guess] ? 1 : 0), 1);
  return (negative ? 2 : 1) + digits + (digits - 1) / 3 + 3;
}

// An amount in at most `width` characters: as Money when it fits, else
// shortened on its own (OwnUnit). The text is in `buffer`, or in `spare`
// when the amount is too large for it.
std::string_view Fitted(const Decimal& amount, std::size_t width, char (&buffer)[kFitted],
                        std::string& spare) {
  std::uint64_t cents = 0;
  if (bool exact = true; amount.Cents64(cents, exact)) {
    if (MoneyWidth(amount) <= width) {
      return CentsMoney(cents, amount.negative() && cents != 0, buffer);
    }
  } else {
    spare = Money(amount);
    if (spare.size() <= width) return spare;
  }
  const double value = Approximately(amount);
  return Shortened(amount, OwnUnit(value < 0 ? -value : value), buffer);
}

// An amount as its column writes it: in full, or shortened to the column's
// unit.
std::string_view InColumn(const Decimal& amount, const AmountColumn& column,
                          char (&buffer)[kFitted], std::string& spare) {
  // In full, as the season's widest fits (shortened on its own only for an
  // amount wider than any the layout was told of).
  if (column.unit == Shortening::kNone) return Fitted(amount, column.width, buffer, spare);
  return Shortened(amount, column.unit, buffer);
}

// The characters the widest amount from `range.low` to `range.high` takes
// in a column of `unit`: the one farthest from zero on either side, as
// both forms grow with the magnitude.
// (None for a unit that would leave either with 10^15 units or more, which
// are written with an exponent.)
std::size_t WidestIn(const AmountRange& range, Shortening unit) {
  if (unit == Shortening::kNone) return std::max(MoneyWidth(range.high), MoneyWidth(range.low));
  const double high = Approximately(range.high), low = Approximately(range.low);
  if (unit != Shortening::kPowersOfTen && !(std::max(high, -low) / Of(unit).value < kMostUnits)) {
    return SIZE_MAX;
  }
  char buffer[kFitted];
  return std::max(Shortened(range.high, unit, buffer).size(),
                  Shortened(range.low, unit, buffer).size());
}

}  // namespace

AmountColumn ColumnFor(const AmountRange& range, std::size_t least, std::size_t& room) {
  for (int unit = 0; unit <= static_cast<int>(std::size(kUnits)); ++unit) {
    const auto shortening = static_cast<Shortening>(unit);
    const std::size_t widest = WidestIn(range, shortening);
    if (widest != SIZE_MAX && widest <= least + room) {
      const std::size_t width = std::max(widest, least);
      room -= width - least;
      return {.width = width, .unit = shortening};
    }
  }
  // Powers of ten: at most "-$1.0e+308", 10 characters.
  const std::size_t width = std::max(WidestIn(range, Shortening::kPowersOfTen), least);
  room -= std::min(room, width - least);
  return {.width = width, .unit = Shortening::kPowersOfTen};
}

namespace {

// `line` with a space and then `column`. (Appended in place: g++ 12 warns
// falsely, -Wrestrict, on a literal + a temporary string.)
void AddColumn(std::string& line, const std::string& column) {
  line += ' ';
  line += column;
}

void TrimEnd(std::string& line) {
  while (line.ends_with(' ')) line.pop_back();
}

// The row count each side of the zero line takes and the value a row
// stands for: the least value per row at which the highest bar and the
// lowest fit in the chart's rows together.
struct Scale {
  long up = kChartRows, down = 0;
  double unit = 1;
};

Scale ScaleFor(double high, double low) {  // high >= 0 >= low
  Scale scale;
  if (!(high > 0) && !(low < 0)) return Scale{.up = 0, .down = 0, .unit = 1};  // all zero: no bars
  std::vector<double> candidates;
  for (long rows = 1; rows <= kChartRows; ++rows) {
    if (high > 0) candidates.push_back(high / static_cast<double>(rows));
    if (low < 0) candidates.push_back(-low / static_cast<double>(rows));
  }
  std::sort(candidates.begin(), candidates.end());
  for (const double unit : candidates) {
    const long up = high > 0 ? Ceiling(high / unit) : 0;
    const long down = low < 0 ? Ceiling(-low / unit) : 0;
    if (up + down <= kChartRows) return Scale{.up = up, .down = down, .unit = unit};
  }
  return scale;  // not reached: the largest candidate always fits
}

}  // namespace

std::string FittedMoney(const Decimal& amount, std::size_t width) {
  char buffer[kFitted];
  std::string spare;
  return std::string(Fitted(amount, width, buffer, spare));
}

std::string ColumnMoney(const Decimal& amount, const AmountColumn& column) {
  char buffer[kFitted];
  std::string spare;
  return std::string(InColumn(amount, column, buffer, spare));
}

std::vector<std::string> Chart(const std::vector<Decimal>& values, std::size_t cards,
                               const HistoryStyle& style) {
  std::vector<std::string> lines;
  if (values.empty()) return lines;
  Decimal low, high;  // zero, until a value is beyond it
  for (const Decimal& value : values) {
    if (Compare(value, low) < 0) low = value;
    if (Compare(value, high) > 0) high = value;
  }
  // Floats are fine enough for eighths of a row.
  const Scale scale = ScaleFor(high.ToFloat(), low.ToFloat());
  // Each bar's length in eighths of a row, signed: any part of an eighth
  // counts, so a bar that is not zero always shows.
  std::vector<long> bars;
  for (const Decimal& value : values) {
    const double v = value.ToFloat();
    const double magnitude = v < 0 ? -v : v;
    const long eighths =
        std::min(Ceiling(magnitude / scale.unit * 8), (v < 0 ? scale.down : scale.up) * 8);
    bars.push_back(v < 0 ? -eighths : eighths);
  }
  const std::string top = scale.up > 0 ? Money(high) : "";
  const std::string bottom = scale.down > 0 ? Money(low) : "";
  const std::string zero = Money(Decimal());
  const std::size_t label = std::max({top.size(), bottom.size(), zero.size()});
  const auto row = [&](const std::string& text, const auto& cell) {
    std::string line = PadColumnsLeft(text, label) + " |";
    for (const long bar : bars) line += cell(bar);
    TrimEnd(line);
    lines.push_back(line);
  };
  static constexpr const char* kRising[] = {" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  for (long r = scale.up; r-- > 0;) {
    row(r == scale.up - 1 ? top : "", [&](long bar) -> std::string {
      const long cell = bar > 0 ? std::clamp(bar - r * 8, 0L, 8L) : 0;
      if (!style.utf8) return cell >= 4 ? "#" : cell > 0 ? "." : " ";
      return kRising[cell];
    });
  }
  row(zero, [&](long) -> std::string { return style.utf8 ? "─" : "-"; });
  for (long r = 0; r < scale.down; ++r) {
    row(r == scale.down - 1 ? bottom : "", [&](long bar) -> std::string {
      // A loss hangs from the zero line; its last cell shows its upper part.
      const long cell = bar < 0 ? std::clamp(-bar - r * 8, 0L, 8L) : 0;
      if (!style.utf8) return cell >= 4 ? "#" : cell > 0 ? "." : " ";
      return cell == 8 ? "█" : cell >= 4 ? "▀" : cell > 0 ? "▔" : " ";
    });
  }
  if (cards > values.size()) {
    const std::string note =
        "the last " + std::to_string(values.size()) + " of " + std::to_string(cards) + " cards";
    const std::size_t indent = label + 2;
    lines.push_back(indent + note.size() <= style.width ? std::string(indent, ' ') + note : note);
  }
  return lines;
}

void SeasonAmounts::See(const Entry& entry) {
  // An amendment's row shows the figures it replaced, its change among them.
  if (entry.kind == Entry::Kind::kCard || entry.kind == Entry::Kind::kAmendment) {
    house.See(entry.house);
    broadcast.See(entry.broadcast);
    type_columns = std::max(type_columns, Columns(CardTypeName(entry.type)));
  }
  if (entry.kind == Entry::Kind::kAmendment) change.See(entry.replaced);
  change.See(entry.change);
  total.See(entry.total);
}

HistoryLayout HistoryLayout::For(std::size_t width, bool marks, const SeasonAmounts& amounts) {
  HistoryLayout layout;
  layout.marks = marks;
  layout.type_width = std::clamp(amounts.type_columns, kType, kMostType);
  const auto fixed = [&layout] {
    return kDate + (layout.marks ? kMarks + 1 : 0) + 1 + (layout.type ? layout.type_width + 1 : 0) +
           (layout.attendance ? kAttendance + 1 : 0) +
           (layout.house ? layout.house_gate.width + 1 : 0) +
           (layout.broadcast ? layout.broadcast_revenue.width + 1 : 0) + (layout.change.width + 1) +
           (layout.total ? layout.total_money.width + 1 : 0);
  };
  const auto too_narrow = [&] { return fixed() + kLeastName > width; };
  if (too_narrow()) layout.attendance = false;
  if (too_narrow()) layout.broadcast = false;
  if (too_narrow()) layout.house = false;
  if (too_narrow()) layout.total_money.width = kMoney;
  if (too_narrow()) layout.type = false;
  if (too_narrow()) layout.total = false;
  // The room the name leaves beyond its least, for the amounts in full.
  std::size_t room = width > fixed() + kLeastName ? width - fixed() - kLeastName : 0;
  layout.change = ColumnFor(amounts.change, layout.change.width, room);
  if (layout.total) layout.total_money = ColumnFor(amounts.total, layout.total_money.width, room);
  if (layout.house) layout.house_gate = ColumnFor(amounts.house, kMoney, room);
  if (layout.broadcast) layout.broadcast_revenue = ColumnFor(amounts.broadcast, kMoney, room);
  layout.name = std::clamp(width > fixed() ? width - fixed() : 1, std::size_t{1}, kMostName);
  return layout;
}

std::size_t HistoryLayout::description() const {
  return name + (type ? type_width + 1 : 0) + (attendance ? kAttendance + 1 : 0) +
         (house ? house_gate.width + 1 : 0) + (broadcast ? broadcast_revenue.width + 1 : 0);
}

History::History(const HistoryStyle& style, bool marks, const SeasonAmounts& amounts)
    : style_(style), layout_(HistoryLayout::For(style.width, marks, amounts)) {}

std::string History::Heading() const {
  std::string line = PadColumns("Date", kDate);
  if (layout_.marks) AddColumn(line, std::string(kMarks, ' '));
  AddColumn(line, PadColumns("Name", layout_.name));
  if (layout_.type) AddColumn(line, PadColumns("Type", layout_.type_width));
  if (layout_.attendance) AddColumn(line, PadColumnsLeft("Attendance", kAttendance));
  if (layout_.house) AddColumn(line, PadColumnsLeft("House gate", layout_.house_gate.width));
  if (layout_.broadcast) {
    AddColumn(line, PadColumnsLeft("Broadcast", layout_.broadcast_revenue.width));
  }
  AddColumn(line, PadColumnsLeft("Change", layout_.change.width));
  if (layout_.total) AddColumn(line, PadColumnsLeft("Total", layout_.total_money.width));
  return line + "\n";
}

std::string History::Row(const Entry& entry) {
  std::string line;
  Row(entry, line);
  return line;
}

void History::Row(const Entry& entry, std::string& out) {
  const bool card = entry.kind == Entry::Kind::kCard;
  const bool live = card && !entry.reversed;
  last_total_ = entry.total;
  if (card && !start_) start_ = entry.total - entry.change;
  const bool reversal = entry.kind == Entry::Kind::kReversal;
  const bool amendment = entry.kind == Entry::Kind::kAmendment;
  const bool reversed = (card || amendment) && entry.reversed;
  // An amendment standing shows the figures it replaced, struck: its change
  // is counted on its card's row.
  const bool replaced = amendment && entry.on_card;
  const bool figures = card || replaced;
  seen_[0] = seen_[0] || (reversed && !entry.late);
  seen_[1] = seen_[1] || (reversal && !entry.late);
  seen_[2] = seen_[2] || (entry.late && !reversed && !reversal && !replaced && !entry.amended);
  seen_[3] = seen_[3] || (reversed && entry.late);
  seen_[4] = seen_[4] || (reversal && entry.late);
  seen_[5] = seen_[5] || entry.amended;
  seen_[6] = seen_[6] || replaced;

  // The row's cells, each made without a string of its own (but the rare
  // name or amount that needs one), then written into room made at the end
  // of `out`: as many bytes as the cells and their padding can take.
  std::string_view name = entry.name;
  if (card && entry.number != 0) {
    // A card's name after its number, by which --amend names it.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, entry.number);
    static_cast<void>(error);
    numbered_name_.assign("#");
    numbered_name_.append(digits, end);
    numbered_name_ += ' ';
    numbered_name_ += name;
    name = numbered_name_;
  }
  std::size_t name_width = layout_.name;
  if (!figures) {
    name_width = layout_.description();
    // A reversal the program wrote, too long for its columns, is shown by
    // its card's name: its mark says what it is.
    if (reversal && layout_.marks && Columns(name) > name_width &&
        name.starts_with("reversal of ")) {
      name.remove_prefix(std::string_view("reversal of ").size());
    }
  }
  std::size_t name_columns = name.size();
  if (name.size() > name_width ||
      !std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
    // Not a name of printable ASCII that fits, as nearly every one is.
    fitted_name_ = FitColumns(name, name_width, style_.utf8);
    name = fitted_name_;
    name_columns = Columns(name);
  }
  const bool show_type = figures && layout_.type, show_attendance = figures && layout_.attendance,
             show_house = figures && layout_.house, show_broadcast = figures && layout_.broadcast;
  const std::string_view type_label = show_type ? CardTypeName(entry.type) : std::string_view();
  char counted[kShortMoney], house_text[kFitted], broadcast_text[kFitted], change_text[kFitted],
      total_text[kFitted];
  const std::string_view count =
      show_attendance ? Counted(entry.attendance, counted, spare_[0]) : std::string_view();
  const AmountColumn& house_column = layout_.house_gate;
  const AmountColumn& broadcast_column = layout_.broadcast_revenue;
  const AmountColumn& change_column = layout_.change;
  const AmountColumn& total_column = layout_.total_money;
  const Decimal& change = replaced ? entry.replaced : entry.change;
  std::string_view amounts[] = {
      show_house ? InColumn(entry.house, house_column, house_text, spare_[1]) : std::string_view(),
      show_broadcast ? InColumn(entry.broadcast, broadcast_column, broadcast_text, spare_[2])
                     : std::string_view(),
      {},
      layout_.total ? InColumn(entry.total, total_column, total_text, spare_[4])
                    : std::string_view()};
  // A house show's change is its house gate: written once, when the two
  // columns write alike.
  amounts[2] = show_house && change == entry.house && house_column.unit == change_column.unit &&
                       house_column.width == change_column.width
                   ? amounts[0]
                   : InColumn(change, change_column, change_text, spare_[3]);
  std::string_view shown_type = type_label, shown_count = count;
  if (replaced && style_.utf8) {
    shown_type = Strike(type_label, struck_[0]);
    shown_count = Strike(count, struck_[1]);
    for (std::size_t i = 0; i < 3; ++i) amounts[i] = Strike(amounts[i], struck_[2 + i]);
  }

  const std::size_t start = out.size();
  out.resize(start + entry.show_date.size() + kDate + 3 + name.size() + name_width + 1 +
             shown_type.size() + layout_.type_width + 1 + shown_count.size() + kAttendance + 1 +
             amounts[0].size() + amounts[1].size() + amounts[2].size() + amounts[3].size() +
             house_column.width + broadcast_column.width + change_column.width +
             total_column.width + 4 + 1);
  char* const first = out.data() + start;
  char* at = first;
  const auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  const auto pad = [&at](std::size_t count_of) {
    std::memset(at, ' ', count_of);
    at += count_of;
  };
  // A space, then `text` padded on the right (left) or on the left (right).
  const auto left = [&](std::string_view text, std::size_t columns, std::size_t width) {
    *at++ = ' ';
    put(text);
    if (columns < width) pad(width - columns);
  };
  const auto right = [&](std::string_view text, std::size_t columns, std::size_t width) {
    *at++ = ' ';
    if (columns < width) pad(width - columns);
    put(text);
  };
  put(entry.show_date);
  if (entry.show_date.size() < kDate) pad(kDate - entry.show_date.size());
  if (layout_.marks) {
    // One letter: a reversed card (or amendment) R, a reversal U, an
    // amended card A, an amendment standing a, an entry made late L; a
    // reversed card or a reversal made late in lower case.
    const char mark = entry.kind == Entry::Kind::kReversal ? (entry.late ? 'u' : 'U')
                      : entry.reversed                     ? (entry.late ? 'r' : 'R')
                      : entry.amended                      ? 'A'
                      : replaced                           ? 'a'
                      : entry.late                         ? 'L'
                                                           : ' ';
    *at++ = ' ';
    *at++ = mark;
  }
  left(name, name_columns, name_width);
  if (show_type) left(shown_type, ColumnsOf(type_label), layout_.type_width);
  if (show_attendance) right(shown_count, ColumnsOf(count), kAttendance);
  // Amounts are ASCII: a column a byte (a stroke over each, none).
  const std::size_t strokes = replaced && style_.utf8 ? 3 : 1;
  if (show_house) right(amounts[0], amounts[0].size() / strokes, house_column.width);
  if (show_broadcast) right(amounts[1], amounts[1].size() / strokes, broadcast_column.width);
  right(amounts[2], amounts[2].size() / strokes, change_column.width);
  if (layout_.total) right(amounts[3], amounts[3].size(), total_column.width);
  while (at > first && at[-1] == ' ') --at;
  *at++ = '\n';
  out.resize(static_cast<std::size_t>(at - out.data()));

  if (!live) {
    ++(card ? reversed_ : entries_);
    return;
  }
  ++cards_;
  Totals& totals = MonthTotals(entry.month())[TypeIndex(entry.type)];
  ++totals.cards;
  // A whole attendance is counted as a number (while the count stays below
  // 2^63); any other that reads as a number, as a Decimal.
  if (std::uint64_t whole = 0;
      WholeCount(entry.attendance, whole) && totals.counted < (std::uint64_t{1} << 63) - whole) {
    totals.counted += whole;
  } else if (const std::optional<Decimal> attendance = Decimal::Parse(entry.attendance)) {
    totals.attendance += *attendance;
  }
  totals.change += entry.change;
  // The first of equal changes stays the best (or worst).
  if (!best_ || Compare(entry.change, best_->change) > 0) {
    best_ = Noted{entry.show_date, entry.name, entry.change};
  }
  if (!worst_ || Compare(entry.change, worst_->change) < 0) {
    worst_ = Noted{entry.show_date, entry.name, entry.change};
  }
  recent_.Add(entry.total, style_.width);
  recent_changes_.Add(entry.change, style_.width);
}

std::array<History::Totals, 5>& History::MonthTotals(std::string_view month) {
  // Cards come month after month: the last month's totals, found again.
  // Those of a month done with are added to the season's by type and to
  // the month's own.
  if (last_month_ == by_month_.end() || last_month_->first != month) {
    if (last_month_ != by_month_.end()) {
      for (std::size_t i = 0; i < month_types_.size(); ++i) {
        Add(by_type_[i], month_types_[i]);
        Add(last_month_->second, month_types_[i]);
      }
    }
    month_types_ = {};
    last_month_ = by_month_.try_emplace(std::string(month)).first;
  }
  return month_types_;
}

void History::Add(Totals& totals, const Totals& more) {
  if (more.cards == 0) return;
  totals.cards += more.cards;
  totals.attendance += more.Attendance();
  totals.change += more.change;
}

std::string History::Labelled(std::string_view label, const Decimal& amount) const {
  // The amount whole when the label leaves it room, else shortened.
  const std::string money = Money(amount);
  const std::size_t room = style_.width > money.size() + 2 ? style_.width - money.size() - 2 : 0;
  if (Columns(label) <= room) return FitColumns(label, room, style_.utf8) + ", " + money + "\n";
  if (room >= 12) return FitColumns(label, room, style_.utf8) + ", " + money + "\n";
  const std::string shortened = FittedMoney(amount, 8);
  const std::size_t left =
      style_.width > shortened.size() + 2 ? style_.width - shortened.size() - 2 : 0;
  return FitColumns(label, left, style_.utf8) + ", " + shortened + "\n";
}

std::string History::TotalsTable(std::string_view heading,
                                 const std::vector<std::pair<std::string, Totals>>& rows) const {
  std::string text = PadColumns(heading, kTotalsLabel);
  AddColumn(text, PadColumnsLeft("Cards", kTotalsCards));
  AddColumn(text, PadColumnsLeft("Attendance", kTotalsAttendance));
  // The changes in full where the width leaves them room beyond the
  // table's 40 columns, else all shortened alike.
  AmountRange changes;
  for (const auto& row : rows) changes.See(row.second.change);
  constexpr std::size_t kTotalsWidth = kTotalsLabel + kTotalsCards + kTotalsAttendance + kMoney + 3;
  std::size_t room = style_.width > kTotalsWidth ? style_.width - kTotalsWidth : 0;
  const AmountColumn change = ColumnFor(changes, kMoney, room);
  AddColumn(text, PadColumnsLeft("Change", change.width));
  text += '\n';
  char buffer[kFitted];
  std::string spare;
  for (const auto& [label, totals] : rows) {
    std::string line = PadColumns(FitColumns(label, kTotalsLabel, style_.utf8), kTotalsLabel);
    AddColumn(line, PadColumnsLeft(GroupThousands(std::to_string(totals.cards)), kTotalsCards));
    AddColumn(line, PadColumnsLeft(Count(totals.Attendance().ToString()), kTotalsAttendance));
    AddColumn(line, PadColumnsLeft(InColumn(totals.change, change, buffer, spare), change.width));
    text += line + "\n";
  }
  return text;
}

std::string History::Ending() const {
  std::string text;
  // What the marks mean, for those the table shows.
  static constexpr const char* kMeanings[] = {"R  reversed by a later reversal (U)",
                                              "U  the reversal of a card",
                                              "L  entered late; dated by its show",
                                              "r  reversed, and entered late",
                                              "u  a reversal entered late",
                                              "A  amended: as its last amendment says",
                                              "a  an amendment: the figures it replaced"};
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    if (seen_[i]) text += std::string(kMeanings[i]) + "\n";
  }
  text += "\n";
  if (cards_ == 0) {
    return text + (start_ ? "No card stands: each card recorded was reversed.\n"
                          : "No cards recorded yet.\n");
  }
  const std::size_t recorded = cards_ + reversed_;
  const std::string cards = "Season: " + std::to_string(recorded) +
                            (recorded == 1 ? " card" : " cards") + ReversedAmong(reversed_);
  const std::string season = entries_ == 0
                                 ? cards
                                 : cards + " and " + std::to_string(entries_) +
                                       (entries_ == 1 ? " other entry" : " other entries");
  // Each line within the width: the change on a line of its own when it
  // does not fit beside the counts, the other entries too when they do not
  // fit beside the cards, and amounts shortened when need be.
  const Decimal change = last_total_ - *start_;
  const std::string beside = season + ", change " + Money(change);
  if (beside.size() <= style_.width) {
    text += beside + "\n";
  } else {
    const std::string label = "Change: ";
    text += season.size() <= style_.width || entries_ == 0
                ? season + "\n"
                : cards + "\nOther entries: " + std::to_string(entries_) + "\n";
    text += label +
            FittedMoney(change, style_.width > label.size() ? style_.width - label.size() : 0) +
            "\n";
  }
  text += Labelled("Best card: " + best_->date + " " + best_->name, best_->change);
  text += Labelled("Worst card: " + worst_->date + " " + worst_->name, worst_->change);

  // The totals with those of the last month, not yet added in.
  std::array<Totals, 5> by_type = by_type_;
  std::vector<std::pair<std::string, Totals>> months(by_month_.begin(), by_month_.end());
  for (std::size_t i = 0; i < month_types_.size(); ++i) {
    Add(by_type[i], month_types_[i]);
    for (auto& [month, totals] : months) {
      if (month == last_month_->first) Add(totals, month_types_[i]);
    }
  }
  std::vector<std::pair<std::string, Totals>> types;
  for (std::size_t i = 0; i < by_type.size(); ++i) {
    if (by_type[i].cards == 0) continue;
    types.emplace_back(
        i < std::size(kCardKinds) ? std::string(kCardKinds[i].name) : std::string(kOtherCardType),
        by_type[i]);
  }
  // Appended piece by piece (g++ 12 warns falsely, -Wrestrict, on a literal
  // + a temporary string).
  for (const std::string& part :
       {std::string("\n"), TotalsTable("Type", types), std::string("\n"),
        TotalsTable("Month", months), std::string("\nMoney after each card:\n"),
        Charted(recent_.InOrder()), std::string("\nChange of each card:\n"),
        Charted(recent_changes_.InOrder())}) {
    text += part;
  }
  return text;
}

std::vector<Decimal> History::Last::InOrder() const {
  std::vector<Decimal> ordered(values.begin() + static_cast<long>(next), values.end());
  ordered.insert(ordered.end(), values.begin(), values.begin() + static_cast<long>(next));
  return ordered;
}

std::string History::Charted(std::vector<Decimal> shown) const {
  // As many of the last cards as fit beside the labels of all those kept.
  std::size_t label = Money(Decimal()).size();
  for (const Decimal& value : shown) label = std::max(label, Money(value).size());
  const std::size_t columns = style_.width > label + 2 ? style_.width - label - 2 : 1;
  if (shown.size() > columns) shown.erase(shown.begin(), shown.end() - static_cast<long>(columns));
  std::string text;
  for (const std::string& line : Chart(shown, cards_, style_)) text += line + "\n";
  return text;
}

}  // namespace zr::season
