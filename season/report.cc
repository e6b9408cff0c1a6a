#include "season/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "season/card_record.h"
#include "season/money.h"
#include "season/report_parts.h"
#include "season/svg_chart.h"

namespace zr::season {

namespace report_parts {

std::string Signed(const Decimal& amount) {
  const std::string text = Money(amount);
  return text.starts_with('-') || text == "$0.00" ? text : "+" + text;
}

std::string TypeLabel(std::string_view type) {
  if (type == "house") return "House";
  if (type == "tv") return "TV";
  if (type == "ppv") return "PPV";
  if (type == "internet") return "Internet";
  return "Other";
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  std::string text = GroupThousands(Integer(static_cast<long long>(count)));
  text += ' ';
  text += count == 1 ? one : many;
  return text;
}

std::string Isolated(const std::string& name) { return "<bdi>" + EscapeHtml(name) + "</bdi>"; }

}  // namespace report_parts

using report_parts::EntriesTable;
using report_parts::Isolated;
using report_parts::Plural;
using report_parts::Signed;
using report_parts::TypeLabel;

namespace {

// ---------------------------------------------------------------------------
// Numbers and dates, the same bytes on every system.

double Value(const Decimal& amount) { return static_cast<double>(amount.ToFloat()); }

// Days since 1970-01-01 of a YYYY-MM-DD date (the proleptic Gregorian
// calendar).
long long Days(std::string_view date) {
  const auto number = [&date](std::size_t at, std::size_t length) {
    int value = 0;
    std::from_chars(date.data() + at, date.data() + at + length, value);
    return value;
  };
  if (date.size() < 10) return 0;
  int y = number(0, 4);
  const int m = number(5, 2), d = number(8, 2);
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long long>(era) * 146097 + doe - 719468;
}

// The YYYY-MM-DD date of a count of days since 1970-01-01.
std::string DateOf(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2 ? 1 : 0;
  char text[16];
  std::string year = Integer(y);
  while (year.size() < 4) year.insert(0, 1, '0');
  text[0] = static_cast<char>('0' + m / 10), text[1] = static_cast<char>('0' + m % 10);
  text[2] = static_cast<char>('0' + d / 10), text[3] = static_cast<char>('0' + d % 10);
  return year + "-" + std::string(text, 2) + "-" + std::string(text + 2, 2);
}

// The Monday that starts the week of `date` (1970-01-01 was a Thursday).
std::string WeekOf(std::string_view date) {
  const long long days = Days(date);
  const long long weekday = ((days + 3) % 7 + 7) % 7;  // Monday 0
  return DateOf(days - weekday);
}

// ---------------------------------------------------------------------------
// SHA-256, for the Content-Security-Policy's hash of the page's one style
// sheet: the page then applies no style but its own.

std::string Sha256Base64(std::string_view data) {
  static constexpr std::uint32_t kK[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto rotate = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  std::string message(data);
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  message += static_cast<char>(0x80);
  while (message.size() % 64 != 56) message += '\0';
  for (int i = 7; i >= 0; --i) message += static_cast<char>((bits >> (i * 8)) & 0xff);
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j) {
        w[i] = (w[i] << 8) |
               static_cast<unsigned char>(message[block + static_cast<std::size_t>(i * 4 + j)]);
      }
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25);
      const std::uint32_t choose = (e & f) ^ (~e & g);
      const std::uint32_t t1 = k + s1 + choose + kK[i] + w[i];
      const std::uint32_t s0 = rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22);
      const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + majority;
      k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
  }
  unsigned char digest[32];
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) {
      digest[i * 4 + j] = static_cast<unsigned char>(h[i] >> (24 - j * 8));
    }
  }
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < 32; i += 3) {
    const unsigned triple = static_cast<unsigned>(digest[i]) << 16 |
                            (i + 1 < 32 ? static_cast<unsigned>(digest[i + 1]) << 8 : 0U) |
                            (i + 2 < 32 ? static_cast<unsigned>(digest[i + 2]) : 0U);
    text += kAlphabet[(triple >> 18) & 63];
    text += kAlphabet[(triple >> 12) & 63];
    text += i + 1 < 32 ? kAlphabet[(triple >> 6) & 63] : '=';
    text += i + 2 < 32 ? kAlphabet[triple & 63] : '=';
  }
  return text;
}

// ---------------------------------------------------------------------------
// The page's one style sheet: on screen a column of readable width, the
// charts drawn narrow on a phone and the tables' further columns folded
// under their rows on a phone or a narrow tablet; in print the headline and the charts on the first
// page, the tables after it with their header on every page and no row cut across two, each page's
// margins naming the promotion, the season and the page. Gains and losses differ in fill (solid,
// hatched) as well as colour, and by their side of the zero line.
constexpr std::string_view kStyle = R"(
:root { color: #1a1a1a; background: #fff; }
body { font-family: "Noto Sans", "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  font-size: 14px; line-height: 1.35; margin: 0 auto; max-width: 1000px; padding: 16px; }
h1 { font-size: 1.6em; margin: 0 0 2px; overflow-wrap: anywhere; }
h2 { font-size: 1.15em; margin: 14px 0 4px; }
.source { margin: 0 0 8px; color: #444; overflow-wrap: anywhere; }
.headline { display: flex; flex-wrap: wrap; gap: 2px 20px; margin: 0 0 6px; }
.headline div { display: flex; gap: 6px; white-space: nowrap; }
.headline dt { font-weight: bold; }
.headline dd { margin: 0; }
.headline .long { flex-basis: 100%; white-space: normal; min-width: 0; overflow-wrap: anywhere; }
figure { margin: 4px 0; break-inside: avoid; }
figcaption { font-weight: bold; font-size: 0.95em; }
.pair { display: flex; gap: 12px; }
.pair figure { flex: 1 1 0; min-width: 0; }
svg { display: block; width: 100%; height: auto; }
svg.defs { position: absolute; width: 0; height: 0; }
.narrow { display: none; }
svg text { font-size: 13px; fill: #333; }
.axis { stroke: #555; stroke-width: 1; }
.zero { stroke: #000; stroke-width: 1.5; }
.grid { stroke: #ccc; stroke-width: 0.6; }
.money { fill: none; stroke: #1f4e8c; stroke-width: 1.6; }
.mark { fill: #1f4e8c; }
.gain { fill: #1f4e8c; }
.loss { fill: url(#loss-hatch); stroke: #9b1c1c; stroke-width: 0.8; }
.hatch { stroke: #9b1c1c; stroke-width: 1.5; }
.key { font-size: 0.85em; color: #444; margin: 0; }
.amounts { columns: 20em; column-gap: 24px; list-style: none; margin: 2px 0 6px; padding: 0;
  font-size: 0.85em; }
.amounts li { display: flex; gap: 6px; break-inside: avoid; }
.amounts .what { flex: 1 1 auto; min-width: 0; overflow-wrap: anywhere; color: #444; }
.amounts .n, .amounts .d { white-space: nowrap; }
table { border-collapse: collapse; width: 100%; font-size: 0.85em; }
th, td { padding: 2px 5px; border-bottom: 1px solid #ddd; vertical-align: top; }
th { text-align: left; border-bottom: 1.5px solid #333; background: #f2f2f2; }
td.n, th.n { text-align: right; white-space: nowrap; }
td.d { white-space: nowrap; }
td.name { overflow-wrap: anywhere; min-width: 0; }
tr.reversed td { color: #666; text-decoration: line-through; }
tr.cardnote td { font-style: italic; color: #444; overflow-wrap: anywhere; }
tr:has(+ tr.cardnote) td { border-bottom: none; }
tr.reversed .note { display: inline-block; text-decoration: none; }
.note { font-style: italic; }
.note .d { white-space: nowrap; }
.said { font-size: 0.9em; color: #444; }
.explain { font-size: 0.85em; color: #444; margin: 4px 0 10px; }
@media screen and (max-width: 767.98px), print and (max-width: 679.98px) {
  .pair { display: block; }
}
@media (max-width: 671.98px) {
  .wide { display: none; }
  .narrow { display: block; }
}
@media screen and (max-width: 767.98px) {
  table.fold { display: grid; font-size: 0.8em; }
  table.fold th, table.fold td { padding: 2px 3px; }
  table.entries { grid-template-columns: auto minmax(0, 1fr) auto auto; }
  table.months { grid-template-columns: auto auto auto; }
  table.fold thead, table.fold tbody { display: contents; }
  table.fold tr { display: grid; grid-column: 1 / -1; grid-template-columns: subgrid;
    border-bottom: 1px solid #ddd; }
  table.fold thead tr { border-bottom: 1.5px solid #333; background: #f2f2f2; }
  table.fold th, table.fold td { border-bottom: none; }
  table.fold .second { grid-row: 2; font-size: 0.92em; color: #555; }
  table.fold td.second:empty { display: none; }
  table.entries tr.cardnote td.d { display: none; }
  table.entries tr.cardnote td { grid-column: 1 / -1; }
  table.entries .change { grid-area: 1 / 3; }
  table.entries .total { grid-area: 1 / 4; }
  table.entries .type { grid-column: 1; }
  table.entries .attendance { grid-column: 2; }
  table.entries .house { grid-column: 3; }
  table.entries .broadcast { grid-column: 4; }
  table.months .change { grid-area: 1 / 2; }
  table.months .money { grid-area: 1 / 3; }
  table.months .cards { grid-column: 1; }
  table.months .cardschange { grid-column: 2; }
}
@page { margin: 12mm; }
@media print {
  body { font-size: 9.5pt; max-width: none; padding: 0; }
  .first { break-after: page; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  tr.cardnote { break-before: avoid; }
  th { background: none; }
  .wide svg { max-width: 640px; }
}
)";

// `text` as a CSS string's contents: a backslash, a quote, a line end or
// other control character, and < and > (which could end the style element)
// written as escapes.
//   "A \"B\" </style>" -> "A \22 B\22  \3c /style\3e "
std::string EscapeCss(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>') {
      escaped += '\\';
      if (byte >= 16) escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
      escaped += ' ';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The printed pages' margins, after the style sheet: the promotion's name
// at the top left, the season at the top right, "page N of M" at the
// bottom.
std::string PrintedMargins(std::string_view title, std::string_view season) {
  constexpr std::string_view kBox = "font: 8pt \"DejaVu Sans\", Arial, sans-serif; color: #444;";
  return "@page { margin: 14mm 12mm 12mm;\n  @top-left { content: \"" + EscapeCss(title) + "\"; " +
         std::string(kBox) + " }\n  @top-right { content: \"" + EscapeCss(season) + "\"; " +
         std::string(kBox) +
         " }\n  @bottom-right { content: \"page \" counter(page) \" of \" counter(pages); " +
         std::string(kBox) + " }\n}\n";
}

// ---------------------------------------------------------------------------

// One mark of a chart: a card, or the cards of a week, month or year.
struct Mark {
  std::string label;      // the date, or the week's, month's or year's name
  std::string what = {};  // the card's name, or "N cards"
  Decimal total = {};     // the money after it
  Decimal change = {};    // its cards' change
  std::size_t cards = 0;
};

enum class Grouping { kCard, kWeek, kMonth, kYear };

std::string GroupKey(Grouping grouping, const std::string& date) {
  switch (grouping) {
    case Grouping::kWeek:
      return WeekOf(date);
    case Grouping::kMonth:
      return date.substr(0, 7);
    case Grouping::kYear:
      return date.substr(0, 4);
    case Grouping::kCard:
      break;
  }
  return date;
}

// The marks of the live cards, one per card when they fit, else per week,
// month or year, whichever first fits.
std::vector<Mark> Marks(const std::vector<const Entry*>& cards, std::size_t limit,
                        Grouping& grouping) {
  std::vector<Mark> marks;
  for (const Grouping g : {Grouping::kCard, Grouping::kWeek, Grouping::kMonth, Grouping::kYear}) {
    grouping = g;
    marks.clear();
    if (g == Grouping::kCard && cards.size() > limit) continue;
    std::string key;
    std::string_view last_date;  // cards of one date share their key
    for (const Entry* card : cards) {
      if (g == Grouping::kCard) {
        marks.push_back(Mark{.label = card->show_date,
                             .what = card->name,
                             .total = card->total,
                             .change = card->change,
                             .cards = 1});
        continue;
      }
      if (marks.empty() || card->date != last_date) {
        last_date = card->date;
        if (std::string this_key = GroupKey(g, card->date); marks.empty() || this_key != key) {
          key = std::move(this_key);
          marks.push_back(Mark{.label = g == Grouping::kWeek ? "week of " + key : key});
        }
      }
      Mark& mark = marks.back();
      mark.total = card->total;
      mark.change = mark.change + card->change;
      ++mark.cards;
    }
    if (g != Grouping::kCard) {
      for (Mark& mark : marks) mark.what = Plural(mark.cards, "card", "cards");
    }
    if (marks.size() <= limit) break;
  }
  return marks;
}

std::string GroupingWord(Grouping grouping) {
  switch (grouping) {
    case Grouping::kWeek:
      return "week";
    case Grouping::kMonth:
      return "month";
    case Grouping::kYear:
      return "year";
    case Grouping::kCard:
      break;
  }
  return "card";
}

// A vertical money scale over a range that always holds zero, with ticks at
// round amounts.
class Scale {
 public:
  Scale(double low, double high, double top, double bottom) : top_(top), bottom_(bottom) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // The step: 1, 2 or 5 times a power of ten (from a cent), about a
    // quarter of the range.
    const double raw = (high - low) / 4;
    step_cents_exponent_ = 0;  // the step is mantissa_ x 10^exponent cents
    double power = 0.01;
    while (power * 10 <= raw && step_cents_exponent_ < 40) power *= 10, ++step_cents_exponent_;
    mantissa_ = power >= raw ? 1 : power * 2 >= raw ? 2 : power * 5 >= raw ? 5 : 10;
    if (mantissa_ == 10) mantissa_ = 1, power *= 10, ++step_cents_exponent_;
    step_ = power * static_cast<double>(mantissa_);
    low_ticks_ = Floor(low / step_);
    high_ticks_ = Floor(high / step_);
    if (static_cast<double>(high_ticks_) * step_ < high) ++high_ticks_;
    if (high_ticks_ == low_ticks_) ++high_ticks_;  // every amount zero
    low_ = static_cast<double>(low_ticks_) * step_;
    high_ = static_cast<double>(high_ticks_) * step_;
  }

  // The scale as a chart draws it.
  Axis axis() const { return Axis{top_, bottom_, low_, high_, Ticks()}; }

  // The ticks, lowest first: each amount and its label.
  std::vector<std::pair<double, std::string>> Ticks() const {
    std::vector<std::pair<double, std::string>> ticks;
    for (long long k = low_ticks_; k <= high_ticks_; ++k) {
      // k x mantissa x 10^exponent cents, written exactly.
      std::string cents = Integer(k * mantissa_);
      if (cents != "0") cents.append(static_cast<std::size_t>(step_cents_exponent_), '0');
      const bool negative = cents.starts_with('-');
      std::string digits = cents.substr(negative ? 1 : 0);
      if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
      digits.insert(digits.size() - 2, 1, '.');
      std::string label = Money(*Decimal::Parse((negative ? "-" : "") + digits));
      if (step_cents_exponent_ >= 2 && label.ends_with(".00")) label.resize(label.size() - 3);
      if (const int unit = Unit(); unit > 0 && k != 0) {
        // Whole dollars of a round step: in millions ("$1.5M") or
        // thousands ("-$200K"), alike on the whole scale.
        std::string dollars = digits.substr(0, digits.size() - 3);
        const auto places = static_cast<std::size_t>(unit);
        if (dollars.size() <= places) dollars.insert(0, places + 1 - dollars.size(), '0');
        std::string fraction = dollars.substr(dollars.size() - places);
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        label = std::string(negative ? "-" : "") + "$" +
                GroupThousands(dollars.substr(0, dollars.size() - places)) +
                (fraction.empty() ? "" : "." + fraction) + (unit == 6 ? "M" : "K");
      }
      ticks.emplace_back(static_cast<double>(k) * step_, std::move(label));
    }
    return ticks;
  }

 private:
  // The places the labels drop: 6 (millions) for a step of $100,000 or
  // more on a scale that reaches $100,000, 3 (thousands) for a step of
  // $1,000 or more there, else 0: long amounts would not fit beside the
  // chart.
  int Unit() const {
    const double reach = std::max(high_, -low_);
    if (reach < 100'000) return 0;
    if (step_ >= 100'000) return 6;
    return step_ >= 1'000 ? 3 : 0;
  }

  static long long Floor(double x) {
    const long long n = Nearest(x);
    return static_cast<double>(n) > x ? n - 1 : n;
  }

  double top_, bottom_;
  double step_ = 1, low_ = 0, high_ = 1;
  int step_cents_exponent_ = 0;
  long long mantissa_ = 1, low_ticks_ = 0, high_ticks_ = 1;
};

constexpr Frame kWide{720, 92, 708, ""};
constexpr Frame kNarrow{360, 84, 342, "-narrow"};
constexpr Frame kHalf{360, 74, 352, ""};
constexpr double kTop = 14;

std::string DateLabels(const std::vector<Mark>& marks, const Frame& frame, double step, double y) {
  std::vector<std::string_view> labels;
  labels.reserve(marks.size());
  for (const Mark& mark : marks) labels.emplace_back(mark.label);
  return SlotLabels(labels, frame, step, y, "date");
}

std::string GroupedNote(Grouping grouping, std::size_t cards, std::size_t marks) {
  if (grouping == Grouping::kCard) return {};
  return "The " + Plural(cards, "card is", "cards are") +
         " too many to draw one by one: each mark is a " + GroupingWord(grouping) + " (" +
         Plural(marks, GroupingWord(grouping), GroupingWord(grouping) + "s") + ").";
}

// The money after each card: a line from the money before the first card
// through a mark at each card, over the zero line.
std::string MoneyChart(const std::vector<Mark>& marks, Grouping grouping, const Decimal& opening,
                       const Frame& frame) {
  constexpr double kHeight = 224, kBottom = 196;
  double low = Value(opening), high = low;
  for (const Mark& mark : marks) {
    low = std::min(low, Value(mark.total));
    high = std::max(high, Value(mark.total));
  }
  const Axis axis = Scale(low, high, kTop, kBottom).axis();
  const double step = (frame.right - frame.left) / static_cast<double>(marks.size());
  // The highest and the lowest, by the marks' own amounts.
  const Mark* highest = &marks.front();
  const Mark* lowest = &marks.front();
  for (const Mark& mark : marks) {
    if (Compare(mark.total, highest->total) > 0) highest = &mark;
    if (Compare(mark.total, lowest->total) < 0) lowest = &mark;
  }
  const std::string desc = "The money after each " + GroupingWord(grouping) + " (" +
                           Plural(marks.size(), "mark", "marks") + "): from " + Money(opening) +
                           " before the first card to " + Money(marks.back().total) + " after " +
                           marks.back().label + "; highest " + Money(highest->total) + " after " +
                           highest->label + ", lowest " + Money(lowest->total) + " after " +
                           lowest->label + ".";
  std::string svg = SvgStart("money" + std::string(frame.suffix), frame.width, kHeight,
                             "Money after each " + GroupingWord(grouping), desc);
  svg += Ticks(axis, frame, false) + Ticks(axis, frame, true);
  svg += "<line class=\"axis\" x1=\"" + Coordinate(frame.left) + "\" x2=\"" +
         Coordinate(frame.left) + "\" y1=\"" + Coordinate(kTop) + "\" y2=\"" + Coordinate(kBottom) +
         "\"/>\n";
  std::string points = Coordinate(frame.left) + "," + Coordinate(axis.Y(Value(opening)));
  for (std::size_t i = 0; i < marks.size(); ++i) {
    points += ' ';
    points += Coordinate(frame.left + (static_cast<double>(i) + 0.5) * step) + "," +
              Coordinate(axis.Y(Value(marks[i].total)));
  }
  svg += "<polyline class=\"money\" points=\"" + points + "\"/>\n<g class=\"marks\">\n";
  const double radius = std::clamp(step / 3, 0.8, 3.0);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& mark = marks[i];
    svg += "<circle class=\"mark\" cx=\"" +
           Coordinate(frame.left + (static_cast<double>(i) + 0.5) * step) + "\" cy=\"" +
           Coordinate(axis.Y(Value(mark.total))) + "\" r=\"" + Coordinate(radius) + "\"><title>" +
           EscapeHtml(Money(mark.total) + " after " + mark.label + " " + mark.what) +
           "</title></circle>\n";
  }
  svg += "</g>\n" + DateLabels(marks, frame, step, kBottom + 20);
  return svg + "</svg>\n";
}

std::string ChangeChart(const std::vector<Mark>& marks, Grouping grouping, const Frame& frame) {
  constexpr double kHeight = 204, kBottom = 176;
  double low = 0, high = 0;
  std::size_t gains = 0, losses = 0;
  for (const Mark& mark : marks) {
    low = std::min(low, Value(mark.change));
    high = std::max(high, Value(mark.change));
    (mark.change.negative() ? losses : gains) += 1;
  }
  const Axis axis = Scale(low, high, kTop, kBottom).axis();
  const double step = (frame.right - frame.left) / static_cast<double>(marks.size());
  const std::string word = GroupingWord(grouping);
  const std::string desc = "The change of the money by each " + word +
                           ", a bar from zero: " + Plural(gains, "gain", "gains") +
                           " above the zero line, " + Plural(losses, "loss", "losses") +
                           " below it, hatched.";
  std::string svg = SvgStart("change" + std::string(frame.suffix), frame.width, kHeight,
                             "Change of each " + word, desc);
  svg += Ticks(axis, frame, false) + "<g class=\"bars\">\n";
  const double width = std::max(step * 0.7, 0.4);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& mark = marks[i];
    svg += Bar(axis, frame.left + (static_cast<double>(i) + 0.5) * step - width / 2, width,
               Value(mark.change), mark.change.negative(),
               Signed(mark.change) + " " + mark.label + " " + mark.what);
  }
  svg += "</g>\n" + Ticks(axis, frame, true) + DateLabels(marks, frame, step, kBottom + 20);
  return svg + "</svg>\n";
}

// One total of a group of cards (a card type, a month).
struct Total {
  std::string label;
  std::size_t cards = 0;
  Decimal change = {};
};

// Vertical bars of totals with their labels under them, in a half-width
// chart.
std::string TotalsChart(const std::string& id, const std::string& title, const std::string& desc,
                        const std::vector<Total>& totals) {
  constexpr double kH = 212, kT = 12, kB = 186;
  const Frame& frame = kHalf;
  double low = 0, high = 0;
  for (const Total& total : totals) {
    low = std::min(low, Value(total.change));
    high = std::max(high, Value(total.change));
  }
  const Axis axis = Scale(low, high, kT, kB).axis();
  std::string svg = SvgStart(id, frame.width, kH, title, desc);
  for (const auto& [value, label] : axis.ticks) {
    svg += Tick(axis, frame, value, label);
  }
  const double step =
      (frame.right - frame.left) / static_cast<double>(std::max<std::size_t>(totals.size(), 1));
  const double width = std::max(step * 0.6, 0.6);
  svg += "<g class=\"bars\">\n";
  std::vector<std::string_view> labels;
  for (std::size_t i = 0; i < totals.size(); ++i) {
    const Total& total = totals[i];
    const double x = frame.left + (static_cast<double>(i) + 0.5) * step;
    svg +=
        Bar(axis, x - width / 2, width, Value(total.change), total.change.negative(),
            Signed(total.change) + " " + total.label + ", " + Plural(total.cards, "card", "cards"));
    labels.emplace_back(total.label);
  }
  svg += "</g>\n" + SlotLabels(labels, frame, step, kB + 18, "label");
  return svg + "</svg>\n";
}
std::string TotalsDesc(std::string_view what, const std::vector<Total>& totals) {
  std::string desc(what);
  desc += ": ";
  for (std::size_t i = 0; i < totals.size(); ++i) {
    if (i > 0) desc += "; ";
    desc += totals[i].label + " " + Plural(totals[i].cards, "card", "cards") + " " +
            Signed(totals[i].change);
  }
  return desc + ".";
}

// A name cut to at most 60 characters (at a character boundary) with "…",
// so that the headline keeps to its lines; the table shows it whole.
std::string Shortened(const std::string& name) {
  constexpr std::size_t kLongest = 60;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xc0) == 0x80) continue;
    if (++characters > kLongest - 1) {
      std::size_t rest = 0;
      for (std::size_t j = i; j < name.size(); ++j) {
        rest += (static_cast<unsigned char>(name[j]) & 0xc0) != 0x80 ? 1 : 0;
      }
      if (rest > 1) return name.substr(0, i) + "…";
      break;
    }
  }
  return name;
}

// A chart with its title shown above it: drawn once, or wide and narrow
// for the style sheet to show the one that fits; `after` under it.
std::string Figure(const std::string& title, const std::string& svg, const std::string& narrow = {},
                   const std::string& after = {}) {
  std::string figure = "<figure>\n<figcaption>" + EscapeHtml(title) + "</figcaption>\n";
  if (narrow.empty()) {
    figure += svg;
  } else {
    figure +=
        "<div class=\"wide\">\n" + svg + "</div>\n<div class=\"narrow\">\n" + narrow + "</div>\n";
  }
  return figure + after + "</figure>\n";
}

// Each mark's change written out, so that the page says which cards lost
// without a pointer: its date, its card (or "N cards"; a long name cut as
// in the headline, the table shows it whole) and the amount.
std::string AmountList(const std::vector<Mark>& marks, const std::string& what) {
  std::string list = "<ol class=\"amounts\" aria-label=\"" + EscapeHtml(what) + "\">\n";
  for (const Mark& mark : marks) {
    list += "<li><span class=\"d\">" + EscapeHtml(mark.label) + "</span> <span class=\"what\">" +
            EscapeHtml(Shortened(mark.what)) + "</span> <span class=\"n\">" + Signed(mark.change) +
            "</span></li>\n";
  }
  return list + "</ol>\n";
}

std::string Headline(const std::string& term, const std::string& value, bool wide = false) {
  return std::string(wide ? "<div class=\"long\">" : "<div>") + "<dt>" + term + "</dt><dd>" +
         value + "</dd></div>\n";
}

}  // namespace

void ReportEntries::Add(const Transaction& transaction, const Decimal& total) {
  reversals_.See(transaction);
  marks_.See(transaction);
  lines_.push_back(transaction.line);
  Entry entry = EntryOf(transaction, total);
  numbering_.Number(entry);
  if (entry.kind == Entry::Kind::kCard) {
    cards_.push_back({transaction.line, entries_.size()});
    entry.note = NoteOf(transaction.comment);
  }
  // A reversal counts in the month of the card it takes back.
  if (const std::optional<std::size_t> line = reversals_.taken_back()) {
    const auto card =
        std::lower_bound(cards_.begin(), cards_.end(), *line,
                         [](const Card& each, std::size_t wanted) { return each.line < wanted; });
    if (card != cards_.end() && card->line == *line) {
      entry.reversed_month = entries_[card->place].month();
    }
  }
  entries_.push_back(std::move(entry));
}

void ReportEntries::Finish() {
  marks_.Finish();
  for (std::size_t i = 0; i < entries_.size(); ++i) marks_.Correct(lines_[i], entries_[i]);
}

namespace {
constexpr std::string_view kTitlePrefix = "; report title: ";
}  // namespace

std::string TitleLine(std::string_view title) {
  return std::string(kTitlePrefix) + std::string(title) + "\n";
}

void RecordedTitle::See(std::string_view piece) {
  // The longest line a journal holds (its reader refuses longer ones).
  constexpr std::size_t kLongest = 1 << 20;
  std::size_t at = 0;
  while (at < piece.size()) {
    const std::size_t end = piece.find('\n', at);
    const std::string_view part =
        piece.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (line_start_) {
      line_.clear();
      candidate_ = true;
    }
    if (candidate_) {
      line_.append(part.substr(0, kLongest - std::min(line_.size(), kLongest)));
      const std::size_t compared = std::min(line_.size(), kTitlePrefix.size());
      candidate_ = std::string_view(line_).substr(0, compared) == kTitlePrefix.substr(0, compared);
    }
    if (end == std::string_view::npos) {
      line_start_ = false;
      return;
    }
    if (candidate_ && line_.size() > kTitlePrefix.size()) {
      std::string_view title = std::string_view(line_).substr(kTitlePrefix.size());
      while (!title.empty() && (title.back() == '\r' || title.back() == ' ')) {
        title.remove_suffix(1);
      }
      if (!title.empty()) title_ = title;
    }
    line_start_ = true;
    at = end + 1;
  }
}

std::string PageStart(const std::string& title, std::string_view more_style) {
  const std::string style = std::string(kStyle) + std::string(more_style);
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
         "'sha256-" +
         Sha256Base64(style) +
         "'; base-uri 'none'; form-action 'none'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         EscapeHtml(title) + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<main>\n";
}

namespace {

// The change of the cards not reversed by card type and by month (or, when
// the months are more than `limits.month_bars`, by year), side by side.
std::string TotalsPair(const std::vector<const Entry*>& live, const ReportLimits& limits) {
  std::vector<Total> types;
  for (const char* type : {"house", "tv", "ppv", "internet", "other"}) {
    Total total{.label = TypeLabel(type)};
    for (const Entry* card : live) {
      const bool known = card->type == "house" || card->type == "tv" || card->type == "ppv" ||
                         card->type == "internet";
      if (card->type == type || (std::string_view(type) == "other" && !known)) {
        ++total.cards;
        total.change = total.change + card->change;
      }
    }
    if (total.cards > 0) types.push_back(std::move(total));
  }
  Grouping period = Grouping::kMonth;
  std::vector<Total> periods;
  for (const Grouping g : {Grouping::kMonth, Grouping::kYear}) {
    // By the month (or year) each card stands for, a late one's too.
    period = g;
    std::map<std::string, Total> by_period;
    for (const Entry* card : live) {
      const std::string key = GroupKey(g, card->show_date);
      Total& total = by_period[key];
      total.label = key;
      ++total.cards;
      total.change = total.change + card->change;
    }
    periods.clear();
    for (auto& [key, total] : by_period) periods.push_back(std::move(total));
    if (periods.size() <= limits.month_bars) break;
  }
  const std::string period_word = period == Grouping::kMonth ? "month" : "year";
  return "<div class=\"pair\">\n" +
         Figure("Change by card type",
                TotalsChart("types", "Change by card type",
                            TotalsDesc("The cards' change by card type", types), types)) +
         Figure("Change by " + period_word,
                TotalsChart("months", "Change by " + period_word,
                            TotalsDesc("The cards' change by " + period_word, periods), periods),
                {},
                period == Grouping::kYear
                    ? "<p class=\"said\">Too many months to draw: each bar is a year.</p>\n"
                    : "") +
         "</div>\n</section>\n";
}

// The headline's best and worst of the cards not reversed (at least one),
// and their average attendance where a card's is a whole number.
std::string BestAndWorst(const std::vector<const Entry*>& live) {
  const Entry* best = live.front();
  const Entry* worst = live.front();
  double attendance = 0;
  std::size_t counted = 0;
  for (const Entry* card : live) {
    if (Compare(card->change, best->change) > 0) best = card;
    if (Compare(card->change, worst->change) < 0) worst = card;
    // A whole number: read as one, since the standard reading of a
    // double would bring a locale into every run's start.
    long long value = 0;
    const std::string& text = card->attendance;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
      attendance += static_cast<double>(value);
      ++counted;
    }
  }
  std::string html = Headline(
      "Best card",
      best->show_date + " " + Isolated(Shortened(best->name)) + ", " + Money(best->change), true);
  html += Headline(
      "Worst card",
      worst->show_date + " " + Isolated(Shortened(worst->name)) + ", " + Money(worst->change),
      true);
  if (counted > 0) {
    html += Headline("Average attendance",
                     GroupThousands(Integer(Nearest(attendance / static_cast<double>(counted)))));
  }
  return html;
}

// The charts of the cards not reversed, `opening` the money before the
// first; a long season's list of each mark's change, to stand after the
// charts, in `after_charts`.
std::string Charts(const std::vector<const Entry*>& live, const Decimal& opening,
                   const ReportLimits& limits, std::string& after_charts) {
  std::string html;
  Grouping grouping = Grouping::kCard;
  const std::vector<Mark> marks = Marks(live, limits.chart_marks, grouping);
  const std::string each = GroupingWord(grouping);
  const std::string note = GroupedNote(grouping, live.size(), marks.size());
  const std::string said = note.empty() ? "" : "<p class=\"said\">" + EscapeHtml(note) + "</p>\n";
  html += Hatch();
  html += Figure("Money after each " + each, MoneyChart(marks, grouping, opening, kWide),
                 MoneyChart(marks, grouping, opening, kNarrow), said);
  // Each mark's amount: under its chart, or for a long season after
  // the charts, so that the charts keep to the first printed page.
  constexpr std::size_t kListedUnder = 40;
  const std::string amounts = AmountList(marks, "The change of each " + each);
  html +=
      Figure("Change of each " + each, ChangeChart(marks, grouping, kWide),
             ChangeChart(marks, grouping, kNarrow), marks.size() <= kListedUnder ? amounts : "");
  if (marks.size() > kListedUnder) {
    after_charts = "<section class=\"amounts-all\">\n<h2>The change of each " + each + "</h2>\n" +
                   amounts + "</section>\n";
  }
  html +=
      "<p class=\"key\">Solid bars above the zero line are gains; hatched bars below it are "
      "losses. A bar is drawn at least 3 pixels high however small its amount, and each " +
      each + "'s change is written " +
      (marks.size() <= kListedUnder ? std::string("under the chart")
                                    : std::string("in the list after the charts")) +
      ". Reversed cards are left out of the charts and of the best and worst.</p>\n";

  html += TotalsPair(live, limits);
  return html;
}

}  // namespace

std::string ReportHtml(const std::deque<Entry>& entries, const std::string& journal_name,
                       const ReportLimits& limits, const std::string& title) {
  std::vector<const Entry*> live;  // the cards not reversed
  std::size_t recorded_cards = 0;
  const Entry* first_card = nullptr;
  for (const Entry& entry : entries) {
    if (entry.kind != Entry::Kind::kCard) continue;
    ++recorded_cards;
    if (first_card == nullptr) first_card = &entry;
    if (!entry.reversed) live.push_back(&entry);
  }

  const std::string dates =
      entries.empty() ? std::string() : entries.front().date + " to " + entries.back().date;
  const std::string heading = title.empty() ? "Season report" : Isolated(title);
  std::string html =
      PageStart(title.empty() ? "Season report: " + journal_name : title + ": season report",
                PrintedMargins(title.empty() ? "Season report: " + journal_name : title,
                               dates.empty() ? "" : "Season " + dates)) +
      "<section class=\"first\">\n<h1>" + heading + "</h1>\n";
  std::string source =
      title.empty() ? EscapeHtml(journal_name) : "Season report of " + EscapeHtml(journal_name);
  if (!dates.empty()) source += ", " + dates;
  html += "<p class=\"source\">" + source + "</p>\n";
  if (entries.empty()) {
    return html +
           "<p>No entry is recorded in the journal "
           "yet.</p>\n</section>\n</main>\n</body>\n</html>\n";
  }

  // The headline, counted as the history counts: the cards not reversed;
  // every other entry, a reversed card and its reversal included.
  const Decimal closing = entries.back().total;
  html += "<dl class=\"headline\">\n";
  html += Headline("Season", dates);
  html += Headline("Cards", GroupThousands(Integer(static_cast<long long>(live.size()))));
  html += Headline("Other entries",
                   GroupThousands(Integer(static_cast<long long>(entries.size() - live.size()))));
  std::string after_charts;  // a long season's list of each mark's change
  if (first_card == nullptr) {
    html += Headline("Closing balance", Money(closing));
    html += "</dl>\n<p>No cards recorded yet.</p>\n</section>\n";
  } else {
    const Decimal opening = first_card->total - first_card->change;
    html += Headline("Opening balance", Money(opening));
    html += Headline("Closing balance", Money(closing));
    html += Headline("Change", Money(closing - opening));
    if (!live.empty()) html += BestAndWorst(live);
    html += "</dl>\n";
    if (live.empty()) {
      html += "<p>Every card recorded has been reversed.</p>\n</section>\n";
    } else {
      html += Charts(live, opening, limits, after_charts);
    }
  }
  html += after_charts;

  html += EntriesTable(entries, recorded_cards, limits);
  return html + "</section>\n</main>\n</body>\n</html>\n";
}

}  // namespace zr::season
