// Feeds arbitrary text to the season journal's reader as a journal and
// checks what must hold for every text: reading ends without a crash; the
// text read in two pieces (split where its first byte says) reads as it does
// whole, and so does the text posted in batches of as many transactions as
// its second byte says; the plain reader reads it as the fast one does,
// entry for entry, to the same balance or refusal; and a card recorded after
// a journal that reads always balances, asserts whole cents and reads back
// with the balance it asserts, by both readers. The text's first line, read
// as a tag line, gives the card tags the general tag reader finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "season/card_tags.h"
#include "season/card_transaction.h"
#include "season/journal.h"
#include "season/money.h"
#include "season/plain_journal.h"
#include "season/reading_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The plain reader's reading of `text` is the fast one's, entries and all.
void CheckReadersAgree(std::string_view text) {
  zr::season::EntriesRead plain;
  plain.reading = zr::season::ReadPlainJournal(text, &plain.entries);
  Check(zr::season::ReadingText(plain) ==
        zr::season::ReadingText(zr::season::ReadWithEntries(text)));
}

// The card tags of a tag line read in one pass (their colons found sixteen
// bytes at a time) are those the general tag reader finds, name by name.
void CheckCardTags(std::string_view text) {
  const std::string_view line = text.substr(0, text.find('\n'));
  const zr::season::CardTagValues values = zr::season::CardTagValuesOf(line);
  for (std::size_t tag = 0; tag < values.size(); ++tag) {
    Check(values[tag] == zr::season::TagValue(line, zr::season::kCardTagNames[tag]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zr::season::JournalReading whole = zr::season::ReadJournal(text);
  CheckReadersAgree(text);
  CheckCardTags(text);

  zr::season::JournalReader batched({}, size > 1 ? 1u + data[1] % 5u : 1u);
  const bool posted = batched.Feed(text) && batched.Finish();
  Check(posted == whole.good);
  Check(batched.error().line == whole.error.line);
  Check(batched.error().message == whole.error.message);
  if (posted) Check(batched.cash() == whole.cash);

  zr::season::JournalReader pieces;
  const std::size_t split = size > 0 ? data[0] % (size + 1) : 0;
  const bool read = pieces.Feed(std::string_view(text).substr(0, split)) &&
                    pieces.Feed(std::string_view(text).substr(split)) && pieces.Finish();
  Check(read == whole.good);
  if (!whole.good) {
    Check(pieces.error().line == whole.error.line);
    return 0;
  }
  Check(pieces.cash() == whole.cash);
  Check(pieces.last_date() == whole.last_date);

  // A card of any total, recorded after the journal's balance.
  zr::CardFigures card;
  card.type = 2, card.capacity = 15000, card.advertisingcost = 5000, card.attendance = 8000;
  card.gate = 20000, card.merchandise = 5280.125f, card.housegate = 5280.125f;
  card.TVRevenue = 15200.0009765625f;
  card.newtotal = size > 0 ? static_cast<float>(data[0]) * 1234.567f - 100000 : 0;
  const std::optional<zr::season::CardRecord> record =
      zr::season::CardTransaction(card, whole.cash, "9999-12-31");
  Check(record.has_value());
  Check(zr::season::RoundToCents(record->after) == record->after);  // whole cents
  std::string journal = text;
  if (!journal.empty() && journal.back() != '\n') journal += '\n';
  journal += "\n" + record->text;
  const zr::season::JournalReading after = zr::season::ReadJournal(journal);
  CheckReadersAgree(journal);
  Check(after.good);
  Check(after.cash == record->after);
  return 0;
}
