#include <optional>
#include <string>
#include <vector>

#include "dialogue/card.h"
#include "dialogue/card_review.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"
#include "season/card_record.h"
#include "season/money.h"

namespace zr::runs {
namespace {

using season::CardRecord;
using season::Decimal;
using season::JournalFile;
using season::Money;
using season::OpeningBalance;
using season::OpeningTransaction;

// Journals of up to this size are checked whole before the first question
// (a few milliseconds, and a season of hundreds of cards); a longer one is
// checked while the first question is on the screen.
constexpr std::size_t kCheckedFirst = 1 << 20;

}  // namespace

int RunSeasonCard(const SeasonOptions& options, StandardInput& in, StandardOutput& out) {
  SeasonRun run(options, in, out);
  if (!run.Open()) return 1;
  JournalFile& journal = run.journal();
  const bool checked_first = journal.size() <= kCheckedFirst;
  if (checked_first && !run.Check(/*asked=*/false)) return 1;

  bool refused = false;
  CardStart start;
  start.settle = [&](std::optional<float>& known_total, std::string& known_total_line) {
    if (!checked_first && !run.Check(/*asked=*/true)) {
      refused = true;
      return false;
    }
    if (journal.has_balance()) {
      known_total = journal.balance().ToFloat();
      known_total_line =
          Money(journal.balance()) + " (the balance of assets:cash in " + run.path() + ")";
    }
    return true;
  };
  run.AskAgainAtATerminal();
  Console& console = run.console();
  CardFigures card = RunCard(console, start);
  if (refused) return 1;

  if (console.failed() || console.output_failed()) {
    Say(WhatBroke(console, out.error()));
    if (console.failed()) in.DiscardTypedAhead();
    Tell(run.Nothing());
    return 1;
  }
  const auto before = [&] {
    return journal.has_balance() ? journal.balance()
                                 : OpeningBalance(card.current_typed, card.current);
  };
  if (run.at_terminal()) {
    // The booker reviews the card: its answers, what contradicts, and the
    // confirmation, which also changes an answer.
    const Review review = ReviewCard(
        console, card,
        {.question = "Record this card in " + run.path() + run.LateNote() + "? (Answer Y or N)",
         .total_typed = !journal.has_balance(),
         .messages = &run.messages(),
         .before_confirmation = [&run] { run.DropTypedAhead(); }});
    if (review == Review::kBroken) {
      Say(WhatBroke(console, out.error()));
      in.DiscardTypedAhead();
      Tell(run.Nothing());
      return 1;
    }
    if (review != Review::kConfirmed) {
      Tell(run.Nothing() + ": the card was not confirmed");
      return 1;
    }
  } else if (const std::vector<std::string> contradictions = Contradictions(card);
             !contradictions.empty()) {
    // Never recorded from a pipe.
    for (const std::string& contradiction : contradictions) {
      Tell("this card has " + contradiction);
    }
    Tell(run.Nothing() + ": its answers contradict each other");
    return 1;
  }
  const std::optional<CardRecord> record = season::CardTransaction(
      card, before(), run.EntryDate(), options.name, journal.next_card_number());
  if (!record) {
    Tell(run.Nothing() + ": the card's figures are not finite numbers (absurd answers)");
    return 1;
  }
  const std::string opening =
      journal.has_balance() ? "" : OpeningTransaction(before(), run.date()) + "\n";
  return run.Record(opening + record->text + "\n", record->after, "this card", "card",
                    run.LateNote());
}

}  // namespace zr::runs
