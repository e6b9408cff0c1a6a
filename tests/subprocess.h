// Runs the built calculator as a child process, as a shell pipeline would.
#ifndef ZR_TESTS_SUBPROCESS_H_
#define ZR_TESTS_SUBPROCESS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::testing {

// The calculator under test, built beside the tests, or the one that
// ZR_TEST_BINARY names (run under the command ZR_TEST_WRAPPER names, if set:
// the Windows program under wine).
const char* BinaryPath();

// In a child about to start the calculator: the signals as a login shell
// leaves them for a command in the foreground, each at its default and none
// blocked, whatever the test was started with. A test started in the
// background of a script inherits SIGINT and SIGQUIT ignored, and the
// calculator keeps a signal that was ignored when it started ignored, as a
// background job must; the tests that stop it by a signal would then wait
// in vain. Only calls safe between fork and exec.
void DefaultSignalsInChild();

struct ProcessResult {
  std::string output;     // everything written to standard output
  std::string errors;     // everything written to standard error
  int status = -1;        // the exit status, or -1 if it did not exit normally
  int signal = 0;         // the signal that ended it, if one did
  long peak_rss_kib = 0;  // the child's peak resident memory
  double seconds = 0;     // wall time from start to exit
};

// Writes input to the child's standard input, piece by piece. Putting an
// empty piece waits until the child has read everything put before it (or
// 20 seconds have passed), for a feed that acts at a point of the dialogue.
using Feed = std::function<bool(const std::function<void(std::string_view)>&)>;

// How to start the child beyond its input.
struct Invocation {
  std::vector<std::string> args = {};  // the command-line arguments after the program's name
  // Runs in the child just before the calculator starts (set a limit, a flag
  // on the input, ...).
  std::function<void()> in_child = {};
  // A command the calculator is run under (strace with its options, say).
  std::vector<std::string> wrapper = {};
  // Called each time the child's standard output grows, with all of it so
  // far and the child's process (the wrapper's, when there is one);
  // returning false closes the reading end, so the child's writes fail.
  std::function<bool(const std::string& output, int pid)> on_output = {};
};

// Runs the calculator with `input` piped to its standard input, then closed.
ProcessResult RunPiped(std::string_view input);
ProcessResult RunPiped(std::string_view input, const Invocation& invocation);

// Same, with the input produced piece by piece by `feed`, which is called
// with a writer until it returns false; for inputs too large to hold.
ProcessResult RunFed(const Feed& feed, const Invocation& invocation = {});

}  // namespace zr::testing

#endif  // ZR_TESTS_SUBPROCESS_H_
