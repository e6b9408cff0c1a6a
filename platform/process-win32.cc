// The process on Windows: Ctrl-C, Ctrl-Break and closing the console window
// are console events, handled on a thread of their own; the date and the
// console's width and code page come from the console and the clock.
#include <windows.h>

#include <cstdio>
#include <utility>

#include "platform/process.h"

namespace zr {
namespace {

void (*volatile g_clean_up)() = nullptr;
volatile LONG g_held = 0;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  // Held: the main thread is writing the card and ends the run itself.
  if (g_held != 0) return TRUE;
  if (g_clean_up != nullptr) g_clean_up();
  // The status Windows gives a console program ended by Ctrl-C.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), length, nullptr, nullptr);
    arguments.push_back(std::move(argument));
  }
  LocalFree(wide);
  return arguments;
}

// Writes to a closed pipe fail with an error on Windows; nothing kills the
// run.
void KeepWritesFromKillingTheRun() {}

void OnEndingSignals(void (*clean_up)()) {
  g_clean_up = clean_up;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void HoldEndingSignals() {
  InterlockedExchange(&g_held, 1);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::string Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char date[16];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return date;
}

std::size_t TerminalWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

bool TerminalIsUtf8() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) && GetConsoleOutputCP() == CP_UTF8;
}

}  // namespace zr
