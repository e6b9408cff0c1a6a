// The season report run: the journal read whole and checked, the report
// written to a file (replaced whole, never the journal) or to the standard
// output.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/replace.h"
#include "platform/side_files.h"
#include "platform/streams.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "season/feed.h"
#include "season/journal.h"
#include "season/journal_file.h"
#include "season/report.h"

namespace zr::runs {
namespace {

// The name a path ends in, the same from every system: what the report's
// title shows of the journal.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the journal at `path` whole into `entries`; false, with the reason,
// when it is missing, empty, or any of it does not hold.
bool CollectReportEntries(const std::string& path, season::ReportEntries& entries,
                          season::RecordedTitle& title, std::string& error) {
  std::optional<ReadingFile> file{std::in_place};
  if (!season::OpenToRead(path, "no season to report yet", *file, error)) return false;
  if (file->size() == 0) {
    error = path + " is empty: no season to report yet";
    return false;
  }
  season::JournalReader reader(
      [&entries](const season::Transaction& transaction, const season::Decimal& cash) {
        entries.Add(transaction, cash);
        return true;
      });
  season::JournalBytes bytes = season::BytesOf(*file, path);
  bytes.see = [&title](std::string_view piece) { title.See(piece); };
  if (season::FeedJournal(std::move(bytes), reader, error) != season::Fed::kWhole) {
    return false;
  }
  if (const std::optional<season::JournalError>& fault = entries.fault()) {
    error = season::WhereInJournal(path, *fault);
    return false;
  }
  entries.Finish();
  return true;
}

}  // namespace

int RunReport(const std::string& journal, const std::string& report, const std::string& title) {
  const bool to_output = report == "-";
  if (const auto [stream, why] = season::StreamThatIsTheJournal(journal); stream >= 0) {
    if (stream != 2) Tell(why);
    return 1;
  }
  if (!to_output && report == journal) {
    Tell(report + " is the journal itself; no report was written");
    return 1;
  }
  // The files the program keeps beside a journal (its rollback record,
  // "NAME.zr-rollback", its lock and its new files) are never a report's place.
  if (!to_output && NameOf(report).find(kSideFileMark) != std::string::npos) {
    Tell(report +
         " is a name the program keeps for its own files beside a journal; no report "
         "was written");
    return 1;
  }
  // A run stopped while it recorded left a rollback record: never acted on
  // here (only a card, --undo or --repair run, holding the lock, repairs),
  // and no season is shown that may end in a torn entry.
  if (const std::string pending = season::PendingRepair(journal); !pending.empty()) {
    Tell(season::NoSeasonShown(journal, pending) + "; no report was written");
    return 1;
  }
  season::ReportEntries entries;
  season::RecordedTitle recorded;
  std::string error;
  if (!CollectReportEntries(journal, entries, recorded, error)) {
    Tell(error + "; no report was written");
    return 1;
  }
  const std::string html = season::ReportHtml(entries.entries(), NameOf(journal), {},
                                              title.empty() ? recorded.title() : title);
  if (to_output) {
    StandardOutput out;
    if (out.Write(html)) return 0;
    Tell("could not write the report to the standard output: " + ErrorText(out.error()));
    return 1;
  }
  if (!ReplaceWhole(report, html, {journal}, error)) {
    Tell(error + "; no report was written");
    return 1;
  }
  return 0;
}

}  // namespace zr::runs
