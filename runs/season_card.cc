#include <optional>
#include <string>
#include <vector>

#include "dialogue/card.h"
#include "dialogue/card_review.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"
#include "season/card_transaction.h"
#include "season/feed.h"
#include "season/money.h"
#include "season/opening.h"
#include "season/report.h"
#include "season/tail.h"

namespace zr::runs {
namespace {

using season::CardRecord;
using season::Decimal;
using season::JournalFile;
using season::Money;
using season::OpeningBalance;
using season::OpeningTransaction;

// Journals of up to this size are checked whole before the first question
// (a few milliseconds, and a season of hundreds of cards); a longer one whose
// last transaction asserts the balance is checked while the first question
// the booker answers is on the screen, before that answer is read.
constexpr std::size_t kCheckedFirst = 1 << 20;
// The journal's last bytes read for that assertion: a card is a few hundred
// (a longer last entry is checked before the first question).
constexpr std::size_t kTail = 8 * 1024;

// The balance of assets:cash that the journal's last transaction asserts;
// nullopt when its last bytes do not say it plainly, or cannot be read (the
// check then says why).
std::optional<Decimal> TailBalance(const JournalFile& journal) {
  std::string tail, error;
  if (!season::ReadTail(journal.Bytes(), kTail, tail, error)) return std::nullopt;
  return season::LastAssertedCash(tail, tail.size() == journal.size());
}

}  // namespace

int RunSeasonCard(const SeasonOptions& options, StandardInput& in, StandardOutput& out) {
  SeasonRun run(options, in, out);
  if (!run.Open()) return 1;
  JournalFile& journal = run.journal();
  const std::optional<Decimal> shown =
      journal.size() > kCheckedFirst ? TailBalance(journal) : std::nullopt;
  if (!shown && (!run.Check(/*asked=*/false) || !run.DateInSeason(/*asked=*/false))) return 1;

  bool refused = false;
  Console& console = run.console();
  const auto known = [&](const Decimal& balance) {
    return CardStart{
        .known_total = balance.ToFloat(),
        .known_total_line = Money(balance) + " (the balance of assets:cash in " + run.path() + ")"};
  };
  CardStart start;
  if (shown) {
    // The balance shown is the last assertion's; the whole journal must
    // hold, and come to it, before the first answer is taken.
    start = known(*shown);
    console.CheckBeforeReading([&] {
      if (!run.Check(/*asked=*/true) || !run.DateInSeason(/*asked=*/true)) {
        refused = true;
      } else if (!journal.has_balance() || !(journal.balance() == *shown)) {
        Tell(run.path() + ": the balance shown, " + Money(*shown) +
             ", is its last assertion's, but the whole journal comes to " +
             Money(journal.balance()) + ". Nothing was recorded");
        refused = true;
      } else if (run.late()) {
        // Known only now that the whole season is read: said before the
        // answer to the question on the screen is taken.
        console.WriteLine(run.LateSentence());
      }
      return !refused;
    });
  } else {
    if (journal.has_balance()) start = known(journal.balance());
    start.note = run.LateSentence();
  }
  const auto before = [&](const CardFigures& card) {
    return journal.has_balance()
               ? journal.balance()
               : OpeningBalance(card.current_typed, card.current).value_or(Decimal());
  };
  // The report tells the money as it will be recorded.
  const RecordedMoney recorded{
      .amount = [](float figure) { return Money(Decimal::FromFloat(figure)); },
      .gate_and_total = [&](const CardFigures& card) -> std::pair<std::string, std::string> {
        const std::optional<CardRecord> record =
            season::CardTransaction(card, before(card), run.date());
        if (!record) return {"(not a finite amount)", "(not a finite amount)"};
        return {Money(record->house_gate), Money(record->after)};
      },
      .kept =
          [&run](const CardFigures&) {
            return "The journal " + run.path() +
                   " keeps the total for the next card once this card is recorded.";
          }};
  start.recorded = &recorded;
  run.AskAgainAtATerminal();
  CardFigures card = RunCard(console, start);
  if (refused) return 1;

  // What stops a card: an answer that could not be read, where the run
  // stopped asking, or a report that could not be written.
  const auto broken = [&] {
    if (console.output_failed()) {
      Say(WhatBroke(console, out.error()));
      Tell(run.Nothing());
    } else {
      Say(StoppedCardMessage(console.failure()));
    }
    if (console.failed()) in.DiscardTypedAhead();
    return 1;
  };
  if (console.failed() || console.output_failed()) return broken();
  if (run.at_terminal()) {
    // The booker reviews the card: its answers, what contradicts, and the
    // confirmation, which also changes an answer.
    const Review review =
        ReviewCard(console, card,
                   {.question = "Record this card in " + run.path() +
                                "? (Answer Y, N, or the number of an answer to change)",
                    .total_typed = !journal.has_balance(),
                    .messages = &run.messages(),
                    .recorded = &recorded,
                    .before_confirmation = [&run, &console] {
                      run.DropTypedAhead();
                      if (run.late()) console.WriteLine(run.LateSentence());
                    }});
    if (review == Review::kBroken) return broken();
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
  // A new season opens at the total as typed, within what its assertions
  // can hold.
  if (!journal.has_balance() && !OpeningBalance(card.current_typed, card.current)) {
    Tell(run.Nothing() + ": the total typed, " + card.current_typed +
         ", has more digits than a balance in the journal can (at most " +
         std::to_string(season::kLongestBalance) + " characters)");
    return 1;
  }
  const std::optional<CardRecord> record = season::CardTransaction(
      card, before(card), run.EntryDate(), options.name, journal.next_card_number(), options.note);
  if (!record) {
    Tell(run.Nothing() + ": the card's figures are not finite numbers (absurd answers)");
    return 1;
  }
  // The declarations go first: at the top of a new season, and once before
  // the next card of an older one (hledger reads them anywhere).
  const std::string opening =
      journal.has_balance() ? "" : OpeningTransaction(before(card), run.date()) + "\n";
  // The promotion's name, when given, just before the card, in the same
  // append.
  const std::string title = options.title.empty() ? "" : season::TitleLine(options.title) + "\n";
  return run.Record(journal.missing_declarations() + opening + title + record->text + "\n",
                    record->after, "this card", "card", run.LateNote());
}

}  // namespace zr::runs
