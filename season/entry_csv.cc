#include "season/entry_csv.h"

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
    case Entry::Kind::kOther:
      break;
  }
  return "entry";
}

}  // namespace

std::string CsvHeader() {
  return "date,name,kind,attendance,house_gate,broadcast,change,total,reversed,late,entered\r\n";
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
  const bool card = entry.kind == Entry::Kind::kCard;
  std::string row = entry.show_date;
  const auto field = [&row](std::string_view text) {
    row += ',';
    row += text;
  };
  field(CsvField(entry.name));
  field(CsvField(Kind(entry)));
  field(CsvField(entry.attendance));
  field(card ? Amount(entry.house) : "");
  field(card ? Amount(entry.broadcast) : "");
  field(Amount(entry.change));
  field(Amount(entry.total));
  field(entry.reversed ? "yes" : "no");
  field(entry.late ? "yes" : "no");
  field(entry.date);
  row += "\r\n";
  return row;
}

}  // namespace zr::season
