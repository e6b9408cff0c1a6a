#include "runs/season_run.h"

#include "card/kinds.h"
#include "io/message.h"
#include "platform/process.h"
#include "runs/say.h"
#include "season/card_tags.h"
#include "season/journal.h"
#include "season/money.h"

namespace zr::runs {
namespace {

using season::Decimal;
using season::JournalFile;

}  // namespace

std::string TypeNameOf(const season::Transaction& card) {
  return std::string(CardTypeName(season::CardTagsOf(card).type.value_or("")));
}

std::string CheckCardDate(const std::string& date) {
  if (!season::IsCalendarDate(date))
    return "'" + date + "' is no day of the calendar (write YYYY-MM-DD)";
  if (date > Today()) return "'" + date + "' is after today; a card is recorded once it happened";
  return {};
}

SeasonRun::SeasonRun(const SeasonOptions& options, StandardInput& in, StandardOutput& out)
    : options_(options),
      date_(options.date.empty() ? Today() : options.date),
      in_(in),
      out_(out),
      hints_(Stream::kError),
      console_(in, out) {}

bool SeasonRun::Open() {
  // Before anything is written, the greeting too.
  if (const auto [stream, why] = season::StreamThatIsTheJournal(options_.path); stream >= 0) {
    if (stream != 2) Tell(why);
    return false;
  }
  std::string error;
  std::optional<JournalFile> opened = JournalFile::Open(options_.path, error);
  if (!opened) {
    Tell(error);
    return false;
  }
  journal_.emplace(std::move(*opened));
  // A run stopped while it recorded: the journal put right before anything
  // else is said or asked.
  std::string said;
  if (!journal_->Recover(said, error)) {
    Tell(error + ". Nothing was asked or recorded");
    return false;
  }
  if (!said.empty()) Tell(said);
  // Until the entry is written, an interrupt ends the run with nothing
  // recorded, and says so; from the rollback record's first byte the
  // signals wait (Record).
  SayWhenInterrupted(Message("interrupted; " + Nothing()));
  return true;
}

bool SeasonRun::Check(bool asked) {
  const std::string nothing = asked ? ". Nothing was recorded" : ". Nothing was asked or recorded";
  std::string error;
  if (!journal_->Check(error)) {
    Tell(error + nothing);
    return false;
  }
  // An entry goes after the journal's last one, which must not run ahead
  // of today.
  if (const std::string today = Today(); journal_->last_date() > today) {
    Tell(options_.path + " ends with a transaction dated " + journal_->last_date() +
         ", after today (" + today + "); the journal must not run ahead of the season" + nothing);
    return false;
  }
  return true;
}

bool SeasonRun::late() const { return date_ < journal_->last_date(); }

std::string SeasonRun::EntryDate() const {
  return late() ? journal_->last_date() + "=" + date_ : date_;
}

std::string SeasonRun::LateNote() const {
  if (!late()) return {};
  return ", late: dated " + journal_->last_date() + " with its show's date " + date_ +
         " as the secondary date";
}

std::string SeasonRun::LateSentence() const {
  if (!late()) return {};
  const std::string& latest = journal_->last_date();
  return "The show was on " + date_ + "; the season's latest entry is " + latest +
         ", so it is recorded at the end, dated " + latest + ", with " + date_ +
         " as its show date.";
}

bool SeasonRun::DateInSeason(bool asked) {
  const std::string& start = journal_->first_date();
  if (start.empty() || date_ >= start) return true;
  Tell("the card's date " + date_ + " is before the season's opening balance in " + options_.path +
       ", dated " + start + ": a card is dated within its season" +
       (asked ? ". Nothing was recorded" : ". Nothing was asked or recorded"));
  return false;
}

void SeasonRun::DateByTheJournal() {
  if (options_.date.empty() && !journal_->last_date().empty()) date_ = journal_->last_date();
}

void SeasonRun::DropTypedAhead() {
  if (!in_.is_terminal()) return;
  // Only what is typed once the question and what it confirms are on the
  // screen answers it.
  const bool in_console = console_.DropUntaken();
  if (in_.DiscardTypedAhead() || in_console) {
    Tell("what was typed ahead of the next question was discarded: answer it now");
  }
}

bool SeasonRun::Confirmed(const std::string& question) {
  if (!in_.is_terminal()) return true;
  DropTypedAhead();
  char answer = 0;
  console_.AskCharacter(question, answer);
  return answer == 'Y';
}

int SeasonRun::Record(const std::string& text, const Decimal& after, const std::string& what,
                      const std::string& kind, const std::string& how) {
  // The signals stay away from the rollback record's first byte on: the
  // journal then holds the entry whole, or (after a failed write, cut back)
  // as it was, and a run that has recorded says so and ends with status 0
  // before a signal that came meanwhile could end it otherwise (held
  // signals still pending at the exit are dropped). What no signal can hold
  // back (SIGKILL, a power cut) the next run puts right from the record.
  HoldSignals();
  std::string error;
  bool undecided = false;
  if (!journal_->Append(text, kind, error, &undecided)) {
    Tell(error);
    if (!undecided) Tell(Nothing());
    HeldWorkDone();
    return 1;
  }
  const std::string line =
      "is recorded in " + options_.path + how + "; the total is now " + season::Money(after);
  std::string said = what;
  if (said.front() >= 'a' && said.front() <= 'z') {
    said.front() = static_cast<char>(said.front() - 'a' + 'A');
  }
  console_.WriteLine(said + " " + line);
  if (console_.output_failed()) {
    Tell(what + " " + line + ", but the standard output could not take the line that says so: " +
         ErrorText(out_.error()));
  }
  HeldWorkDone();
  return 0;
}

std::string SeasonRun::Nothing() const { return "nothing was recorded in " + options_.path; }

void SeasonRun::AskAgainAtATerminal() {
  console_.RequireOfferedAnswers();
  if (in_.is_terminal()) console_.AskAgainOnBadAnswers(hints_);
}

}  // namespace zr::runs
