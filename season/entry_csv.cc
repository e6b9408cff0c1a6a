#include "season/entry_csv.h"

#include <charconv>

#include "season/money.h"

namespace zr::season {
namespace {

// An amount as a plain number: two decimals when it is whole cents (every
// amount the program writes), else every decimal, so that a column sums to
// the journal's balance exactly.
//   -1432.7 -> "-1432.70"
std::string Amount(const Decimal& amount) {
  std::string text = CentsOrExact(amount);
  text.erase(text.find('$'), 1);
  return text;
}

std::string_view Kind(const Entry& entry) {
  switch (entry.kind) {
    case Entry::Kind::kCard:
      return entry.type;
    case Entry::Kind::kReversal:
      return "reversal";
    case Entry::Kind::kOpening:
      return "opening";
    case Entry::Kind::kAmendment:
      return "amendment";
    case Entry::Kind::kOther:
      break;
  }
  return "entry";
}

}  // namespace

std::string CsvHeader() {
  return "date,name,kind,attendance,house_gate,broadcast,change,total,reversed,late,entered,"
         "card,amended\r\n";
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvRow(const Entry& entry) {
  std::string row;
  AppendCsvRow(entry, row);
  return row;
}

void AppendCsvRow(const Entry& entry, std::string& row) {
  const bool card = entry.kind == Entry::Kind::kCard;
  // An amendment standing shows the figures it replaced; taken back, none.
  const bool figures = card || (entry.kind == Entry::Kind::kAmendment && entry.on_card);
  row += entry.show_date;
  // A field as it is when nothing in it needs quoting, as nearly always.
  const auto field = [&row](std::string_view text) {
    row += ',';
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      row += text;
    } else {
      row += CsvField(text);
    }
  };
  const auto amount = [&row](const Decimal& value) {
    row += ',';
    char buffer[kShortMoney];
    bool exact = false;
    if (const std::string_view cents = ShortPlainCents(value, buffer, exact);
        !cents.empty() && exact) {
      row += cents;
    } else {
      row += Amount(value);
    }
  };
  field(entry.name);
  field(Kind(entry));
  field(figures ? std::string_view(entry.attendance) : std::string_view());
  if (figures) {
    amount(entry.house);
    amount(entry.broadcast);
  } else {
    row += ",,";
  }
  amount(entry.change);
  amount(entry.total);
  row += entry.reversed ? ",yes" : ",no";
  row += entry.late ? ",yes" : ",no";
  row += ',';
  row += entry.date;
  row += ',';
  if ((card || entry.kind == Entry::Kind::kAmendment) && entry.number != 0) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, entry.number);
    static_cast<void>(error);
    row.append(digits, end);
  }
  row += entry.amended ? ",yes" : ",no";
  row += "\r\n";
}

}  // namespace zr::season
