#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "season/money.h"
#include "season/report_parts.h"
#include "season/svg_chart.h"

namespace zr::season::report_parts {
namespace {

// Whole numbers get thousands separators; anything else is shown as written.
std::string Count(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::string(text);
  }
  std::string grouped = negative ? "-" : "";
  grouped += GroupThousands(digits);
  return grouped;
}

std::string Cell(const std::string& text, const char* cls = nullptr) {
  std::string cell = cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>");
  return cell + text + "</td>";
}

// A row of the table of entries. Each cell is classed by its column, so
// that a phone's style folds the columns it has no room for under the row.
std::string EntryRow(const Entry& entry) {
  const bool card = entry.kind == Entry::Kind::kCard;
  // An amendment standing shows the figures it replaced, struck: its change
  // is counted on its card's row.
  const bool replaced = entry.kind == Entry::Kind::kAmendment && entry.on_card;
  const bool figures = card || replaced;
  const auto struck = [replaced](const std::string& text) {
    return replaced && !text.empty() ? "<del>" + text + "</del>" : text;
  };
  // The marks, as HTML: a date kept whole on its line.
  std::string note;
  if (entry.reversed) note = "reversed";
  if (entry.kind == Entry::Kind::kReversal) note = "reversal";
  if (entry.amended) note = "amended";
  if (replaced)
    note = "the figures it replaced, struck; its change is on card " +
           std::to_string(entry.number) + "'s row";
  const std::string entered = "<span class=\"d\">" + EscapeHtml(entry.date) + "</span>";
  if (entry.late && entry.kind == Entry::Kind::kReversal) {
    // Dated by its card's show, entered later.
    note += ", entered on " + entered;
  } else if (entry.late) {
    if (!note.empty()) note += "; ";
    note += "entered late, on " + entered;
  }
  std::string row = entry.reversed ? "<tr class=\"reversed\">" : "<tr>";
  row += Cell(EscapeHtml(entry.show_date), "d");
  row +=
      Cell((card && entry.number != 0 ? "#" + std::to_string(entry.number) + " " : std::string()) +
               Isolated(entry.name) +
               (note.empty() ? "" : " <span class=\"note\">(" + note + ")</span>"),
           "name");
  row += Cell(figures                                ? struck(TypeLabel(entry.type))
              : entry.kind == Entry::Kind::kReversal ? "reversal"
                                                     : "entry",
              "type second");
  row += Cell(figures ? struck(EscapeHtml(Count(entry.attendance))) : "", "n attendance second");
  row += Cell(figures ? struck(Money(entry.house)) : "", "n house second");
  row += Cell(figures ? struck(Money(entry.broadcast)) : "", "n broadcast second");
  row += Cell(replaced ? struck(Money(entry.replaced)) : Money(entry.change), "n change");
  row += Cell(Money(entry.total), "n total");
  row += "</tr>\n";
  // The booker's note under its card's row.
  if (!entry.note.empty()) {
    row += "<tr class=\"cardnote\"><td class=\"d\"></td><td colspan=\"7\">Note: " +
           Isolated(entry.note) + "</td></tr>\n";
  }
  return row;
}

// The totals by month of the whole season, every column by the show's
// date: the cards not reversed and their change; the change of every entry
// of the month (a reversal's in the month of the card it takes back, where
// the two cancel); the money at the month's end, the row before plus the
// month's change. An entry that an older journal dates before its opening
// balance is counted in the opening balance's month, and said.
//   opening 12-01 $5,000, a card of 12-31 entered on 01-02 (-$100), a
//   sponsor of 01-05 ($50) -> 2026-12: 1 card, -$100.00, $4,900.00 at its
//   end; 2027-01: $50.00, $4,950.00
std::string MonthTable(const std::deque<Entry>& entries) {
  struct Month {
    std::size_t cards = 0;
    Decimal cards_change = {};
    Decimal change = {};
  };
  const auto opening = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) {
    return entry.kind == Entry::Kind::kOpening;
  });
  std::vector<const Entry*> before_opening;
  std::map<std::string, Month> months;
  for (const Entry& entry : entries) {
    std::string_view month = entry.reversed_month.empty() ? entry.month() : entry.reversed_month;
    if (opening != entries.end() && entry.show_date < opening->show_date) {
      before_opening.push_back(&entry);
      month = opening->month();
    }
    Month& counted = months[std::string(month)];
    counted.change = counted.change + entry.change;
    if (entry.kind == Entry::Kind::kCard && !entry.reversed) {
      ++counted.cards;
      counted.cards_change = counted.cards_change + entry.change;
    }
  }
  std::string html =
      "<h2>Totals by month</h2>\n<table class=\"months fold\">\n<thead><tr><th "
      "class=\"d\">Month</th><th class=\"n cards second\">Cards</th><th class=\"n cardschange "
      "second\">Cards' change</th><th class=\"n change\">Change</th><th class=\"n money\">Money "
      "at the month's end</th></tr></thead>\n<tbody>\n";
  Decimal money = entries.front().total - entries.front().change;
  for (const auto& [name, month] : months) {
    money = money + month.change;
    html += "<tr>" + Cell(name, "d") +
            Cell(GroupThousands(Integer(static_cast<long long>(month.cards))), "n cards second") +
            Cell(Money(month.cards_change), "n cardschange second") +
            Cell(Money(month.change), "n change") + Cell(Money(money), "n money") + "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
  html +=
      "<p class=\"explain\">Every column counts by the show's date, a card entered late in its "
      "show's month. Cards: the cards not reversed, and Cards' change their change. Change: the "
      "change of every entry of the month, cards and other entries, a reversal's in the month of "
      "the card it takes back, where the two cancel. Money at the month's end: the money after "
      "every entry dated up to the month's last day, the row before plus the month's change.</p>\n";
  if (!before_opening.empty()) {
    constexpr std::size_t kNamed = 10;
    html += "<p class=\"said\">" +
            Plural(before_opening.size(), "entry is dated", "entries are dated") +
            " before the opening balance of " + EscapeHtml(opening->show_date) +
            " and counted in its month: ";
    for (std::size_t i = 0; i < before_opening.size() && i < kNamed; ++i) {
      const Entry& entry = *before_opening[i];
      html += (i > 0 ? "; " : "") + EscapeHtml(entry.show_date) + " " + Isolated(entry.name) +
              ", " + Signed(entry.change);
    }
    if (before_opening.size() > kNamed) {
      html += "; and " + Plural(before_opening.size() - kNamed, "more", "more");
    }
    html += ".</p>\n";
  }
  return html;
}

}  // namespace

std::string EntriesTable(const std::deque<Entry>& entries, std::size_t recorded_cards,
                         const ReportLimits& limits) {
  std::size_t from = 0;
  if (recorded_cards > limits.table_cards) {
    std::size_t seen = 0;
    for (std::size_t i = entries.size(); i-- > 0;) {
      if (entries[i].kind == Entry::Kind::kCard && ++seen == limits.table_cards) {
        from = i;
        break;
      }
    }
  }
  std::string html = "<section class=\"entries\">\n<h2>Entries</h2>\n";
  if (from > 0) {
    html += "<p class=\"said\">The most recent " + Plural(limits.table_cards, "card", "cards") +
            " of " + GroupThousands(Integer(static_cast<long long>(recorded_cards))) +
            ", with the entries among them (" + Plural(entries.size() - from, "entry", "entries") +
            " of " + GroupThousands(Integer(static_cast<long long>(entries.size()))) +
            "); the monthly totals below cover the whole season.</p>\n";
  }
  html +=
      "<table class=\"entries fold\">\n<thead><tr><th class=\"d\">Date</th><th "
      "class=\"name\">Name</th><th class=\"type second\">Type</th><th class=\"n attendance "
      "second\">Attendance</th><th class=\"n house second\">House gate</th><th class=\"n "
      "broadcast second\">Broadcast</th><th class=\"n change\">Change</th><th class=\"n "
      "total\">Total</th></tr></thead>\n<tbody>\n";
  for (std::size_t i = from; i < entries.size(); ++i) html += EntryRow(entries[i]);
  html += "</tbody>\n</table>\n";
  html +=
      "<p class=\"explain\">Date: the show's date (for a card entered late, the day of its show). "
      "Type: the card's type; \"entry\" is the booker's own entry (the opening balance, a "
      "sponsor, the wrestlers' pay), \"reversal\" takes a card back. Attendance, House gate (the "
      "ticket money and the merchandise less the arena and the advertising) and Broadcast (the "
      "card's TV, PPV or internet revenue) are the card's own. Change: what the entry did to the "
      "promotion's money; Total: the money after it, in the journal's order. The headline's "
      "cards are every card recorded, the reversed ones said; its other entries all the others, "
      "reversals and amendments among them. A card's note, given when it was recorded, stands "
      "under its row.</p>\n";
  return html + MonthTable(entries);
}

}  // namespace zr::season::report_parts
