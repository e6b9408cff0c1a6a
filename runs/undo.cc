#include <optional>
#include <string>

#include "dialogue/answer_codes.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"
#include "season/card_record.h"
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
  const std::optional<Transaction> card = run.journal().LastUnreversedCard(error);
  if (!card) {
    Tell(error.empty() ? run.path() + " holds no card to reverse" : error);
    return 1;
  }
  const CardRecord reversal = ReversalTransaction(*card, run.journal().balance(), run.EntryDate());
  run.AskAgainAtATerminal();
  // What the reversal takes back, before it is confirmed: the card's date,
  // name, type and change, and the money once it is taken back.
  Decimal change;
  for (const season::Posting& posting : card->postings) {
    if (posting.account == season::kCash) change += *posting.amount;
  }
  const std::string_view tag = season::CardTagsOf(*card).type.value_or("");
  const season::CardKind* kind = season::CardKindOfTag(tag);
  const std::string type(kind != nullptr ? CodeName(kCardTypes, kind->code) : tag);
  run.console().WriteLine("The last card not yet reversed: " + card->date + " " +
                          card->description + " (" + type + "), change " + Money(change));
  run.console().WriteLine("Taking it back brings the total from " + Money(run.journal().balance()) +
                          " to " + Money(reversal.after));
  if (!run.Confirmed("Record its reversal in " + run.path() + run.LateNote() +
                     "? (Answer Y or N)")) {
    Tell(run.Nothing() + ": the reversal was not confirmed");
    return 1;
  }
  return run.Record(reversal.text + "\n", reversal.after,
                    "the reversal of " + card->date + " " + card->description, "reversal",
                    run.LateNote());
}

}  // namespace zr::runs
