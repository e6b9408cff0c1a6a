#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <string_view>

#include "platform/process.h"

namespace zr {
namespace {

// The signals a run must not hold: those of its own faults, and those that
// cannot be held anyway.
constexpr int kNeverHeld[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGTRAP,
                              SIGABRT, SIGSYS, SIGKILL, SIGSTOP};

// What an interrupt says, kept where the handler can write it without
// allocating.
char g_interrupted[1024];
std::size_t g_interrupted_size = 0;

void OnInterrupt(int signal_number) {
  // Only what is safe in a signal handler: one write, then the exit.
  ssize_t written = write(STDERR_FILENO, g_interrupted, g_interrupted_size);
  static_cast<void>(written);
  _exit(128 + signal_number);
}

}  // namespace

void SayWhenInterrupted(std::string_view message) {
  g_interrupted_size = message.copy(g_interrupted, sizeof g_interrupted);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = OnInterrupt;
    // Every other signal waits while one is said (the run ends right after).
    // A full set rather than the three: each further libc function the
    // program calls is one more symbol bound at every start.
    sigfillset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal_number, &action, nullptr);
  }
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void KeepWritesFromKillingTheRun() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void HoldSignals() {
  sigset_t held;
  sigfillset(&held);
  for (const int signal_number : kNeverHeld) sigdelset(&held, signal_number);
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

void HeldWorkDone() {}

std::size_t TerminalWidth() {
  winsize size{};
  // Fails unless the output is a terminal.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) return size.ws_col;
  return 0;
}

bool TerminalIsUtf8() {
  return std::setlocale(LC_CTYPE, "") != nullptr &&
         std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

}  // namespace zr
