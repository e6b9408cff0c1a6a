// Feeds arbitrary text to the season journal's reader as a journal and
// checks what must hold for every text: reading ends without a crash; where
// the whole journal reads, reading from its checkpoint gives the same balance
// and last date (so the start-up shortcut never changes the total); and a
// card recorded after it always balances and reads back with the total it
// asserts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "season/journal.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text.back() != '\n') text += '\n';  // the file side refuses a cut line
  const zr::season::JournalReading whole = zr::season::ReadJournal(text, true);
  if (!whole.good) return 0;

  if (const auto checkpoint = zr::season::FindCheckpoint(text, true)) {
    const zr::season::JournalReading tail =
        zr::season::ReadJournal(std::string_view(text).substr(*checkpoint), false);
    Check(tail.good);
    Check(tail.cash == whole.cash);
    Check(tail.last_date == whole.last_date);
  }

  // A card of any total, recorded after the journal's balance.
  zr::CardFigures card;
  card.type = 2, card.capacity = 15000, card.advertisingcost = 5000, card.attendance = 8000;
  card.gate = 20000, card.merchandise = 5280, card.housegate = 5280;
  card.TVRevenue = 15200.0009765625f;
  card.newtotal = size > 0 ? static_cast<float>(data[0]) * 1234.567f - 100000 : 0;
  const std::optional<std::string> record =
      zr::season::CardTransaction(card, whole.cash, "9999-12-31");
  Check(record.has_value());
  const zr::season::JournalReading after = zr::season::ReadJournal(text + "\n" + *record, true);
  Check(after.good);
  Check(after.cash == zr::season::Decimal::FromFloat(card.newtotal));
  return 0;
}
