// The history and its CSV written from the journal file as it is read
// (StreamMarkedEntries), a piece of output at a time.
#include <optional>
#include <string>
#include <string_view>

#include "season/entry_csv.h"
#include "season/history.h"
#include "season/marked_entries.h"

namespace zr::season {
namespace {

constexpr std::size_t kFlush = 64 * 1024;  // bytes of output written at a time

// Collects output and hands it on in pieces of about kFlush bytes.
class Buffered {
 public:
  explicit Buffered(OutputSink& out) : out_(out) { pending_.reserve(kFlush + kFlush / 2); }
  bool Add(std::string_view text) {
    pending_ += text;
    return Collected();
  }
  // What is collected, for a row to be appended to it in place.
  std::string& text() { return pending_; }
  // Hands on what was collected once it is kFlush bytes or more.
  bool Collected() { return pending_.size() < kFlush || Flush(); }
  bool Flush() {
    if (!out_.Write(pending_)) return false;
    pending_.clear();
    return true;
  }

 private:
  OutputSink& out_;
  std::string pending_;
};

}  // namespace

bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error) {
  std::optional<History> history;
  Buffered buffered(out);
  bool write_failed = false;
  // The money columns are laid out for the whole season's amounts.
  SeasonAmounts amounts;
  EntryReading reading;
  reading.survey = [&amounts](const Entry& entry) { amounts.See(entry); };
  reading.begin = [&](bool marks) {
    history.emplace(style, marks, amounts);
    write_failed = !buffered.Add(history->Heading());
  };
  reading.each = [&](const Entry& entry) {
    history->Row(entry, buffered.text());
    write_failed = write_failed || !buffered.Collected();
    return !write_failed;
  };
  const bool read = StreamMarkedEntries(path, reading, error);
  if (read && !write_failed) write_failed = !buffered.Add(history->Ending()) || !buffered.Flush();
  if (!write_failed) return read;
  error = "could not write the history";
  return false;
}

bool WriteHistoryCsv(const std::string& path, OutputSink& out, std::string& error) {
  Buffered buffered(out);
  bool write_failed = false;
  EntryReading reading;
  reading.begin = [&](bool) { write_failed = !buffered.Add(CsvHeader()); };
  reading.each = [&](const Entry& entry) {
    AppendCsvRow(entry, buffered.text());
    write_failed = write_failed || !buffered.Collected();
    return !write_failed;
  };
  const bool read = StreamMarkedEntries(path, reading, error);
  if (read) write_failed = write_failed || !buffered.Flush();
  if (!write_failed) return read;
  error = "could not write the CSV";
  return false;
}

}  // namespace zr::season
