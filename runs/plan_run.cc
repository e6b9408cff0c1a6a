// The plan run: the card's questions but the booker's choices, then the
// plan as text, CSV or a page. Nothing is recorded and no lock is taken:
// a season is only read for the money it holds.
#include <optional>
#include <string>
#include <vector>

#include "dialogue/card.h"
#include "dialogue/console.h"
#include "io/message.h"
#include "plan/plan.h"
#include "plan/plan_csv.h"
#include "plan/plan_page.h"
#include "plan/plan_text.h"
#include "platform/file.h"
#include "platform/replace.h"
#include "platform/side_files.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "season/feed.h"
#include "season/journal.h"
#include "season/journal_file.h"
#include "season/money.h"

namespace zr::runs {
namespace {

using season::Decimal;

constexpr char kNoPlan[] = "no plan was made";

// The money the season at `path` holds; nullopt, with the reason, when it
// cannot be read, does not hold, or holds no money yet.
std::optional<Decimal> SeasonMoney(const std::string& path, std::string& error) {
  std::optional<ReadingFile> file{std::in_place};
  if (!season::OpenToRead(path, "no season to plan from", *file, error)) return std::nullopt;
  season::JournalReader reader([](const season::Transaction&, const Decimal&) { return true; });
  if (season::FeedJournal(season::BytesOf(*file, path), reader, error) != season::Fed::kWhole) {
    return std::nullopt;
  }
  if (!reader.seen()) {
    error = path + " holds no assets:cash posting yet: no money to plan from";
    return std::nullopt;
  }
  return reader.cash();
}

// Why the answers were not all taken, for the standard error.
std::string NotTaken(const ReadFailure& failure) {
  switch (failure.kind) {
    case ReadFailure::Kind::kNone:
      break;
    case ReadFailure::Kind::kUnreadable:
      return "the answer to \"" + failure.question + "\" could not be read: \"" + failure.found +
             "\" is not a number; " + kNoPlan;
    case ReadFailure::Kind::kNotOffered:
      return "the answer to \"" + failure.question + "\" could not be taken: \"" + failure.found +
             "\" is not one of its answers (" + failure.offered + "); " + kNoPlan;
    case ReadFailure::Kind::kEnded:
      return "the input ended before the answer to \"" + failure.question + "\"; " + kNoPlan;
  }
  return kNoPlan;
}

// The name a path ends in: what a page shows of the season.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int RunPlan(const PlanOptions& options, StandardInput& in, StandardOutput& out) {
  const bool to_file = options.report && *options.report != "-";
  std::optional<Decimal> now;
  if (options.journal) {
    const std::string& path = *options.journal;
    if (const auto [stream, why] = season::StreamThatIsTheJournal(path); stream >= 0) {
      if (stream != 2) Tell(why);
      return 1;
    }
    if (to_file && *options.report == path) {
      Tell(path + " is the journal itself; " + kNoPlan);
      return 1;
    }
    // The files the program keeps beside a journal (its rollback record,
    // "NAME.zr-rollback", its lock and its new files) are never a page's place.
    if (to_file && NameOf(*options.report).find(kSideFileMark) != std::string::npos) {
      Tell(*options.report + " is a name the program keeps for its own files beside a journal; " +
           kNoPlan);
      return 1;
    }
    if (const std::string pending = season::PendingRepair(path); !pending.empty()) Tell(pending);
    std::string error;
    now = SeasonMoney(path, error);
    if (!now) {
      Tell(error + "; " + kNoPlan);
      return 1;
    }
  }

  // The questions go where the plan does not: with the CSV or the page on
  // the standard output, to the standard error.
  StandardOutput errors(Stream::kError);
  const bool plan_on_output = options.csv || (options.report && !to_file);
  Console console(in, plan_on_output ? static_cast<OutputSink&>(errors) : out);
  console.RequireOfferedAnswers();
  if (in.is_terminal()) console.AskAgainOnBadAnswers(errors);
  console.WriteLine("Planning a card: its answers, then every arena and advertising level");
  if (now) {
    console.WriteLine("The money now: " + season::Money(*now) + " (the balance of assets:cash in " +
                      *options.journal + ")");
  }
  CardFigures card;
  for (const CardAnswer answer : kQuestionnaire) {
    // The booker's choices are the plan's to try.
    if (answer == CardAnswer::kArena || answer == CardAnswer::kAdvertising) continue;
    AskAnswer(console, card, answer);
  }
  if (card.type == 1) AskAnswer(console, card, CardAnswer::kPPVType);
  if (console.failed() || console.output_failed()) {
    if (console.output_failed()) {
      Tell(std::string("could not write the questions: ") +
           ErrorText(plan_on_output ? errors.error() : out.error()) + "; " + kNoPlan);
    } else {
      Tell(NotTaken(console.failure()));
      in.DiscardTypedAhead();
    }
    return 1;
  }
  if (const std::vector<std::string> contradictions = Contradictions(card);
      !contradictions.empty()) {
    for (const std::string& contradiction : contradictions) Tell("this card has " + contradiction);
    Tell(std::string(kNoPlan) + ": its answers contradict each other, so no such card is recorded");
    return 1;
  }

  const plan::Plan plan = plan::MakePlan(card);
  if (to_file) {
    std::string error;
    const std::vector<std::string> kept =
        options.journal ? std::vector<std::string>{*options.journal} : std::vector<std::string>{};
    if (!ReplaceWhole(*options.report,
                      plan::PlanHtml(plan, now, NameOf(options.journal.value_or(""))), kept,
                      error)) {
      Tell(error + "; " + kNoPlan);
      return 1;
    }
    console.WriteLine("The plan is written to " + *options.report);
    return 0;
  }
  const std::string text = options.csv ? plan::PlanCsv(plan)
                           : options.report
                               ? plan::PlanHtml(plan, now, NameOf(options.journal.value_or("")))
                               : "\n" + plan::PlanText(plan, HistoryStyleHere().width, now);
  if (out.Write(text)) return 0;
  Tell("could not write the plan: " + ErrorText(out.error()));
  return 1;
}

}  // namespace zr::runs
