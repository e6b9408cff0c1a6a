// zalvo-rindel: one card of a wrestling promotion, from its money total to
// the new total, on the standard input and output. The options add to that
// run and never change what it writes on the standard output.
#include <getopt.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/card.h"
#include "dialogue/console.h"
#include "dialogue/fd_stream.h"
#include "season/history.h"
#include "season/journal.h"
#include "season/journal_file.h"
#include "season/money.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
  bool help = false;
  bool version = false;
  const char* journal = nullptr;  // the season journal's path, if given
  bool history = false;
};

void Say(std::string_view text) {
  zr::FdSink err(STDERR_FILENO);
  err.Write(text);
}

// Writes `text` to the standard output; false (and the reason on the
// standard error) if it could not be written.
bool Print(std::string_view text) {
  zr::FdSink out(STDOUT_FILENO);
  if (out.Write(text)) return true;
  Say(std::string("zalvo-rindel: could not write to the standard output: ") +
      std::strerror(out.error()) + "\n");
  return false;
}

int UsageError(const std::string& problem) {
  Say("zalvo-rindel: " + problem + "\nTry 'zalvo-rindel --help' for more information.\n");
  return kUsageError;
}

constexpr char kHelp[] =
    "Usage: zalvo-rindel [OPTION]...\n"
    "Work out one card of a professional-wrestling promotion: ask for the money\n"
    "total and the card, and write the new total to carry to the next card.\n"
    "\n"
    "  -j, --journal=FILE  keep the season in FILE, a plain-text accounting journal:\n"
    "                        take the total from it and record the card in it\n"
    "      --history       with --journal: write the season's cards, its figures and\n"
    "                        a chart of the money, and ask nothing\n"
    "  -h, --help          display this help and exit\n"
    "      --version       output version information and exit\n"
    "\n"
    "Exit status: 0 when the card was read, reported (and recorded), 1 when an\n"
    "answer could not be read, the report could not be written or the journal\n"
    "could not be used, 2 for a wrong command line.\n"
    "\n"
    "Full documentation: man zalvo-rindel\n";

constexpr char kVersion[] =
    "zalvo-rindel " ZR_VERSION
    "\n"
    "Copyright (c) 2026 the zalvo-rindel authors\n"
    "License MIT: you may use, copy, change and pass on this program under the terms\n"
    "of the MIT licence; it comes with NO WARRANTY.\n";

// Reads the command line into `options`; 0 when it is good, else the exit
// status of a usage error (already told).
int ParseOptions(int argc, char** argv, Options& options) {
  static const option kLong[] = {
      {"journal", required_argument, nullptr, 'j'},
      {"history", no_argument, nullptr, 'H'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;  // the messages are the program's own, in its own form
  for (;;) {
    const int previous = optind;
    const int c = getopt_long(argc, argv, ":hj:", kLong, nullptr);
    if (c == -1) break;
    const std::string given = previous < argc ? argv[previous] : "";
    switch (c) {
      case 'h':
        options.help = true;
        break;
      case 'j':
        options.journal = optarg;
        break;
      case 'H':
        options.history = true;
        break;
      case 'V':
        options.version = true;
        break;
      case ':':
        return UsageError("option '" + given + "' needs an argument (a FILE)");
      default:
        if (given.starts_with("--")) {
          // getopt_long gives no sign of which long option went wrong; an
          // argument to one that takes none shows as "--name=value".
          const std::string name = given.substr(0, given.find('='));
          for (const option* known = kLong; known->name != nullptr; ++known) {
            if (name == std::string("--") + known->name && name != given) {
              return UsageError("option '" + given + "' takes no argument");
            }
          }
          return UsageError("unknown option '" + given + "'");
        }
        return UsageError(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
    }
  }
  if (optind < argc) {
    return UsageError(std::string("extra operand '") + argv[optind] + "'");
  }
  if (options.history && options.journal == nullptr) {
    return UsageError("option '--history' needs '--journal FILE'");
  }
  return 0;
}

// What went wrong with the card, on the standard error; nothing when it was
// read and reported whole.
void TellWhatBroke(const zr::Console& console, const zr::FdSink& out) {
  if (console.output_failed()) {
    Say(std::string("zalvo-rindel: could not write the report: ") + std::strerror(out.error()) +
        "\n");
  } else {
    Say(zr::BrokenCardMessage(console.failure()));
  }
}

// A journal this run created and has not recorded a card in yet, to be
// removed again if a signal (Ctrl-C, a hang-up) ends the run first, so that an
// interrupted first card leaves no empty journal behind.
char g_unrecorded_journal[4096];
volatile sig_atomic_t g_journal_unrecorded = 0;

extern "C" void RemoveUnrecordedJournal(int signal_number) {
  if (g_journal_unrecorded != 0) unlink(g_unrecorded_journal);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void RemoveJournalOnSignals(const std::string& path) {
  if (path.size() >= sizeof g_unrecorded_journal) return;
  path.copy(g_unrecorded_journal, path.size());
  g_unrecorded_journal[path.size()] = '\0';
  g_journal_unrecorded = 1;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    std::signal(signal_number, RemoveUnrecordedJournal);
  }
}

// One card against the season kept in `path`: the total comes from the
// journal (or, for a new season, is typed as its opening balance) and the
// card is recorded after the report.
int RunSeasonCard(const std::string& path, zr::FdSource& in, zr::FdSink& out) {
  // A file-size limit must fail the append (and so undo it), not kill the
  // run in the middle of writing.
  signal(SIGXFSZ, SIG_IGN);
  std::string error;
  std::optional<zr::season::JournalFile> journal = zr::season::JournalFile::Open(path, error);
  if (!journal) {
    Say("zalvo-rindel: " + error + "\n");
    return 1;
  }
  if (journal->created()) RemoveJournalOnSignals(path);
  const std::string today = zr::season::Today();
  if (journal->last_date() > today) {
    Say("zalvo-rindel: " + path + " ends with a transaction dated " + journal->last_date() +
        ", after today (" + today +
        "); a card recorded today would come before it. Nothing was asked or recorded\n");
    return 1;
  }

  zr::CardStart start;
  if (journal->has_balance()) {
    start.known_total = journal->balance().ToFloat();
    start.known_total_line =
        zr::season::Money(journal->balance()) + " (the balance of assets:cash in " + path + ")";
  }
  zr::Console console(in, out);
  zr::FdSink hints(STDERR_FILENO);
  if (in.is_terminal()) console.AskAgainOnBadAnswers(hints);
  const zr::CardFigures card = zr::RunCard(console, start);

  const std::string nothing = "zalvo-rindel: nothing was recorded in " + path;
  if (console.failed() || console.output_failed()) {
    TellWhatBroke(console, out);
    if (console.failed()) in.DiscardTypedAhead();
    Say(nothing + "\n");
    return 1;
  }
  const zr::season::Decimal before =
      journal->has_balance() ? journal->balance() : zr::season::Decimal::FromFloat(card.current);
  const std::optional<std::string> record = zr::season::CardTransaction(card, before, today);
  if (!record) {
    Say(nothing + ": the card's figures are not finite numbers (absurd answers)\n");
    return 1;
  }
  const std::string opening =
      journal->has_balance() ? "" : zr::season::OpeningTransaction(before, today) + "\n";
  // The signals stay away while the card is written: the journal then holds
  // it whole, or (after a failed write, cut back) as it was.
  sigset_t fatal, before_append;
  sigemptyset(&fatal);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    sigaddset(&fatal, signal_number);
  sigprocmask(SIG_BLOCK, &fatal, &before_append);
  const bool appended = journal->Append(opening + *record + "\n", error);
  if (appended) g_journal_unrecorded = 0;
  sigprocmask(SIG_SETMASK, &before_append, nullptr);
  if (!appended) {
    Say("zalvo-rindel: " + error + "\n" + nothing + "\n");
    return 1;
  }
  console.WriteLine("This card is recorded in " + path);
  if (console.output_failed()) {
    TellWhatBroke(console, out);
    return 1;
  }
  return 0;
}

// How the history is drawn: as wide as COLUMNS says, or the terminal is, or
// 80 columns; with block characters when the locale's characters are UTF-8.
zr::season::HistoryStyle HistoryStyleHere() {
  zr::season::HistoryStyle style;
  winsize size{};
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && *columns != '\0') {
    char* end = nullptr;
    const long value = std::strtol(columns, &end, 10);
    if (*end == '\0' && value > 0 && value < 10000) style.width = static_cast<std::size_t>(value);
  } else if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
             size.ws_col > 0) {
    style.width = size.ws_col;
  }
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    style.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  }
  return style;
}

int RunHistory(const std::string& path) {
  zr::FdSink out(STDOUT_FILENO);
  std::string error;
  if (zr::season::WriteHistory(path, HistoryStyleHere(), out, error)) return 0;
  if (out.error() != 0) error += std::string(": ") + std::strerror(out.error());
  Say("zalvo-rindel: " + error + "\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = ParseOptions(argc, argv, options); status != 0) return status;
  if (options.help) return Print(kHelp) ? 0 : 1;
  if (options.version) return Print(kVersion) ? 0 : 1;

  // A reader that closes the pipe early makes the report unwritable: the
  // write fails with EPIPE and the run ends with status 1, as for any other
  // output that cannot be written, instead of dying of the signal.
  signal(SIGPIPE, SIG_IGN);

  if (options.history) return RunHistory(options.journal);

  zr::FdSource in(STDIN_FILENO);
  zr::FdSink out(STDOUT_FILENO);
  if (options.journal != nullptr) return RunSeasonCard(options.journal, in, out);

  zr::Console console(in, out);
  zr::RunCard(console);
  TellWhatBroke(console, out);
  if (console.failed()) in.DiscardTypedAhead();
  return zr::ExitStatus(console);
}
