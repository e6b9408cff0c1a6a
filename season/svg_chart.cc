/*
 * Builds SVG and HTML fragments as strings; nothing is kept between calls, so the caller joins the
 * pieces in drawing order. Values become heights through Axis::Y, horizontal places come from
 * Frame, and computed positions and sizes are written by Coordinate, which rounds with Nearest and
 * takes its digits from Integer. Titles, descriptions and labels pass through EscapeHtml on their
 * way in.
 */
#include "season/svg_chart.h"

#include <algorithm>
#include <charconv>
#include <deque>

namespace zr::season {
namespace {

// A bar's least height, in the drawing's units: 3 pixels or more on a
// drawing shown at 0.88 of its width in pixels or wider.
constexpr double kLeastBar = 3.5;

}  // namespace

// A single pass over the source, so the & of a reference just written is not escaped again: "<"
// gives "&lt;", not "&amp;lt;".
std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

long long Nearest(double x) {
  // Both bounds come before the cast, since converting a double beyond the range of long long is
  // undefined.
  if (x > 4e18) return 4'000'000'000'000'000'000LL;
  if (x < -4e18) return -4'000'000'000'000'000'000LL;
  const auto whole = static_cast<long long>(x);  // toward zero
  // The remainder keeps the sign of `x`: -2.5 leaves -2 and -0.5, hence -3.
  const double rest = x - static_cast<double>(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

std::string Integer(long long value) {
  // Room for the longest value, 19 digits and a sign, so to_chars cannot run out; it writes no
  // terminator, hence the end from result.ptr.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Coordinate(double x) {
  const long long tenths = Nearest(x * 10);
  const long long magnitude = tenths < 0 ? -tenths : tenths;
  // The sign comes from the rounded tenths: -0.04 gives "0", not "-0", while -0.5 keeps the sign
  // its whole part 0 would lose.
  std::string text = tenths < 0 ? "-" : "";
  text += Integer(magnitude / 10);
  if (magnitude % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + magnitude % 10);
  }
  return text;
}

double TextWidth(std::size_t characters) { return static_cast<double>(characters) * kFont * 0.64; }

std::string Tick(const Axis& axis, const Frame& frame, double value, const std::string& label) {
  const std::string y = Coordinate(axis.Y(value));
  return "<g class=\"tick\"><line class=\"" + std::string(value == 0 ? "zero" : "grid") +
         "\" x1=\"" + Coordinate(frame.left) + "\" x2=\"" + Coordinate(frame.right) + "\" y1=\"" +
         y + "\" y2=\"" + y + "\"/><text x=\"" + Coordinate(frame.left - 6) + "\" y=\"" +
         Coordinate(axis.Y(value) + 4) + "\" text-anchor=\"end\">" + EscapeHtml(label) +
         "</text></g>\n";
}

std::string Ticks(const Axis& axis, const Frame& frame, bool zero) {
  std::string text;
  for (const auto& [value, label] : axis.ticks) {
    if ((value == 0) == zero) text += Tick(axis, frame, value, label);
  }
  return text;
}

// `id` goes into aria-labelledby, a list parted by spaces, so it must hold none, and must differ
// between charts of one page.
std::string SvgStart(const std::string& id, double width, double height, const std::string& title,
                     const std::string& desc) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Coordinate(width) + " " +
         Coordinate(height) + "\" role=\"img\" aria-labelledby=\"" + id + "-title " + id +
         "-desc\">\n<title id=\"" + id + "-title\">" + EscapeHtml(title) + "</title>\n<desc id=\"" +
         id + "-desc\">" + EscapeHtml(desc) + "</desc>\n";
}

std::string SlotLabels(const std::vector<std::string_view>& labels, const Frame& frame, double step,
                       double y, std::string_view cls) {
  const std::size_t n = labels.size();
  // The order in which slots claim room, not the drawing order. The queue halves wide spans before
  // narrow ones: five slots give 0, 4, 2, 1, 3.
  std::vector<std::size_t> order;
  if (n > 0) order.push_back(0);
  if (n > 1) order.push_back(n - 1);
  std::deque<std::pair<std::size_t, std::size_t>> spans;
  if (n > 2) spans.emplace_back(0, n - 1);
  while (!spans.empty()) {
    const auto [from, to] = spans.front();
    spans.pop_front();
    if (to - from < 2) continue;
    const std::size_t middle = from + (to - from) / 2;
    order.push_back(middle);
    spans.emplace_back(from, middle);
    spans.emplace_back(middle, to);
  }
  struct Placed {
    double from, to, x;
    std::size_t slot;
  };
  std::vector<Placed> placed;
  const double gap = kFont / 2;
  for (const std::size_t i : order) {
    const double centre = frame.left + (static_cast<double>(i) + 0.5) * step;
    const double half = TextWidth(labels[i].size()) / 2;
    const double lowest = 2 + half, highest = frame.width - 2 - half;
    // std::clamp needs its low bound no higher than its high one; a label too wide for the drawing
    // is dropped first.
    if (lowest > highest) continue;
    const double x = std::clamp(centre, lowest, highest);
    // With a highest centre of 676.4, a label centred at 690 moves 13.6: kept in slots of 30,
    // dropped in slots of 20.
    if ((x > centre ? x - centre : centre - x) > step / 2) continue;
    const bool clear = std::none_of(placed.begin(), placed.end(), [&](const Placed& other) {
      // Spans 60.4 to 143.6 and 140.4 to 223.6 overlap, so the later claimant is dropped.
      return x - half < other.to + gap && x + half > other.from - gap;
    });
    if (clear) placed.push_back({x - half, x + half, x, i});
  }
  // Back from claiming order to slot order, so the text elements follow the chart from left to
  // right.
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.slot < b.slot; });
  std::string text;
  for (const Placed& label : placed) {
    text += "<text class=\"" + std::string(cls) + "\" x=\"" + Coordinate(label.x) + "\" y=\"" +
            Coordinate(y) + "\" text-anchor=\"middle\">" +
            EscapeHtml(std::string(labels[label.slot])) + "</text>\n";
  }
  return text;
}

std::string Bar(const Axis& axis, double x, double width, double value, bool loss,
                const std::string& title) {
  const double zero = axis.Y(0.0), y = axis.Y(value);
  // Heights grow downward in SVG, so a loss has the larger y. `loss`, not the sign of `value`,
  // picks the side.
  const double height = std::max(loss ? y - zero : zero - y, kLeastBar);
  return "<rect class=\"" + std::string(loss ? "loss" : "gain") + "\" x=\"" + Coordinate(x) +
         "\" y=\"" + Coordinate(loss ? zero : zero - height) + "\" width=\"" + Coordinate(width) +
         "\" height=\"" + Coordinate(height) + "\"><title>" + EscapeHtml(title) +
         "</title></rect>\n";
}

std::string Hatch() {
  // The stripe has no stroke of its own here; it shows only if the page styles the class hatch.
  return "<svg class=\"defs\" aria-hidden=\"true\" width=\"0\" height=\"0\"><defs><pattern "
         "id=\"loss-hatch\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\" "
         "patternTransform=\"rotate(45)\"><rect width=\"4\" height=\"4\" fill=\"#fff\"/>"
         "<line class=\"hatch\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"4\"/></pattern></defs></svg>\n";
}

}  // namespace zr::season
