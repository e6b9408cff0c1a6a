// The process and its surroundings: the signals (console events on
// Windows) that end a run, today's date, and the terminal the output goes
// to. One header for every system; the build picks process-posix.cc or
// process-win32.cc.
#ifndef ZR_PLATFORM_PROCESS_H_
#define ZR_PLATFORM_PROCESS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// The command line's arguments in UTF-8 (on Windows from the wide command
// line, whatever the code page), the program's name first.
std::vector<std::string> Arguments(int argc, char** argv);

// A reader that closes the pipe early, or a file-size limit, must make a
// write fail (and so be told, or undone), not kill the run.
void KeepWritesFromKillingTheRun();

// From now on until HoldSignals, an interrupt (Ctrl-C, SIGINT), SIGTERM or a
// hang-up (SIGHUP; on Windows Ctrl-C, Ctrl-Break and the console window
// closed) writes `message` to the standard error and ends the run with 128
// plus the signal's number: 130, 143, 129. A signal the parent left ignored
// stays ignored.
//   ("zalvo-rindel: interrupted; nothing was recorded in s.journal\n"), then Ctrl-C -> status 130
void SayWhenInterrupted(std::string_view message);

// From now on every signal that can be held waits (on Windows, every
// console event: Ctrl-C, Ctrl-Break, the console window closed, a logoff or
// a shutdown): the run finishes what it does and ends normally, and a signal
// that came meanwhile is dropped at the exit. A signal the parent left
// ignored stays ignored. SIGKILL and a power cut cannot be held.
void HoldSignals();
// What was held for is done (the entry recorded and said so). On Windows a
// console window closed while it was held ends the run now: the system
// waits only a few seconds for the handler of that event, which waits for
// this.
void HeldWorkDone();

// Today's local date, YYYY-MM-DD.
std::string Today();

// The width of the terminal the standard output goes to; 0 when it is no
// terminal or its width is not known.
std::size_t TerminalWidth();
// Whether the terminal shows UTF-8 (the locale's character set, or the
// console's output code page on Windows).
bool TerminalIsUtf8();

}  // namespace zr

#endif  // ZR_PLATFORM_PROCESS_H_
