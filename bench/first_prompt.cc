// Times how long a run takes to put a question on the screen: starts the
// calculator with its input held open (nothing typed) and its output a pipe,
// waits for the line QUESTION, then ends the run. Prints the best of RUNS
// tries, in microseconds. With two processors or more, the
// timer and the run each keep one of their own, so that a run that goes on
// working after its question (a long season's check) does not delay the
// timer's wake-up and so its reading of the time.
//
//   first_prompt RUNS QUESTION BINARY [ARGUMENT]...
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The line waited for, with its line feed.
std::string g_question;

// The processor each run is kept on, when there are two or more; -1 if not.
int g_run_cpu = -1;

// One run's time to the first question in microseconds; -1 if it never came.
long Once(char** argv) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (g_run_cpu >= 0) {
      cpu_set_t own;
      CPU_ZERO(&own);
      CPU_SET(g_run_cpu, &own);
      sched_setaffinity(0, sizeof own, &own);
    }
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
    if (seen.find(g_question) != std::string::npos) {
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
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_prompt RUNS QUESTION BINARY [ARGUMENT]...\n");
    return 2;
  }
  const long runs = std::strtol(argv[1], nullptr, 10);
  g_question = std::string(argv[2]) + "\n";
  // The timer keeps the first processor it may use; each run gets the second.
  if (cpu_set_t cpus; sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) >= 2) {
    int timer_cpu = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE && g_run_cpu < 0; ++cpu) {
      if (!CPU_ISSET(cpu, &cpus)) continue;
      if (timer_cpu < 0) {
        timer_cpu = cpu;
      } else {
        g_run_cpu = cpu;
      }
    }
    cpu_set_t own;
    CPU_ZERO(&own);
    CPU_SET(timer_cpu, &own);
    sched_setaffinity(0, sizeof own, &own);
  }
  long best = -1;
  for (long i = 0; i < runs; ++i) {
    const long micros = Once(argv + 3);
    if (micros < 0) {
      std::fprintf(stderr, "first_prompt: the question never came\n");
      return 1;
    }
    if (best < 0 || micros < best) best = micros;
  }
  std::printf("%ld\n", best);
  return 0;
}
