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

}  // namespace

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
