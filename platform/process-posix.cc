#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <ctime>
#include <string_view>

#include "platform/process.h"

namespace zr {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void (*volatile g_clean_up)() = nullptr;

extern "C" void CleanUpAndEnd(int signal_number) {
  if (g_clean_up != nullptr) g_clean_up();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void KeepWritesFromKillingTheRun() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void OnEndingSignals(void (*clean_up)()) {
  g_clean_up = clean_up;
  for (const int signal_number : kEndingSignals) std::signal(signal_number, CleanUpAndEnd);
}

void HoldEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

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
