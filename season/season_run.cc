#include "season/season_run.h"

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "dialogue/card.h"
#include "dialogue/console.h"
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
  FdSink err(STDERR_FILENO);
  err.Write(text);
}

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A journal this run created and has not recorded a card in yet, to be
// removed again if a signal (Ctrl-C, a hang-up) ends the run first, so that an
// interrupted first card leaves no empty journal behind; but only while the
// path still names that empty file.
const char* g_unrecorded_path = nullptr;
volatile sig_atomic_t g_unrecorded_fd = -1;

extern "C" void RemoveUnrecordedJournal(int signal_number) {
  const int fd = g_unrecorded_fd;
  if (fd >= 0 && NamesEmptyFile(g_unrecorded_path, fd)) unlink(g_unrecorded_path);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void RemoveJournalOnSignals(const JournalFile& journal) {
  g_unrecorded_path = journal.path();
  g_unrecorded_fd = journal.descriptor();
  for (const int signal_number : kFatalSignals) std::signal(signal_number, RemoveUnrecordedJournal);
}

// How the history is drawn: as wide as COLUMNS says, or the terminal is, or
// 80 columns; with block characters when the locale's characters are UTF-8.
HistoryStyle HistoryStyleHere() {
  HistoryStyle style;
  winsize size{};
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && *columns != '\0') {
    const std::string_view text = columns;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value > 0 && value < 10000) {
      style.width = value;
    }
  } else if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&  // fails unless a terminal
             size.ws_col > 0) {
    style.width = size.ws_col;
  }
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    style.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  }
  return style;
}

}  // namespace

int RunSeasonCard(const std::string& path, FdSource& in, FdSink& out) {
  // A file-size limit must fail the append (and so undo it), not kill the
  // run in the middle of writing.
  signal(SIGXFSZ, SIG_IGN);
  std::string error;
  std::optional<JournalFile> journal = JournalFile::Open(path, error);
  if (!journal) {
    Say("zalvo-rindel: " + error + "\n");
    return 1;
  }
  // Declared after the journal, so that the signal handler lets go of it
  // before it is closed.
  struct Forget {
    ~Forget() { g_unrecorded_fd = -1; }
  } forget;
  if (journal->created()) RemoveJournalOnSignals(*journal);
  const std::string today = Today();
  // The whole journal must hold before a card is worked out from it.
  const auto check = [&](std::string_view asked) {
    if (!journal->Check(error)) {
      Say("zalvo-rindel: " + error + ". Nothing was " + std::string(asked) + "recorded\n");
      return false;
    }
    if (journal->last_date() > today) {
      Say("zalvo-rindel: " + path + " ends with a transaction dated " + journal->last_date() +
          ", after today (" + today +
          "); a card recorded today would come before it. Nothing was " + std::string(asked) +
          "recorded\n");
      return false;
    }
    return true;
  };
  const bool checked_first = journal->size() <= kCheckedFirst;
  if (checked_first && !check("asked or ")) return 1;

  bool refused = false;
  CardStart start;
  start.settle = [&](std::optional<float>& known_total, std::string& known_total_line) {
    if (!checked_first && !check("")) {
      refused = true;
      return false;
    }
    if (journal->has_balance()) {
      known_total = journal->balance().ToFloat();
      known_total_line =
          Money(journal->balance()) + " (the balance of assets:cash in " + path + ")";
    }
    return true;
  };
  Console console(in, out);
  console.RequireWholeNumbers();
  FdSink hints(STDERR_FILENO);
  if (in.is_terminal()) console.AskAgainOnBadAnswers(hints);
  const CardFigures card = RunCard(console, start);
  if (refused) return 1;

  const std::string nothing = "zalvo-rindel: nothing was recorded in " + path;
  if (console.failed() || console.output_failed()) {
    Say(WhatBroke(console, out.error()));
    if (console.failed()) in.DiscardTypedAhead();
    Say(nothing + "\n");
    return 1;
  }
  const Decimal before = journal->has_balance() ? journal->balance()
                                                : OpeningBalance(card.current_typed, card.current);
  const std::optional<CardRecord> record = CardTransaction(card, before, today);
  if (!record) {
    Say(nothing + ": the card's figures are not finite numbers (absurd answers)\n");
    return 1;
  }
  const std::string opening =
      journal->has_balance() ? "" : OpeningTransaction(before, today) + "\n";
  // The signals stay away from here on: the journal then holds the card
  // whole, or (after a failed write, cut back) as it was, and a run that has
  // recorded its card says so and ends with status 0 before a signal that
  // came meanwhile could end it otherwise (blocked signals still pending at
  // the exit are dropped).
  sigset_t fatal;
  sigemptyset(&fatal);
  for (const int signal_number : kFatalSignals) sigaddset(&fatal, signal_number);
  sigprocmask(SIG_BLOCK, &fatal, nullptr);
  if (!journal->Append(opening + record->text + "\n", error)) {
    Say("zalvo-rindel: " + error + "\n" + nothing + "\n");
    return 1;
  }
  g_unrecorded_fd = -1;
  console.WriteLine("This card is recorded in " + path);
  if (console.output_failed()) {
    Say("zalvo-rindel: this card is recorded in " + path +
        ", but the standard output could not take the line that says so: " +
        std::strerror(out.error()) + "\n");
  }
  return 0;
}

int RunHistory(const std::string& path) {
  FdSink out(STDOUT_FILENO);
  std::string error;
  if (WriteHistory(path, HistoryStyleHere(), out, error)) return 0;
  if (out.error() != 0) error += std::string(": ") + std::strerror(out.error());
  Say("zalvo-rindel: " + error + "\n");
  return 1;
}

}  // namespace zr::season
