// What std::terminate does when an exception escapes: the C++ runtime's own
// handler would name the exception with its demangler, whose tables alone
// are half the relocations the loader makes at every start. The program
// throws nothing of its own; this says so plainly and aborts, as the
// runtime's handler does after its message. It is linked into the program
// itself (not taken from a library), so that it stands in for the runtime's.
#include <cstdlib>
#include <string_view>

#include "io/message.h"
#include "platform/streams.h"

namespace __gnu_cxx {
void __verbose_terminate_handler() {
  zr::StandardOutput(zr::Stream::kError)
      .Write(zr::Message("internal error: an exception was not caught"));
  std::abort();
}
}  // namespace __gnu_cxx
