#include "season/svg_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zr::season {
namespace {

// Halves away from zero, and far values held at the ends of the range.
TEST(SvgChart, NearestAndCoordinate) {
  struct Case {
    double x;
    long long nearest;
    std::string coordinate;
  };
  for (const Case& c : std::vector<Case>{
           {2.5, 3, "2.5"},
           {-2.5, -3, "-2.5"},
           {2.25, 2, "2.3"},  // 22.5 tenths, a half: away from zero
           {-2.25, -2, "-2.3"},
           {12.34, 12, "12.3"},
           {-4, -4, "-4"},
           {0.04, 0, "0"},
           {1234, 1234, "1234"},
           // Held at 4e18 tenths: 4e17.
           {1e30, 4'000'000'000'000'000'000LL, "400000000000000000"},
           {-1e30, -4'000'000'000'000'000'000LL, "-400000000000000000"},
       }) {
    EXPECT_EQ(Nearest(c.x), c.nearest) << c.x;
    EXPECT_EQ(Coordinate(c.x), c.coordinate) << c.x;
  }
}

// A scale from 0 at y 110 up to 100 at y 10, over a wide drawing's plot.
const Axis kHundred{10, 110, 0, 100, {{0, "$0"}, {50, "<50>"}, {100, "$100"}}};
constexpr Frame kPlot{720, 92, 708, ""};

TEST(SvgChart, TicksAreLinesAcrossThePlotWithTheirLabelsEscaped) {
  EXPECT_EQ(Tick(kHundred, kPlot, 0, "$0"),
            "<g class=\"tick\"><line class=\"zero\" x1=\"92\" x2=\"708\" y1=\"110\" "
            "y2=\"110\"/><text x=\"86\" y=\"114\" text-anchor=\"end\">$0</text></g>\n");
  const std::string grid = Ticks(kHundred, kPlot, false);
  EXPECT_EQ(grid,
            "<g class=\"tick\"><line class=\"grid\" x1=\"92\" x2=\"708\" y1=\"60\" "
            "y2=\"60\"/><text x=\"86\" y=\"64\" text-anchor=\"end\">&lt;50&gt;</text></g>\n"
            "<g class=\"tick\"><line class=\"grid\" x1=\"92\" x2=\"708\" y1=\"10\" "
            "y2=\"10\"/><text x=\"86\" y=\"14\" text-anchor=\"end\">$100</text></g>\n");
  EXPECT_EQ(Ticks(kHundred, kPlot, true), Tick(kHundred, kPlot, 0, "$0"));
}

// A bar stands on the zero line, a loss under it; however small, 3.5 high.
TEST(SvgChart, Bars) {
  const Axis both{10, 110, -100, 100, {}};  // zero at y 60
  struct Case {
    const Axis& axis;
    double value;
    bool loss;
    std::string rect;
  };
  for (const Case& c : std::vector<Case>{
           {kHundred, 25, false, "class=\"gain\" x=\"92\" y=\"85\" width=\"20\" height=\"25\""},
           {both, -50, true, "class=\"loss\" x=\"92\" y=\"60\" width=\"20\" height=\"25\""},
           {both, -1, true, "class=\"loss\" x=\"92\" y=\"60\" width=\"20\" height=\"3.5\""},
           {both, 0.5, false, "class=\"gain\" x=\"92\" y=\"56.5\" width=\"20\" height=\"3.5\""},
       }) {
    EXPECT_EQ(Bar(c.axis, 92, 20, c.value, c.loss, "a & b"),
              "<rect " + c.rect + "><title>a &amp; b</title></rect>\n")
        << c.value;
  }
}

// Each label 10 characters, 83.2 wide: under slots of 200 all three stand
// centred; under slots of 20 the first alone, as any other would touch it.
TEST(SvgChart, SlotLabelsNeverTouch) {
  const std::vector<std::string_view> three(3, "2026-12-01");
  EXPECT_EQ(SlotLabels(three, kPlot, 200, 216, "date"),
            "<text class=\"date\" x=\"192\" y=\"216\" text-anchor=\"middle\">2026-12-01</text>\n"
            "<text class=\"date\" x=\"392\" y=\"216\" text-anchor=\"middle\">2026-12-01</text>\n"
            "<text class=\"date\" x=\"592\" y=\"216\" text-anchor=\"middle\">2026-12-01</text>\n");
  const std::vector<std::string_view> five(5, "2026-12-01");
  EXPECT_EQ(SlotLabels(five, kPlot, 20, 216, "date"),
            "<text class=\"date\" x=\"102\" y=\"216\" text-anchor=\"middle\">2026-12-01</text>\n");
  EXPECT_EQ(SlotLabels({}, kPlot, 20, 216, "date"), "");
}

}  // namespace
}  // namespace zr::season
