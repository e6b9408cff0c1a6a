// zalvo-rindel: one card of a wrestling promotion, from its money total to
// the new total, on the standard input and output. The options add to that
// run and never change what it writes on the standard output.
#include <getopt.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/message.h"
#include "platform/process.h"
#include "platform/streams.h"
#include "runs/runs.h"
#include "runs/say.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
  bool help = false;
  bool version = false;
  const char* journal = nullptr;  // the season journal's path, if given
  bool history = false;
  bool undo = false;
  const char* date = nullptr;  // the card's date, if given
  const char* name = nullptr;  // the card's description, if given
};

using zr::runs::Say;
using zr::runs::Tell;

// Writes `text` to the standard output; false (and the reason on the
// standard error) if it could not be written.
bool Print(std::string_view text) {
  zr::StandardOutput out;
  if (out.Write(text)) return true;
  Tell(std::string("could not write to the standard output: ") + zr::ErrorText(out.error()));
  return false;
}

int UsageError(const std::string& problem) {
  Tell(problem);
  Say("Try 'zalvo-rindel --help' for more information.\n");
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
    "                        charts of the money and of each card's change, and ask\n"
    "                        nothing\n"
    "      --date=YYYY-MM-DD  with --journal: the card's date (default today)\n"
    "      --name=TEXT     with --journal: the card's description in the journal\n"
    "                        (default its type)\n"
    "      --undo          with --journal: record the reversal of the season's last\n"
    "                        card not yet reversed, and ask nothing else\n"
    "  -h, --help          display this help and exit\n"
    "      --version       output version information and exit\n"
    "\n"
    "Exit status: 0 when the card was read and reported (with --journal: exactly\n"
    "when it is recorded), 1 when an answer could not be read, the report could\n"
    "not be written or the journal could not be used, 2 for a wrong command line.\n"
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
      {"journal", required_argument, nullptr, 'j'}, {"history", no_argument, nullptr, 'H'},
      {"date", required_argument, nullptr, 'D'},    {"name", required_argument, nullptr, 'N'},
      {"undo", no_argument, nullptr, 'U'},          {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},       {nullptr, 0, nullptr, 0},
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
      case 'D':
        options.date = optarg;
        break;
      case 'N':
        options.name = optarg;
        break;
      case 'U':
        options.undo = true;
        break;
      case ':': {
        // The BSD getopt_long (mingw-w64's) reports an argument given to an
        // option that takes none ("--version=2") as a missing one: an option
        // that takes an argument and was given one never comes here.
        if (given.starts_with("--") && given.find('=') != std::string::npos) {
          return UsageError("option '" + given + "' takes no argument");
        }
        const char* what = given.starts_with("--date")   ? "a date, YYYY-MM-DD"
                           : given.starts_with("--name") ? "a TEXT"
                                                         : "a FILE";
        return UsageError("option '" + given + "' needs an argument (" + what + ")");
      }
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
  for (const auto& [given, name] :
       {std::pair{options.history, "--history"}, std::pair{options.undo, "--undo"},
        std::pair{options.date != nullptr, "--date"},
        std::pair{options.name != nullptr, "--name"}}) {
    if (given && options.journal == nullptr) {
      return UsageError(std::string("option '") + name + "' needs '--journal FILE'");
    }
  }
  if (options.history && (options.undo || options.date != nullptr || options.name != nullptr)) {
    return UsageError(
        "option '--history' records nothing: it takes no '--undo', '--date' or "
        "'--name'");
  }
  if (options.undo && options.name != nullptr) {
    return UsageError("option '--undo' takes no '--name': a reversal is named after its card");
  }
  if (options.date != nullptr) {
    if (const std::string problem = zr::runs::CheckCardDate(options.date); !problem.empty()) {
      return UsageError("option '--date': " + problem);
    }
  }
  if (options.name != nullptr) {
    if (const std::string problem = zr::runs::CheckCardName(options.name); !problem.empty()) {
      return UsageError("option '--name': " + problem);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // No file this run opens may land on a closed standard stream, where the
  // dialogue would be written into it.
  zr::OpenStandardStreams();
  // The arguments in UTF-8, as getopt_long takes them.
  std::vector<std::string> arguments = zr::Arguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  Options options;
  if (const int status = ParseOptions(static_cast<int>(arguments.size()), pointers.data(), options);
      status != 0) {
    return status;
  }
  if (options.help) return Print(kHelp) ? 0 : 1;
  if (options.version) return Print(kVersion) ? 0 : 1;

  // A reader that closes the pipe early makes the report unwritable: the
  // write fails with EPIPE and the run ends with status 1, as for any other
  // output that cannot be written, instead of dying of the signal.
  zr::KeepWritesFromKillingTheRun();

  if (options.history) return zr::runs::RunHistory(options.journal);

  zr::StandardInput in;
  zr::StandardOutput out;
  if (options.journal != nullptr) {
    const zr::runs::SeasonOptions season{.path = options.journal,
                                         .date = options.date ? options.date : "",
                                         .name = options.name ? options.name : ""};
    if (options.undo) return zr::runs::RunUndo(season, in, out);
    return zr::runs::RunSeasonCard(season, in, out);
  }
  return zr::runs::RunPlainCard(in, out);
}
