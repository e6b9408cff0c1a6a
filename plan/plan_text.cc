#include "plan/plan_text.h"

#include <algorithm>
#include <string_view>

#include "season/card_transaction.h"
#include "season/history.h"
#include "season/history_text.h"
#include "season/money.h"

namespace zr::plan {
namespace {

using season::AmountColumn;
using season::ColumnMoney;
using season::Decimal;
using season::FittedMoney;
using season::Money;
using season::PadColumns;
using season::PadColumnsLeft;

// The columns of the table: the arena's short name, and in each cell a
// space, the amount, the broadcast choice's mark (for a type with choices)
// and the mark of a best.
constexpr std::size_t kLabel = 14;
// The narrowest column of amounts: any column shortened to one unit fits
// it ("-$999.9K"), but one with amounts beyond the trillions ("-$1.2e+15").
constexpr std::size_t kLeastAmount = 8;
// The labels of the best plan in full.
constexpr std::size_t kFigureLabel = 17;
constexpr std::size_t kLeastWidth = 40;

std::string_view KindName(float type) {
  if (type == 1) return "a pay-per-view";
  if (type == 2) return "a television card";
  if (type == 4) return "an internet broadcast";
  return "a house show";
}

// `text` in lines of at most `width` columns, broken at its spaces.
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out, line;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return out + line + "\n";
}

void TrimEnd(std::string& line) {
  while (line.ends_with(' ')) line.pop_back();
}

// The mark of a best: '#' the best of all, '*' the best of its arena.
char BestMark(const Plan& plan, const Option& option) {
  if (&option == &plan.Best()) return '#';
  if (&option == &plan.RowBest(option.arena)) return '*';
  return ' ';
}

std::string_view ChoiceMark(const Option& option) {
  return option.choice != nullptr ? option.choice->mark : std::string_view();
}

// The column of the changes of `options`, laid out as the history lays out
// a money column: at least `least` characters, in full while `room` lasts
// (less by what it takes), else every change in one unit.
AmountColumn ChangeColumn(const std::vector<const Option*>& options, std::size_t least,
                          std::size_t& room) {
  season::AmountRange range;
  for (const Option* option : options) range.See(option->money.change);
  return season::ColumnFor(range, least, room);
}

// The table, each advertising level's column as wide as the room `width`
// leaves lets its changes be, from the left; empty when even the narrowest
// columns do not fit.
std::string Table(const Plan& plan, std::size_t width) {
  const std::size_t choice = plan.answers.type == 1 || plan.answers.type == 2 ? 1 : 0;
  std::vector<const Option*> cells[kLevels];
  std::size_t narrowest[kLevels] = {};
  std::size_t least_width = kLabel;
  for (int level = 0; level < kLevels; ++level) {
    for (int arena = 1; arena <= kArenas; ++arena)
      cells[level].push_back(&plan.CellBest(arena, level));
    std::size_t none = 0;
    narrowest[level] = ChangeColumn(cells[level], kLeastAmount, none).width;
    least_width += 1 + narrowest[level] + choice + 1;
  }
  if (least_width > width) return {};
  std::size_t room = width - least_width;
  AmountColumn columns[kLevels];
  for (int level = 0; level < kLevels; ++level) {
    columns[level] = ChangeColumn(cells[level], narrowest[level], room);
  }

  std::string text = PadColumns("Arena", kLabel);
  for (int level = 0; level < kLevels; ++level) {
    text += PadColumnsLeft(kAdvertisingNames[level], 1 + columns[level].width);
    text.append(choice + 1, ' ');
  }
  TrimEnd(text);
  text += '\n';
  for (int arena = 1; arena <= kArenas; ++arena) {
    std::string line = PadColumns(kArenaNames[arena - 1].short_name, kLabel);
    for (int level = 0; level < kLevels; ++level) {
      const Option& cell = plan.CellBest(arena, level);
      line += ' ';
      line += PadColumnsLeft(ColumnMoney(cell.money.change, columns[level]), columns[level].width);
      line += ChoiceMark(cell);
      line += BestMark(plan, cell);
    }
    TrimEnd(line);
    text += line + "\n";
  }
  return text;
}

// The best of each arena, a line each: for a width the table does not fit.
std::string List(const Plan& plan, std::size_t width) {
  const std::size_t choice = plan.answers.type == 1 || plan.answers.type == 2 ? 2 : 0;
  const std::size_t fixed = kLabel + 1 + 9 + choice + 1;  // the name, the level, the choice
  std::vector<const Option*> bests;
  for (int arena = 1; arena <= kArenas; ++arena) bests.push_back(&plan.RowBest(arena));
  std::size_t room = width - fixed - 1 - kLeastAmount;
  const AmountColumn amount = ChangeColumn(bests, kLeastAmount, room);
  const std::string_view terms = plan.answers.type == 1   ? ", celebrities"
                                 : plan.answers.type == 2 ? ", channel"
                                                          : "";
  std::string text = Wrapped(
      "The best of each arena: its advertising" + std::string(terms) + " and change.", width);
  for (int arena = 1; arena <= kArenas; ++arena) {
    const Option& best = plan.RowBest(arena);
    std::string line = PadColumns(kArenaNames[arena - 1].short_name, kLabel) + " " +
                       PadColumns(kAdvertisingNames[best.advertising], 9);
    // Appended piece by piece (g++ 12 warns falsely, -Wrestrict, on a
    // literal + a temporary string).
    if (choice > 0) {
      line += ' ';
      line += ChoiceMark(best);
    }
    line += ' ';
    line += PadColumnsLeft(ColumnMoney(best.money.change, amount), amount.width);
    line += BestMark(plan, best);
    TrimEnd(line);
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string CountText(float count) {
  std::string digits = season::TagNumber(count);
  const bool negative = digits.starts_with('-');
  if (negative) digits.erase(0, 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return season::TagNumber(count);
  std::string text = negative ? "-" : "";
  text += season::GroupThousands(digits);
  return text;
}

std::string PlanTitle(const Plan& plan) {
  return "The change of " + std::string(KindName(plan.answers.type)) +
         " by arena and advertising (the house gate and the broadcast revenue)";
}

std::vector<std::string> PlanNotes(const Plan& plan) {
  std::vector<std::string> notes = {"* the best of its arena, # the best of all."};
  if (plan.answers.type == 2) {
    notes.emplace_back(
        "The figure after each amount is the channel: 1 local UHF station, 2 minor cable "
        "station, 3 major cable station, 4 major network.");
  }
  if (plan.answers.type == 1) {
    notes.emplace_back(
        "The mark after each amount is the celebrities: n none, a appear, w appear and wrestle.");
  }
  notes.emplace_back("Ties go to the choice that costs least, then to the smaller arena.");
  return notes;
}

std::vector<Figure> OptionFigures(const Plan& plan, const Option& option,
                                  const std::optional<Decimal>& now, bool short_names) {
  const ArenaName& arena = kArenaNames[option.arena - 1];
  const CardFigures& card = option.card;
  std::vector<Figure> figures = {
      {"Arena", std::string(short_names ? arena.short_name : arena.name) + " (" +
                    std::to_string(option.arena) + ")"},
      {"Advertising", std::string(kAdvertisingNames[option.advertising]) + " (" +
                          std::to_string(option.advertising) + ")"}};
  const BroadcastTerms terms = BroadcastTermsOf(plan.answers.type);
  if (option.choice != nullptr) {
    std::string choice(option.choice->name);
    if (plan.answers.type == 2) choice += " (" + std::to_string(option.choice->code) + ")";
    figures.push_back({std::string(terms.choice), choice});
  }
  figures.push_back(
      {"Attendance", CountText(card.attendance) + " of " + CountText(card.capacity) + " seats"});
  const auto money = [&figures](std::string_view label, const Decimal& amount) {
    figures.push_back({std::string(label), Money(amount), amount});
  };
  money("Ticket money", option.money.gate);
  money("Merchandise", option.money.merchandise);
  money("House gate", option.money.house());
  if (!terms.rating.empty()) {
    figures.push_back({std::string(terms.rating), season::TagNumber(RatingOf(card))});
    money(terms.revenue, option.money.revenue);
  }
  money("Change", option.money.change);
  if (now) {
    money("Money now", *now);
    money("Money after", MoneyAfter(option, *now));
  }
  return figures;
}

std::string PlanText(const Plan& plan, std::size_t width, const std::optional<Decimal>& now) {
  width = std::max(width, kLeastWidth);
  std::string text = Wrapped(PlanTitle(plan) + ":", width);
  std::string table = Table(plan, width);
  text += table.empty() ? List(plan, width) : table;
  for (const std::string& note : PlanNotes(plan)) text += Wrapped(note, width);
  text += "\nThe best plan:\n";
  const std::size_t room = width - kFigureLabel;
  for (const bool short_names : {false, true}) {
    const std::vector<Figure> figures = OptionFigures(plan, plan.Best(), now, short_names);
    if (!short_names && figures.front().value.size() > room) continue;
    for (const Figure& figure : figures) {
      std::string value = figure.value;
      // An amount too long is shortened; a count loses its seats.
      if (value.size() > room) {
        value =
            figure.amount ? FittedMoney(*figure.amount, room) : value.substr(0, value.find(' '));
      }
      text += PadColumns(figure.label, kFigureLabel) + value + "\n";
    }
    break;
  }
  return text;
}

}  // namespace zr::plan
