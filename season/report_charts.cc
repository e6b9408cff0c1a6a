#include <algorithm>
#include <charconv>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card/kinds.h"
#include "season/money.h"
#include "season/report_parts.h"
#include "season/svg_chart.h"

namespace zr::season::report_parts {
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

// The change of the cards not reversed by card type and by month (or, when
// the months are more than `limits.month_bars`, by year), side by side.
std::string TotalsPair(const std::vector<const Entry*>& live, const ReportLimits& limits) {
  // In the order of the kinds, then every other type under kOtherCardType.
  std::vector<Total> types(std::size(kCardKinds) + 1);
  for (std::size_t i = 0; i < std::size(kCardKinds); ++i) {
    types[i].label = kCardKinds[i].name;
  }
  types.back().label = kOtherCardType;
  for (const Entry* card : live) {
    std::size_t i = 0;
    while (i < std::size(kCardKinds) && kCardKinds[i].tag != card->type) ++i;
    ++types[i].cards;
    types[i].change = types[i].change + card->change;
  }
  std::erase_if(types, [](const Total& total) { return total.cards == 0; });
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

}  // namespace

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

}  // namespace zr::season::report_parts
