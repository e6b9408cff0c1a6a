// Times how long a run takes to put its first question on the screen: starts
// the calculator with its input held open (nothing typed) and its output a
// pipe, waits for "What is your current total ?", then ends the run. Prints
// the best of RUNS tries, in microseconds.
//
//   first_prompt RUNS BINARY [ARGUMENT]...
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kQuestion = "What is your current total ?\n";

// One run's time to the first question in microseconds; -1 if it never came.
long Once(char** argv) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    execv(argv[0], argv);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  std::string seen;
  char buffer[4096];
  long micros = -1;
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(kQuestion) != std::string::npos) {
      micros = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
      break;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(in[1]);
  close(out[0]);
  return micros;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_prompt RUNS BINARY [ARGUMENT]...\n");
    return 2;
  }
  const long runs = std::strtol(argv[1], nullptr, 10);
  long best = -1;
  for (long i = 0; i < runs; ++i) {
    const long micros = Once(argv + 2);
    if (micros < 0) {
      std::fprintf(stderr, "first_prompt: the first question never came\n");
      return 1;
    }
    if (best < 0 || micros < best) best = micros;
  }
  std::printf("%ld\n", best);
  return 0;
}
