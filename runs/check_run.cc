// The check of the season alone, for a bookkeeper's cron job or hook: the
// journal read whole by the feed and the reader every card run uses, then
// one line of what it holds, or the fault. Nothing is asked or written, and
// no lock is taken, so a card being recorded meanwhile is not disturbed.
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/process.h"
#include "platform/streams.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "season/card_reversals.h"
#include "season/entry.h"
#include "season/feed.h"
#include "season/journal_file.h"
#include "season/money.h"

namespace zr::runs {
namespace {

// "1 card", "2 cards".
std::string Count(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The journal's line of what it holds; empty, with the fault, when it does
// not hold.
std::string Holds(const std::string& path, std::string& error) {
  std::optional<ReadingFile> file{std::in_place};
  if (!season::OpenToRead(path, "no season to check", *file, error)) return {};
  // As a card run tells them: a reversal takes back the card it names.
  std::size_t transactions = 0;
  season::CardReversals cards;
  season::JournalReader reader([&](const season::Transaction& transaction, const season::Decimal&) {
    ++transactions;
    cards.See(transaction);
    return true;
  });
  if (season::FeedJournal(season::BytesOf(*file, path), reader, error) != season::Fed::kWhole) {
    return {};
  }
  if (const std::optional<season::JournalError>& fault = cards.fault()) {
    error = season::WhereInJournal(path, *fault);
    return {};
  }
  // As a card run refuses it: the next card would go after an entry of a
  // day still to come.
  if (const std::string today = Today(); reader.last_date() > today) {
    error = path + " ends with a transaction dated " + reader.last_date() + ", after today (" +
            today + "); the journal must not run ahead of the season";
    return {};
  }
  // Every limit a card run applies.
  if (error = season::BalanceProblem(path, reader.cash()); !error.empty()) return {};
  // Every decimal of the balance, as hledger shows them asked for all.
  const std::string balance = reader.seen() ? "assets:cash " + season::ExactMoney(reader.cash())
                                            : "no assets:cash posting yet";
  // What ledger will not read, though hledger and the program do: said,
  // and the season still holds.
  if (const season::JournalError& apart = reader.parser().ledger_apart(); apart.line != 0) {
    Tell("warning: " + season::WhereInJournal(path, apart) +
         ", which ledger 3.3 refuses: ledger will not read this journal (hledger does)");
  }
  // Every card, the reversed ones said; amendments and reversals are other
  // entries.
  const std::size_t recorded = cards.recorded();
  return path + " holds: " + Count(recorded, "card", "cards") +
         season::ReversedAmong(recorded - cards.standing()) + ", " +
         Count(transactions - recorded, "other entry", "other entries") + ", " + balance;
}

}  // namespace

int RunCheck(const std::string& path) {
  if (const auto [stream, why] = season::StreamThatIsTheJournal(path); stream >= 0) {
    if (stream != 2) Tell(why);
    return 1;
  }
  // A run stopped while it recorded: the journal holds once the next card
  // or --undo run has put it right, which is not this run's to do.
  std::string error;
  bool says_nothing = false;
  if (const std::string pending = season::PendingRepair(path, &says_nothing); !pending.empty()) {
    // A record that does not check says nothing: the journal's own checks
    // tell whether its last entry is whole.
    const std::string holds = says_nothing ? Holds(path, error) : std::string();
    Tell(pending + (!says_nothing   ? ""
                    : holds.empty() ? ". By its own checks: " + error
                                    : ". By its own checks " + holds +
                                          " (its last entry whole, or none of the program's)"));
    return 1;
  }
  const std::string holds = Holds(path, error);
  if (holds.empty()) {
    Tell(error);
    return 1;
  }
  StandardOutput out;
  if (out.Write(holds + "\n")) return 0;
  Tell(path + " holds, but the standard output could not take the line that says so: " +
       ErrorText(out.error()));
  return 1;
}

}  // namespace zr::runs
