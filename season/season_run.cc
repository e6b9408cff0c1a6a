#include "season/season_run.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "dialogue/card.h"
#include "dialogue/console.h"
#include "platform/process.h"
#include "platform/streams.h"
#include "season/history.h"
#include "season/journal.h"
#include "season/journal_file.h"
#include "season/money.h"

namespace zr::season {
namespace {

// Journals of up to this size are checked whole before the first question
// (a few milliseconds, and a season of hundreds of cards); a longer one is
// checked while the first question is on the screen.
constexpr std::size_t kCheckedFirst = 1 << 20;

void Say(std::string_view text) {
  StandardOutput err(Stream::kError);
  err.Write(text);
}

// A journal this run created and has not recorded a card in yet, to be
// removed again if a signal (Ctrl-C, a hang-up) ends the run first, so that an
// interrupted first card leaves no empty journal behind; but only while the
// path still names that empty file.
const JournalFile* volatile g_new_journal = nullptr;

void RemoveNewJournal() {
  if (const JournalFile* journal = g_new_journal; journal != nullptr) journal->RemoveIfNew();
}

// How the history is drawn: as wide as COLUMNS says, or the terminal is, or
// 80 columns; with block characters when the terminal shows UTF-8.
HistoryStyle HistoryStyleHere() {
  HistoryStyle style;
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && *columns != '\0') {
    const std::string_view text = columns;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value > 0 && value < 10000) {
      style.width = value;
    }
  } else if (const std::size_t width = TerminalWidth(); width > 0) {
    style.width = width;
  }
  style.utf8 = TerminalIsUtf8();
  return style;
}

}  // namespace

std::string CheckCardDate(const std::string& date) {
  const std::optional<std::string> day =
      date.size() == 10 && date[4] == '-' && date[7] == '-' ? ReadDate(date) : std::nullopt;
  if (!day || *day != date) return "'" + date + "' is no day of the calendar (write YYYY-MM-DD)";
  if (date > Today()) return "'" + date + "' is after today; a card is recorded once it happened";
  return {};
}

std::string CheckCardName(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (!IsJournalText(name) || name.find('\t') != std::string::npos) {
    return "the name holds a control character or is not UTF-8 text";
  }
  if (name.find(';') != std::string::npos) return "a ';' would start a comment in the journal";
  if (name.front() == '*' || name.front() == '!' || name.front() == '(') {
    return "a name must not start with '*', '!' or '(' (hledger reads a status or a code)";
  }
  if (name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t') {
    return "the name starts or ends with a blank";
  }
  return {};
}

namespace {

// A season run once its journal is open, checked and the date is settled:
// what a card and a reversal share.
class SeasonRun {
 public:
  SeasonRun(const SeasonOptions& options, StandardInput& in, StandardOutput& out)
      : options_(options),
        date_(options.date.empty() ? Today() : options.date),
        in_(in),
        out_(out),
        hints_(Stream::kError),
        console_(in, out) {}

  // Opens the journal; false (told) when it cannot be used.
  bool Open() {
    std::string error;
    std::optional<JournalFile> opened = JournalFile::Open(options_.path, error);
    if (!opened) {
      Say("zalvo-rindel: " + error + "\n");
      return false;
    }
    journal_.emplace(std::move(*opened));
    if (journal_->created()) {
      g_new_journal = &*journal_;
      OnEndingSignals(RemoveNewJournal);
    }
    return true;
  }

  // Reads the whole journal; false (told) when any of it does not hold.
  // `asked` says whether the first question was already written.
  bool Check(bool asked) {
    const std::string nothing =
        asked ? ". Nothing was recorded\n" : ". Nothing was asked or recorded\n";
    std::string error;
    if (!journal_->Check(error)) {
      Say("zalvo-rindel: " + error + nothing);
      return false;
    }
    if (journal_->last_date() > date_) {
      Say("zalvo-rindel: " + options_.path + " ends with a transaction dated " +
          journal_->last_date() + ", after " + date_ + ", this card's date; the journal must " +
          "stay in date order" + nothing);
      return false;
    }
    return true;
  }

  JournalFile& journal() { return *journal_; }
  Console& console() { return console_; }
  const std::string& date() const { return date_; }
  const std::string& path() const { return options_.path; }
  bool at_terminal() const { return in_.is_terminal(); }

  // At a terminal, asks `question` (a yes/no word, asked again until it is
  // one; the end of the input is a No); elsewhere the answer is yes.
  bool Confirmed(const std::string& question) {
    if (!in_.is_terminal()) return true;
    char answer = 0;
    console_.AskCharacter(question, answer);
    return answer == 'Y';
  }

  // Records `text` whole, after which the balance is `after`, and says so
  // with `what` ("this card"); 0 when it is in the journal, 1 otherwise.
  int Record(const std::string& text, const Decimal& after, const std::string& what) {
    // The signals stay away from here on: the journal then holds the record
    // whole, or (after a failed write, cut back) as it was, and a run that
    // has recorded says so and ends with status 0 before a signal that came
    // meanwhile could end it otherwise (blocked signals still pending at the
    // exit are dropped).
    HoldEndingSignals();
    std::string error;
    if (!journal_->Append(text, error)) {
      Say("zalvo-rindel: " + error + "\n" + Nothing() + "\n");
      return 1;
    }
    g_new_journal = nullptr;
    const std::string line =
        "is recorded in " + options_.path + "; the total is now " + Money(after);
    std::string said = what;
    if (said.front() >= 'a' && said.front() <= 'z')
      said.front() = static_cast<char>(said.front() - 'a' + 'A');
    console_.WriteLine(said + " " + line);
    if (console_.output_failed()) {
      Say("zalvo-rindel: " + what + " " + line +
          ", but the standard output could not take the line that says so: " +
          ErrorText(out_.error()) + "\n");
    }
    return 0;
  }

  std::string Nothing() const { return "zalvo-rindel: nothing was recorded in " + options_.path; }

  // From here on answers must fit their questions, and at a terminal one
  // that does not is asked again.
  void AskAgainAtATerminal() {
    console_.RequireOfferedAnswers();
    if (in_.is_terminal()) console_.AskAgainOnBadAnswers(hints_);
  }

 private:
  // Lets the signal handler go of the journal before it is closed (declared
  // after it, so destroyed first).
  struct Forget {
    ~Forget() { g_new_journal = nullptr; }
  };

  const SeasonOptions& options_;
  const std::string date_;
  StandardInput& in_;
  StandardOutput& out_;
  StandardOutput hints_;
  Console console_;
  std::optional<JournalFile> journal_;
  Forget forget_;
};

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
  const CardFigures card = RunCard(console, start);
  if (refused) return 1;

  if (console.failed() || console.output_failed()) {
    Say(WhatBroke(console, out.error()));
    if (console.failed()) in.DiscardTypedAhead();
    Say(run.Nothing() + "\n");
    return 1;
  }
  // Answers that contradict each other: shown before the confirmation at a
  // terminal, where the booker may answer N and work the card again; never
  // recorded from a pipe.
  const std::vector<std::string> contradictions = Contradictions(card);
  for (const std::string& contradiction : contradictions) {
    Say("zalvo-rindel: this card has " + contradiction + "\n");
  }
  if (!contradictions.empty() && !run.at_terminal()) {
    Say(run.Nothing() + ": its answers contradict each other\n");
    return 1;
  }
  const Decimal before =
      journal.has_balance() ? journal.balance() : OpeningBalance(card.current_typed, card.current);
  const std::optional<CardRecord> record = CardTransaction(card, before, run.date(), options.name);
  if (!record) {
    Say(run.Nothing() + ": the card's figures are not finite numbers (absurd answers)\n");
    return 1;
  }
  if (!run.Confirmed("Record this card in " + run.path() + "? (Answer Y or N)")) {
    Say(run.Nothing() + ": the card was not confirmed\n");
    return 1;
  }
  const std::string opening =
      journal.has_balance() ? "" : OpeningTransaction(before, run.date()) + "\n";
  return run.Record(opening + record->text + "\n", record->after, "this card");
}

int RunUndo(const SeasonOptions& options, StandardInput& in, StandardOutput& out) {
  SeasonRun run(options, in, out);
  if (!run.Open()) return 1;
  if (!run.Check(/*asked=*/false)) return 1;
  std::string error;
  const std::optional<Transaction> card = run.journal().LastUnreversedCard(error);
  if (!card) {
    Say("zalvo-rindel: " + (error.empty() ? run.path() + " holds no card to reverse" : error) +
        "\n");
    return 1;
  }
  const CardRecord reversal = ReversalTransaction(*card, run.journal().balance(), run.date());
  run.AskAgainAtATerminal();
  run.console().WriteLine("The last card not yet reversed: " + card->date + " " +
                          card->description);
  if (!run.Confirmed("Record its reversal in " + run.path() + "? (Answer Y or N)")) {
    Say(run.Nothing() + ": the reversal was not confirmed\n");
    return 1;
  }
  return run.Record(reversal.text + "\n", reversal.after,
                    "the reversal of " + card->date + " " + card->description);
}

int RunHistory(const std::string& path) {
  StandardOutput out;
  std::string error;
  if (WriteHistory(path, HistoryStyleHere(), out, error)) return 0;
  if (out.error() != 0) error += ": " + ErrorText(out.error());
  Say("zalvo-rindel: " + error + "\n");
  return 1;
}

}  // namespace zr::season
