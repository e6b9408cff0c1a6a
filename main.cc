// zalvo-rindel: one card of a wrestling promotion, from its money total to
// the new total, on the standard input and output.
#include <unistd.h>

#include "dialogue/card.h"
#include "dialogue/console.h"
#include "dialogue/fd_stream.h"

int main() {
  zr::FdSource in(STDIN_FILENO);
  zr::FdSink out(STDOUT_FILENO);
  zr::Console console(in, out);
  zr::RunCard(console);
  return zr::ExitStatus(console);
}
