/*
 * Builds a fresh standard error stream for each message, keeping no state between calls.
 */
#include "runs/say.h"

#include "io/message.h"
#include "platform/streams.h"

namespace zr::runs {

void Say(std::string_view text) {
  StandardOutput err(Stream::kError);
  err.Write(text);
}

void Tell(std::string_view problem) { Say(Message(problem)); }

}  // namespace zr::runs
