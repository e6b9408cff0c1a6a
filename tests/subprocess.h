// Runs the built calculator as a child process, as a shell pipeline would.
#ifndef ZR_TESTS_SUBPROCESS_H_
#define ZR_TESTS_SUBPROCESS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::testing {

// The calculator under test, built beside the tests.
const char* BinaryPath();

struct ProcessResult {
  std::string output;     // everything written to standard output
  std::string errors;     // everything written to standard error
  int status = -1;        // the exit status, or -1 if it did not exit normally
  int signal = 0;         // the signal that ended it, if one did
  long peak_rss_kib = 0;  // the child's peak resident memory
  double seconds = 0;     // wall time from start to exit
};

// Writes input to the child's standard input, piece by piece.
using Feed = std::function<bool(const std::function<void(std::string_view)>&)>;

// How to start the child beyond its input.
struct Invocation {
  std::vector<std::string> args = {};  // the command-line arguments after the program's name
  // Runs in the child just before the calculator starts (set a limit, a flag
  // on the input, ...).
  std::function<void()> in_child = {};
};

// Runs the calculator with `input` piped to its standard input, then closed.
ProcessResult RunPiped(std::string_view input);
ProcessResult RunPiped(std::string_view input, const Invocation& invocation);

// Same, with the input produced piece by piece by `feed`, which is called
// with a writer until it returns false; for inputs too large to hold.
ProcessResult RunFed(const Feed& feed, const Invocation& invocation = {});

}  // namespace zr::testing

#endif  // ZR_TESTS_SUBPROCESS_H_
