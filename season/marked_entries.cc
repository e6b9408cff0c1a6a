#include "season/marked_entries.h"

#include <optional>

#include "platform/file.h"
#include "season/card_tags.h"
#include "season/feed.h"
#include "season/journal.h"
#include "season/journal_file.h"

namespace zr::season {
namespace {

// Feeds a journal reader one pass of the file; false, with the reason
// (none when `each` stopped it), when the file or its text cannot be read.
bool ReadPass(const ReadingFile& file, const std::string& path, JournalReader& reader,
              std::string& error) {
  const Fed fed = FeedJournal(BytesOf(file, path), reader, error);
  if (fed == Fed::kStopped) error.clear();
  return fed == Fed::kWhole;
}

}  // namespace

bool StreamMarkedEntries(const std::string& path, const EntryReading& reading, std::string& error) {
  std::optional<ReadingFile> file{std::in_place};
  if (!OpenToRead(path, "no season to show yet", *file, error)) return false;
  // The first pass: every entry to the survey, the cards a reversal takes
  // back and those an amendment corrects, whether any entry was entered late.
  CardMarks marks;
  bool late = false;
  Entry entry;  // each transaction's, in the room of the last one's
  JournalReader first([&](const Transaction& transaction, const Decimal& cash) {
    const CardTags tags = CardTagsOf(transaction);
    marks.See(transaction, tags);
    late = late || EnteredLate(transaction);
    if (reading.survey) {
      FillEntry(transaction, cash, false, tags, entry);
      reading.survey(entry);
    }
    return true;
  });
  // (A file of size 0 is read too: a system's file may hold more than its
  // size says, which the pass tells.)
  if (!ReadPass(*file, path, first, error)) return false;
  if (file->size() == 0) {
    error = path + " is empty: no season to show yet";
    return false;
  }
  if (const std::optional<JournalError>& fault = marks.fault()) {
    error = WhereInJournal(path, *fault);
    return false;
  }
  marks.Finish();
  if (reading.survey && marks.corrects()) {
    // The corrected entries too, so that what the survey makes room for
    // holds them.
    JournalReader again([&](const Transaction& transaction, const Decimal& cash) {
      FillEntry(transaction, cash, false, entry);
      marks.Correct(transaction.line, entry);
      reading.survey(entry);
      return true;
    });
    if (!ReadPass(*file, path, again, error)) return false;
    marks.Rewind();
  }
  const bool marked = marks.any();
  reading.begin(marked || late);
  CardNumbering numbering;
  JournalReader rows([&](const Transaction& transaction, const Decimal& cash) {
    FillEntry(transaction, cash, false, entry);
    numbering.Number(entry);
    if (marked) marks.Correct(transaction.line, entry);
    return reading.each(entry);
  });
  return ReadPass(*file, path, rows, error);
}

}  // namespace zr::season
