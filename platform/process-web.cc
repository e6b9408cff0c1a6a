// The process in a browser: no signals end a run (a tab closed ends it as a
// power cut does, and the season's rollback record repairs it), and the
// console's width and character set are the page's. The date is
// date-posix.cc's, by the browser's clock.
#include <emscripten.h>

#include "platform/process.h"

namespace zr {
namespace {

// The JavaScript in these calls is not C++.
// clang-format off
EM_JS(int, zr_console_columns, (), { return Module['zrHost'].columns | 0; });
EM_JS(int, zr_console_is_utf8, (), { return Module['zrHost'].utf8 ? 1 : 0; });
// clang-format on

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void KeepWritesFromKillingTheRun() {}

// No signal ends a run in a browser: there is nothing to say of one.
void SayWhenInterrupted(std::string_view) {}

void HoldSignals() {}

void HeldWorkDone() {}

std::size_t TerminalWidth() {
  const int columns = zr_console_columns();
  return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}

bool TerminalIsUtf8() { return zr_console_is_utf8() != 0; }

}  // namespace zr
