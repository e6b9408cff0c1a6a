/*
 * Corrects a recorded card by adding a further entry: the card's latest answers are read from the
 * journal, changed by the user and worked out again, and what that changes in the cash is
 * recorded. The journal is opened and checked first; then the card must be found, be alone under
 * its number, be unreversed and hold its answers. At a terminal the answers go through ReviewCard,
 * while piped input goes through a loop of changes. Both ways meet in one closing step, where the
 * text is handed to run.Record, and the refusals before it return 1.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "card/worked_out.h"
#include "dialogue/answer_codes.h"
#include "dialogue/card.h"
#include "dialogue/card_review.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"
#include "season/amendment.h"
#include "season/money.h"

namespace zr::runs {
namespace {

using season::Amendment;
using season::Decimal;
using season::JournalFile;
using season::Money;
using season::Transaction;

}  // namespace

int RunAmend(const SeasonOptions& options, std::size_t number, StandardInput& in,
             StandardOutput& out) {
  SeasonRun run(options, in, out);
  if (!run.Open()) return 1;
  if (!run.Check(/*asked=*/false)) return 1;
  JournalFile& journal = run.journal();
  const std::string card_n = "card " + std::to_string(number);
  const std::string nothing = ". Nothing was asked or recorded";
  std::string error;
  const std::optional<JournalFile::StandingCard> standing = journal.CardNumbered(number, error);
  // No card with an empty error means that the journal lacks the number; a filled error is told as
  // it is.
  if (!standing) {
    Tell(error.empty() ? run.path() + " holds no " + card_n +
                             " (--history shows each card's number)" + nothing
                       : error);
    return 1;
  }
  const Transaction& card = standing->card;
  // The secondary date is taken only when it is the earlier one. Dates as YYYY-MM-DD compare as
  // text in date order: date 2026-03-10 with date2 2026-03-01 gives 2026-03-01, while an empty or
  // later date2 leaves the card's own date.
  const std::string show_date =
      !card.date2.empty() && card.date2 < card.date ? card.date2 : card.date;
  const std::string named = card_n + " (" + show_date + " " + card.description + ")";
  // Tested ahead of the reversal and the answers: with two cards under one number, those would be
  // told of the first card alone.
  if (standing->shared) {
    Tell("two cards of " + run.path() + " have the number " + std::to_string(number) +
         ", the first " + named +
         ": an earlier version numbered the season's cards anew after cards without a number, "
         "so --amend cannot tell them apart; correct that card by hand" +
         nothing);
    return 1;
  }
  if (standing->reversed) {
    Tell(named +
         " was taken back by a reversal, and a reversed card is not amended: record "
         "the card anew (a card run without --amend)" +
         nothing);
    return 1;
  }
  // A second amendment starts from the answers of the last one; starting from the card's own tags
  // would drop the earlier correction.
  const Transaction& last = standing->amendments.empty() ? card : standing->amendments.back();
  const std::optional<CardFigures> answers = season::RecordedAnswers(last.comment);
  if (!answers) {
    Tell(named +
         " does not hold its answers in its tags (it was written by hand, or by an "
         "earlier version), so it cannot be worked out again: take it back with --undo "
         "if it is the last, or correct it by hand" +
         nothing);
    return 1;
  }
  // The card goes in with its amendments, so that the change is their net effect: a card of 500
  // and an amendment of -20 stand at 480.
  std::vector<Transaction> as_it_stands = {card};
  as_it_stands.insert(as_it_stands.end(), standing->amendments.begin(), standing->amendments.end());
  const Decimal was = season::CashChange(as_it_stands);
  // Dated with the journal's latest date, the card's show date its
  // secondary date, as a late card is.
  run.DateAs(show_date);
  const Decimal& balance = journal.balance();
  // The confirmation's figures and the recorded entry both come from this one calculation, so they
  // agree for the same answers. It reads run.EntryDate() when it is called, so DateAs must come
  // before its first call. It gives no value when the figures are not finite.
  const auto amendment = [&](const CardFigures& corrected) {
    return season::AmendmentTransaction(corrected, as_it_stands, balance, run.EntryDate(), number,
                                        show_date, card.description);
  };
  // These callbacks hold references to locals of this function, so they may be used only while it
  // runs.
  const RecordedMoney recorded{
      .amount = [](float figure) { return Money(Decimal::FromFloat(figure)); },
      .gate_and_total = [&](const CardFigures& corrected) -> std::pair<std::string, std::string> {
        const std::optional<Amendment> amended = amendment(corrected);
        if (!amended) return {"(not a finite amount)", "(not a finite amount)"};
        return {Money(amended->house_gate), Money(amended->after)};
      },
      .kept =
          [&](const CardFigures& corrected) {
            const std::optional<Amendment> amended = amendment(corrected);
            // The amendment's change is counted on top of what the card already did: 480 before
            // and a change of 30 give 510 now.
            const std::string now =
                amended ? Money(was + amended->change) : "(not a finite amount)";
            return "The change of " + card_n + " was " + Money(was) + ", now " + now + ".";
          }};

  Console& console = run.console();
  run.AskAgainAtATerminal();
  console.WriteLine("Card " + std::to_string(number) + " of " + run.path() + ": " + show_date +
                    " " + card.description + " (" + TypeNameOf(card) + "), its change " +
                    Money(was));
  CardFigures corrected = *answers;
  // Set after the copy, so that the balance the journal has now replaces what the recorded answers
  // hold. The entry itself is worked out from the exact balance, not from this float.
  corrected.current = balance.ToFloat();
  if (run.at_terminal()) {
    const Review review =
        ReviewCard(console, corrected,
                   {.question = "Amend " + card_n + " in " + run.path() +
                                "? (Answer Y, N, or the number of an answer to change)",
                    .total_typed = false,
                    .messages = &run.messages(),
                    .recorded = &recorded,
                    .before_confirmation = [&run] { run.DropTypedAhead(); }});
    if (review == Review::kBroken) {
      Say(StoppedCardMessage(console.failure()));
      in.DiscardTypedAhead();
      return 1;
    }
    if (review != Review::kConfirmed) {
      Tell(run.Nothing() + ": the amendment was not confirmed");
      return 1;
    }
  } else {
    // Piped: the answers as they stand, then lines of an answer's number
    // and its new answer, each worked out in turn, to the end of the input.
    const std::vector<CardAnswer> asked = AnswersOf(corrected, /*total_typed=*/false);
    // The numbers shown start at 1, like those read below: number 3 is asked[2].
    for (std::size_t i = 0; i < asked.size(); ++i) {
      console.WriteLine(AnswerLine(static_cast<int>(i + 1), asked[i], corrected));
    }
    while (!console.AtEnd()) {
      // Listed anew on each turn from the answers as changed so far, so that the range offered and
      // the index below fit the same list.
      const std::vector<CardAnswer> now = AnswersOf(corrected, /*total_typed=*/false);
      float which = 0;
      console.AskNumber({"Which answer is changed ?"}, which,
                        Offered{1, static_cast<float>(now.size())});
      // The number starts at 0, and 0 - 1 in a std::size_t wraps to a huge index, so a failed
      // question must leave the loop before the next line.
      if (console.failed()) break;
      ChangeAnswer(console, corrected, now[static_cast<std::size_t>(which) - 1]);
      if (console.failed()) break;
      WorkOutCard(console, corrected, &recorded);
    }
    // When both the input and the output have failed, the output's failure is the one told.
    if (console.failed() || console.output_failed()) {
      if (console.output_failed()) {
        Say(WhatBroke(console, out.error()));
        Tell(run.Nothing());
      } else {
        Say(StoppedCardMessage(console.failure()));
      }
      return 1;
    }
    // Looked at once the input has ended, not after each change, so that two changes may pass
    // through a contradiction on the way to answers that agree.
    if (const std::vector<std::string> contradictions = Contradictions(corrected);
        !contradictions.empty()) {
      for (const std::string& contradiction : contradictions) {
        Tell("this card has " + contradiction);
      }
      Tell(run.Nothing() + ": its answers contradict each other");
      return 1;
    }
  }
  const std::optional<Amendment> amended = amendment(WorkedOut(corrected));
  if (!amended) {
    Tell(run.Nothing() + ": the card's figures are not finite numbers (absurd answers)");
    return 1;
  }
  if (!amended->changes) {
    Tell(run.Nothing() + ": the answers as they are give " + card_n +
         " the figures it has, so there is nothing to amend");
    return 1;
  }
  // A season without the declarations (of an earlier version) gets them
  // once, before its next entry, as a card run writes them.
  return run.Record(journal.missing_declarations() + amended->text + "\n", amended->after,
                    "the amendment of " + card_n, "amendment", run.LateNote());
}

}  // namespace zr::runs
