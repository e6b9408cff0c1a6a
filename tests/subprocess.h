// Runs the built calculator as a child process, as a shell pipeline would.
#ifndef ZR_TESTS_SUBPROCESS_H_
#define ZR_TESTS_SUBPROCESS_H_

#include <functional>
#include <string>
#include <string_view>

namespace zr::testing {

// The calculator under test, built beside the tests.
const char* BinaryPath();

struct ProcessResult {
  std::string output;     // everything written to standard output
  int status = -1;        // the exit status, or -1 if it did not exit normally
  long peak_rss_kib = 0;  // the child's peak resident memory
  double seconds = 0;     // wall time from start to exit
};

// Runs the calculator with `input` piped to its standard input, then closed.
ProcessResult RunPiped(std::string_view input);

// Same, with the input produced piece by piece by `feed`, which is called
// with a writer until it returns false; for inputs too large to hold.
ProcessResult RunFed(const std::function<bool(const std::function<void(std::string_view)>&)>& feed);

}  // namespace zr::testing

#endif  // ZR_TESTS_SUBPROCESS_H_
