// The pieces of a chart drawn as inline SVG: coordinates written the same
// on every system, a vertical scale's ticks, slot labels that never touch,
// bars from a zero line. It knows values, labels and drawings only, not what
// they count, so any page can draw with it; the text it writes is escaped.
#ifndef ZR_SEASON_SVG_CHART_H_
#define ZR_SEASON_SVG_CHART_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zr::season {

// `text` with &, <, >, " and ' written as character references, so that it
// shows as itself in an HTML or SVG text or attribute value.
//   "<a href=\"x\">" -> "&lt;a href=&quot;x&quot;&gt;"
std::string EscapeHtml(const std::string& text);

// The whole number nearest `x`, halves away from zero, for |x| below 2^62
// (coordinates and counts); written out so the program needs no maths
// library.
//   2.5 -> 3, -2.5 -> -3, 1e30 -> 4'000'000'000'000'000'000
long long Nearest(double x);

// `value` in decimal digits.
//   -1234 -> "-1234"
std::string Integer(long long value);

// A coordinate to a tenth: "12.3", "-4", "0.5".
//   12.34 -> "12.3"
std::string Coordinate(double x);

// A chart's drawing: its width in the drawing's units, where its plot runs
// across, and what its ids end in (a page may draw one chart at several
// widths).
struct Frame {
  double width, left, right;
  std::string_view suffix;
};

// A vertical scale: the values `low` to `high` drawn from `bottom` up to
// `top`, with its ticks (each value and its label, lowest first).
struct Axis {
  double top, bottom, low, high;
  std::vector<std::pair<double, std::string>> ticks;

  // Where `value` stands.
  //   {top 10, bottom 110, low 0, high 100}: 25 -> 85
  double Y(double value) const { return top + (high - value) / (high - low) * (bottom - top); }
};

// The charts' text, in the drawing's units.
inline constexpr double kFont = 13;

// The width that `characters` characters of the charts' text take, or
// more: the widest digits of the page's fonts take 0.64 of their size.
//   10 -> 83.2
double TextWidth(std::size_t characters);

// One tick of `axis`: a line across `frame`'s plot ("zero" at 0, else
// "grid") and `label` left of it.
//   (0 to 100 from 110 up to 10, {720, 92, 708}, 0, "$0") -> "<g class=\"tick\"><line
//   class=\"zero\" x1=\"92\" x2=\"708\" y1=\"110\" y2=\"110\"/><text x=\"86\" y=\"114\"
//   text-anchor=\"end\">$0</text></g>\n"
std::string Tick(const Axis& axis, const Frame& frame, double value, const std::string& label);

// The ticks of `axis` at zero when `zero` (to draw over the bars), else the
// others.
//   (ticks at 0 and 50, ..., false) -> the tick at 50 alone
std::string Ticks(const Axis& axis, const Frame& frame, bool zero);

// The opening of an SVG chart, `width` by `height`, with its title and
// text equivalent, their ids `id`-title and `id`-desc.
//   ("money", 720, 224, "Money", "The money") -> "<svg ... viewBox=\"0 0 720 224\" ...
//   <title id=\"money-title\">Money</title>\n<desc id=\"money-desc\">The money</desc>\n"
std::string SvgStart(const std::string& id, double width, double height, const std::string& title,
                     const std::string& desc);

// Labels under the slots of a chart, `step` wide from `frame.left`, classed
// `cls`, their baseline at `y`: as many as fit without touching, the first
// slot's, the last's, then those halfway between, each centred under its own
// slot's mark or, near the drawing's edge, moved no further than the edge of
// its own slot. A label that would still not fit is left out, so no label
// ever stands under another mark.
//   three slots of 200 from 92, "2026-12-01" ... -> the three, at 192, 392, 592
std::string SlotLabels(const std::vector<std::string_view>& labels, const Frame& frame, double step,
                       double y, std::string_view cls);

// A bar `width` wide at `x` from the zero line of `axis` to `value`: a gain
// above it, solid; a `loss` below it, hatched (Hatch); at least 3.5 high,
// however small its value; `title` its text.
//   (0 to 100 from 110 up to 10, 92, 20, 25, false, "x") -> "<rect class=\"gain\" x=\"92\"
//   y=\"85\" width=\"20\" height=\"25\"><title>x</title></rect>\n"
std::string Bar(const Axis& axis, double x, double width, double value, bool loss,
                const std::string& title);

// The pattern of the losses, in a drawing of its own that every chart's
// bars refer to: a pattern in a chart the style sheet hides would draw
// nothing.
//   -> "<svg class=\"defs\" aria-hidden=\"true\" ... id=\"loss-hatch\" ...</svg>\n"
std::string Hatch();

}  // namespace zr::season

#endif  // ZR_SEASON_SVG_CHART_H_
