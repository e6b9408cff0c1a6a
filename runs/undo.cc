#include <optional>
#include <string>

#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"
#include "season/amendment.h"
#include "season/card_reversals.h"
#include "season/card_transaction.h"
#include "season/money.h"

namespace zr::runs {

using season::CardRecord;
using season::Decimal;
using season::Money;
using season::ReversalTransaction;
using season::Transaction;

int RunUndo(const SeasonOptions& options, StandardInput& in, StandardOutput& out) {
  SeasonRun run(options, in, out);
  if (!run.Open()) return 1;
  if (!run.Check(/*asked=*/false)) return 1;
  run.DateByTheJournal();
  std::string error;
  bool amendment = false;
  const std::optional<Transaction> card = run.journal().LastToTakeBack(amendment, error);
  if (!card) {
    Tell(error.empty() ? run.path() + " holds no card to reverse" : error);
    return 1;
  }
  const CardRecord reversal = ReversalTransaction(*card, run.journal().balance(), run.EntryDate());
  run.AskAgainAtATerminal();
  // What the reversal takes back, before it is confirmed: the card's date,
  // name, type and change (or the amendment's), and the money once it is
  // taken back.
  const Decimal change = season::CashChange({*card});
  const std::string what =
      amendment ? "the " + card->description : card->date + " " + card->description;
  if (amendment) {
    // An amendment is taken back alone: its card stands as it did before it.
    run.console().WriteLine("The last entry not yet reversed: " + what + ", entered " + card->date +
                            ", change " + Money(change) +
                            "; taken back alone, the card stands as it did before it");
  } else {
    run.console().WriteLine("The last card not yet reversed: " + what + " (" + TypeNameOf(*card) +
                            "), change " + Money(change));
  }
  run.console().WriteLine("Taking it back brings the total from " + Money(run.journal().balance()) +
                          " to " + Money(reversal.after));
  if (!run.Confirmed("Record its reversal in " + run.path() + run.LateNote() +
                     "? (Answer Y or N)")) {
    Tell(run.Nothing() + ": the reversal was not confirmed");
    return 1;
  }
  return run.Record(reversal.text + "\n", reversal.after, "the reversal of " + what, "reversal",
                    run.LateNote());
}

}  // namespace zr::runs
