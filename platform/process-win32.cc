// The process on Windows: Ctrl-C, Ctrl-Break and closing the console window
// are console events, handled on a thread of their own (ending the process
// by the system's default until they are held); the date and the
// console's width and code page come from the console and the clock.
#include <windows.h>

#include <cstdio>
#include <utility>

#include "platform/process.h"

namespace zr {
namespace {

volatile LONG g_held = 0;
// Set once the held work is done.
HANDLE g_done = nullptr;

BOOL WINAPI WhileHeld(DWORD event) {
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The system ends the process once this returns (or after a few
    // seconds): the write, its flush and the recorded line are waited for
    // first. The rollback record covers a write cut by the system's limit.
    if (g_held != 0 && g_done != nullptr) WaitForSingleObject(g_done, 4500);
    return TRUE;
  }
  // Ctrl-C and Ctrl-Break: the run finishes what it does and ends itself.
  return TRUE;
}

// What an interrupt says, set before the handler is added.
char g_interrupted[1024];
DWORD g_interrupted_size = 0;

BOOL WINAPI OnInterrupt(DWORD event) {
  // Ctrl-C and Ctrl-Break end the run as SIGINT does, the console window
  // closed (a logoff, a shutdown) as SIGHUP.
  const UINT status = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 129;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), g_interrupted, g_interrupted_size, &written, nullptr);
  ExitProcess(status);
}

}  // namespace

void SayWhenInterrupted(std::string_view message) {
  g_interrupted_size = static_cast<DWORD>(message.copy(g_interrupted, sizeof g_interrupted));
  // A console whose Ctrl-C the parent turned off keeps it off.
  SetConsoleCtrlHandler(OnInterrupt, TRUE);
}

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

void HoldSignals() {
  if (g_done == nullptr) g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  InterlockedExchange(&g_held, 1);
  SetConsoleCtrlHandler(WhileHeld, TRUE);
}

void HeldWorkDone() {
  if (g_done != nullptr) SetEvent(g_done);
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
