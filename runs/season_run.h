// What the runs that record in the season journal share: the journal opened
// under its lock and checked, the card's date, the console, the confirmation
// at a terminal and the safe recording of a transaction.
#ifndef ZR_RUNS_SEASON_RUN_H_
#define ZR_RUNS_SEASON_RUN_H_

#include <optional>
#include <string>

#include "dialogue/console.h"
#include "platform/streams.h"
#include "runs/runs.h"
#include "season/decimal.h"
#include "season/journal_file.h"

namespace zr::runs {

// The name of a card's type (`card` a card or an amendment), as every
// output names it.
//   a card tagged "type:house" -> "house"
std::string TypeNameOf(const season::Transaction& card);

// A season run once its journal is open, checked and the date is settled:
// what a card and a reversal share.
class SeasonRun {
 public:
  SeasonRun(const SeasonOptions& options, StandardInput& in, StandardOutput& out);

  // Opens the journal and puts it right from the rollback record of a run
  // that was stopped while it recorded (saying so); false (told) when it
  // cannot be used.
  bool Open();
  // Reads the whole journal; false (told) when any of it does not hold.
  // `asked` says whether the first question was already written.
  bool Check(bool asked);

  season::JournalFile& journal() { return *journal_; }
  Console& console() { return console_; }
  // The date the entry stands for: --date's, else today (an undo: the
  // journal's last date, once checked).
  const std::string& date() const { return date_; }
  // After Check: whether the entry is late, its date before the journal's
  // last; it is then recorded at the end, dated with that last date and
  // with its own as the secondary date.
  bool late() const;
  // The date of the entry's line in the journal: DATE, or LAST=DATE for a
  // late one.
  //   late, "2026-12-12" after "2026-12-23" -> "2026-12-23=2026-12-12"
  std::string EntryDate() const;
  // What the confirmation and the recorded line say of a late entry ("" for
  // one that is not).
  //   -> ", late: dated 2026-12-23 with its show's date 2026-12-12 as the secondary date"
  std::string LateNote() const;
  // What a late card run says before its first question and again at its
  // confirmation ("" for one that is not).
  //   -> "The show was on 2026-12-12; the season's latest entry is 2026-12-23, so it is
  //       recorded at the end, dated 2026-12-23, with 2026-12-12 as its show date."
  std::string LateSentence() const;
  // After Check: false (told) when the card's date is before the season's
  // start, its opening balance. `asked` as for Check.
  bool DateInSeason(bool asked);
  // The entry stands for `date` (an amendment: its card's show date).
  void DateAs(const std::string& date) { date_ = date; }
  // An undo without --date: dated with the journal's last date (after
  // Check), so that undoing never moves the season's dates on.
  void DateByTheJournal();
  // At a terminal, drops what was typed before the next question is shown,
  // saying so.
  void DropTypedAhead();
  // The standard error, where the run's messages go.
  OutputSink& messages() { return hints_; }
  const std::string& path() const { return options_.path; }
  bool at_terminal() const { return in_.is_terminal(); }

  // At a terminal, asks `question` (a yes/no word, asked again until it is
  // one; the end of the input is a No); elsewhere the answer is yes.
  bool Confirmed(const std::string& question);

  // Records `text` whole, after which the balance is `after`, and says so
  // with `what` ("this card"); `kind` names the entry in the messages of a
  // failure ("card", "reversal"). 0 when it is in the journal, 1 otherwise.
  // `how` follows the journal's name in that line (LateNote).
  int Record(const std::string& text, const season::Decimal& after, const std::string& what,
             const std::string& kind, const std::string& how = {});

  // "nothing was recorded in PATH", for the messages of a run that ends so.
  std::string Nothing() const;

  // From here on answers must fit their questions, and at a terminal one
  // that does not is asked again.
  void AskAgainAtATerminal();

 private:
  const SeasonOptions& options_;
  std::string date_;
  StandardInput& in_;
  StandardOutput& out_;
  StandardOutput hints_;
  Console console_;
  std::optional<season::JournalFile> journal_;
};

}  // namespace zr::runs

#endif  // ZR_RUNS_SEASON_RUN_H_
