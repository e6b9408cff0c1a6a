// The runs of the program, one for each thing it can be asked to do: the
// card of a plain run, a card recorded in the season journal, the reversal of
// the last card, the season's history. main picks one by the command line
// and exits with the status it gives.
#ifndef ZR_RUNS_RUNS_H_
#define ZR_RUNS_RUNS_H_

#include <cstddef>
#include <optional>
#include <string>

#include "platform/streams.h"
#include "season/history.h"

namespace zr::runs {

// One card on the standard streams, as without options: the whole dialogue,
// then what went wrong (if anything) on the standard error. The exit status:
// 0 when every answer was read and the report written, 1 otherwise.
int RunPlainCard(StandardInput& in, StandardOutput& out);

// What the command line says of a season run.
struct SeasonOptions {
  std::string path;   // the journal
  std::string date;   // the card's date, YYYY-MM-DD (checked); today when empty
  std::string name;   // the card's description (checked); its type when empty
  std::string title;  // the promotion's name to record for the reports (checked), or empty
  std::string note;   // the booker's note on the card (checked), or empty
};

// Why `date` cannot be a card's date (not a day of the calendar, or after
// today); empty when it can.
//   "2026-02-29" -> "'2026-02-29' is no day of the calendar"
std::string CheckCardDate(const std::string& date);
// Records the promotion's name `options.title` for the season's later
// reports, in the journal's safe append, as a comment line; asks nothing
// and records no card. 0 exactly when it is in the journal.
int RunTitle(const SeasonOptions& options, StandardInput& in, StandardOutput& out);

// One card against the season: the journal is checked whole, the total comes
// from it (or, for a new season, is typed as its opening balance), and the
// card is recorded after the report (at a terminal, once the booker confirms
// it). The exit status: 0 exactly when the card is in the journal, 1
// otherwise.
int RunSeasonCard(const SeasonOptions& options, StandardInput& in, StandardOutput& out);

// Corrects card `number` of the season: its answers as they stand are
// listed, changed by number as at a card's review (piped: lines of an
// answer's number and its new answer), and one adjusting entry records the
// differences, dated with the journal's latest date and the card's show date
// as its secondary date. 0 exactly when the amendment is in the journal.
int RunAmend(const SeasonOptions& options, std::size_t number, StandardInput& in,
             StandardOutput& out);

// Reverses the season's last card not yet reversed: records a transaction
// of its postings negated, asking nothing but the confirmation at a
// terminal. 0 exactly when the reversal is in the journal.
int RunUndo(const SeasonOptions& options, StandardInput& in, StandardOutput& out);

// Puts the journal right after a run stopped while it recorded: from its
// rollback record when there is one, as every card run does, else cuts off
// a torn last entry (season::JournalFile::CutTornEntry), saying what was
// cut. 0 when the journal needs no more repair, 1 otherwise (told).
int RunRepair(const SeasonOptions& options, StandardInput& in, StandardOutput& out);

// The history of the season in `path` on the standard output, as wide as
// COLUMNS or the terminal says. 0 when it was written, 1 otherwise.
// With `csv`, the season's entries as CSV instead.
int RunHistory(const std::string& path, bool csv = false);

// Checks the season in `path` whole, as a card run reads it, asking and
// writing nothing: one line on the standard output of what it holds, or the
// fault on the standard error. 0 when it holds, 1 otherwise.
//   kSmallSeason -> "s.journal holds: 1 card, 2 other entries, assets:cash $4,000.00"
int RunCheck(const std::string& path);

// The season in the journal at `journal` as one HTML page (season/report.h),
// written to the file `report`, which is replaced whole and is never the
// journal itself, or to the standard output for "-". 0 when it was written,
// 1 otherwise (told). Its title is `title`, else the one the journal
// records last (season/report.h's TitleLine), else none.
int RunReport(const std::string& journal, const std::string& report, const std::string& title = {});

// How the history and the plan are drawn here: as wide as COLUMNS says, or
// the terminal is, or 80 columns; with block characters when the terminal
// shows UTF-8.
season::HistoryStyle HistoryStyleHere();

// What the command line says of a plan.
struct PlanOptions {
  std::optional<std::string> journal;  // the season whose money the plan starts from
  bool csv = false;                    // every option as CSV
  std::optional<std::string> report;   // the plan as a page, "-" for the standard output
};

// Plans a card: asks its questions but the booker's choices (the arena,
// the advertising, a television card's channel, a pay-per-view's
// celebrities), under the rules of a card that is recorded, then writes
// the plan (plan/plan.h) as text as wide as the terminal, as CSV, or as a
// page; records nothing. With --csv or --report=- the questions go to the
// standard error. 0 when the plan was written, 1 otherwise (told).
int RunPlan(const PlanOptions& options, StandardInput& in, StandardOutput& out);

}  // namespace zr::runs

#endif  // ZR_RUNS_RUNS_H_
