// The command line: the options a run is asked for, read from the arguments
// in the order they were typed, with every mistake named as it was typed.
#ifndef ZR_RUNS_COMMAND_LINE_H_
#define ZR_RUNS_COMMAND_LINE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zr::runs {

// What the command line asks for.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<std::string> journal;  // the season journal's path
  bool history = false;
  bool check = false;
  bool csv = false;  // the history as CSV
  bool undo = false;
  bool repair = false;                // cut off a torn last entry no rollback record put right
  std::optional<std::string> date;    // the card's date
  std::optional<std::string> name;    // the card's description
  std::optional<std::string> report;  // the season report's file, "-" for the standard output
  bool plan = false;                  // plan a card: every arena and advertising level
  std::optional<std::string> title;   // the promotion's name, for the season's reports
  std::optional<std::string> note;    // the booker's note on the card
  std::optional<std::string> amend;   // the number of the card to correct, as typed
  std::size_t amend_card = 0;         // that number, once read
};

// The arguments after the program's name, read as GNU tools read theirs:
// long options by their name or a prefix of it that names one alone
// (`--hist`), their argument after `=` or as the next argument; short options
// alone or run together (`-hjFILE`, `-j FILE`); `--` ends the options. Any
// operand is an error, as is an option in a place it means nothing. Fills
// `options` and returns an empty text when the command line is good, else
// the usage error, naming the option as typed.
//   {"--journal=s.journal", "--hist"} -> "", journal "s.journal", history
//   {"extra", "-j"} -> "option '-j' needs an argument (a FILE)"
std::string ReadCommandLine(const std::vector<std::string>& arguments, Options& options);

}  // namespace zr::runs

#endif  // ZR_RUNS_COMMAND_LINE_H_
