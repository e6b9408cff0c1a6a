/*
 * Builds the plan's HTML page as one string, from the page start through the answers, the table of
 * changes and the notes to the best plan's figures. The table is drawn in two passes over the best
 * option of each cell: the first finds the largest change, the second shades every cell against
 * it. Text from the card, the names and the journal goes through EscapeHtml as it is added, so
 * helpers hand over plain text.
 */
#include "plan/plan_page.h"

#include <string_view>
#include <utility>
#include <vector>

#include "card/kinds.h"
#include "dialogue/number_format.h"
#include "plan/plan_text.h"
#include "season/money.h"
#include "season/report.h"

namespace zr::plan {
namespace {

using season::Decimal;
using season::EscapeHtml;

// The plan's own rules, after the report's style sheet: cells shaded by
// their change in four steps each way, losses hatched, the bests outlined;
// their colours printed as they show.
constexpr std::string_view kPlanStyle = R"(
table.plan td, table.plan th { white-space: nowrap; }
table.plan td { text-align: right; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
td.gain.g1 { background-color: #edf2fa; }
td.gain.g2 { background-color: #d3e0f2; }
td.gain.g3 { background-color: #b3c9e8; }
td.gain.g4 { background-color: #8fb0dc; }
td.loss { background-image: repeating-linear-gradient(135deg, transparent 0 5px,
  rgba(155, 28, 28, 0.35) 5px 7px); }
td.loss.g1 { background-color: #fcf0f0; }
td.loss.g2 { background-color: #f7dada; }
td.loss.g3 { background-color: #f0c0c0; }
td.loss.g4 { background-color: #e8a3a3; }
td.row-best { font-weight: bold; outline: 2px solid #333; outline-offset: -2px; }
td.table-best { outline: 3px double #000; outline-offset: -3px; }
.choice { color: #333; font-size: 0.9em; }
.mark { font-weight: bold; }
)";

// A change signed as the page shows it: +$1.00, -$1.00, $0.00.
std::string Signed(const Decimal& amount) {
  const std::string money = season::Money(amount);
  // Only the plus is added here; a loss already has its minus from Money, and zero stays unsigned.
  return Compare(amount, Decimal()) > 0 ? "+" + money : money;
}

// The shade of `change` among changes as large as `largest`: 1 to 4.
int Shade(const Decimal& change, double largest) {
  // `largest` must be above zero. That holds because only cells with a change other than zero are
  // shaded, and each of them took part in finding the largest. Among changes up to $346,500.00 a
  // loss of $43.80 has a share near 0.0001 and gets shade 1; a share of exactly 0.75 gets 3.
  const double value = change.ToFloat();
  const double share = (value < 0 ? -value : value) / largest;
  return share > 0.75 ? 4 : share > 0.5 ? 3 : share > 0.25 ? 2 : 1;
}

// Both texts are escaped here, so callers must pass them unescaped or they would be escaped twice.
std::string Item(const std::string& term, const std::string& value) {
  return "<div><dt>" + EscapeHtml(term) + "</dt><dd>" + EscapeHtml(value) + "</dd></div>\n";
}

// The card's answers the plan was made from, as they were answered.
std::vector<std::pair<std::string, std::string>> Answers(const CardFigures& card) {
  const auto count = [](float value) { return FormatNumber(value); };
  std::vector<std::pair<std::string, std::string>> answers = {
      {"Card type", count(card.type)},
      {"Matches", count(card.matches)},
      {"Five-star matches", count(card.five)},
      {"Four-star matches", count(card.four)},
      {"Three-star matches", count(card.three)},
      {"Two-star matches", count(card.two)},
      {"One-star matches", count(card.one)},
      {"Negative matches", count(card.bad)},
      {"DUD matches", count(card.dud)},
      {"Gimmick matches", count(card.gimmick)},
      {"Title matches", count(card.title)},
      {"Heavyweight title match", card.world == 'Y' ? "Y" : "N"},
      {"Titles changed hands", count(card.change)}};
  // The kind's name is added to the first answer, so the card type has to stay at index 0. A type
  // that matches no kind keeps its bare number.
  for (const CardKind& kind : kCardKinds) {
    if (card.type == kind.code) answers[0].second += " (" + std::string(kind.name) + ")";
  }
  if (card.type == 1) answers.emplace_back("Kind of PPV", count(card.broadcast.PPVtype));
  return answers;
}

}  // namespace

std::string PlanHtml(const Plan& plan, const std::optional<Decimal>& now,
                     const std::string& journal_name) {
  // The string first holds the plan's title for a moment: the next statement reads it while
  // building the page start, and only then replaces it.
  std::string html = PlanTitle(plan);
  html = season::PageStart("Card plan", kPlanStyle) + "<section>\n<h1>Card plan</h1>\n" +
         "<p class=\"source\">" + EscapeHtml(html) +
         (journal_name.empty() ? "" : "; the money from " + EscapeHtml(journal_name)) + "</p>\n";
  html += "<h2>The card's answers</h2>\n<dl class=\"headline\">\n";
  for (const auto& [term, value] : Answers(plan.answers)) html += Item(term, value);
  html +=
      "</dl>\n<h2>Change by arena and advertising</h2>\n<table class=\"plan\">\n<thead><tr>"
      "<th scope=\"col\">Arena</th>";
  for (const std::string_view level : kAdvertisingNames) {
    html += "<th scope=\"col\" class=\"n\">" + EscapeHtml(std::string(level)) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  // The largest change, gain or loss, has to be known before the first cell is drawn, or early
  // cells would be shaded on a different scale from later ones.
  double largest = 0;
  for (int arena = 1; arena <= kArenas; ++arena) {
    for (int level = 0; level < kLevels; ++level) {
      const double value = plan.CellBest(arena, level).money.change.ToFloat();
      largest = std::max(largest, value < 0 ? -value : value);
    }
  }
  for (int arena = 1; arena <= kArenas; ++arena) {
    html +=
        "<tr><th scope=\"row\">" + EscapeHtml(std::string(kArenaNames[arena - 1].name)) + "</th>";
    for (int level = 0; level < kLevels; ++level) {
      const Option& cell = plan.CellBest(arena, level);
      // The sign comes from the exact decimals, so a change of zero gets neither shade nor
      // hatching and does not reach Shade.
      const int sign = Compare(cell.money.change, Decimal());
      std::string cls = sign > 0   ? "gain g" + std::to_string(Shade(cell.money.change, largest))
                        : sign < 0 ? "loss g" + std::to_string(Shade(cell.money.change, largest))
                                   : "zero";
      std::string mark;
      // The table's best is also the best of its row, so it is tested first: it takes both classes
      // but only the one mark. Comparing addresses works because these methods return references
      // into the same vector.
      if (&cell == &plan.Best()) {
        cls += " row-best table-best", mark = "#";
      } else if (&cell == &plan.RowBest(arena)) {
        cls += " row-best", mark = "*";
      }
      html += "<td class=\"" + cls + "\">" + Signed(cell.money.change);
      // The mark tells which broadcast choice won the cell; types without choices have a null
      // pointer here.
      if (cell.choice != nullptr) {
        html += " <span class=\"choice\">" + EscapeHtml(std::string(cell.choice->mark)) + "</span>";
      }
      if (!mark.empty()) html += " <span class=\"mark\">" + mark + "</span>";
      html += "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
  for (const std::string& note : PlanNotes(plan)) {
    html += "<p class=\"key\">" + EscapeHtml(note) + "</p>\n";
  }
  html +=
      "<p class=\"key\">A gain is signed + and shaded blue; a loss is signed - and hatched red; "
      "the deeper the shade, the larger the amount.</p>\n"
      "<h2>The best plan</h2>\n<dl class=\"headline\">\n";
  for (const Figure& figure : OptionFigures(plan, plan.Best(), now)) {
    html += Item(figure.label, figure.value);
  }
  // The main, body and html elements closed here are not opened in this function, so PageStart has
  // to have opened them.
  return html + "</dl>\n</section>\n</main>\n</body>\n</html>\n";
}

}  // namespace zr::plan
