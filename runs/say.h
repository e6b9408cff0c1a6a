// The program's messages to the person at the console, on the standard error.
#ifndef ZR_RUNS_SAY_H_
#define ZR_RUNS_SAY_H_

#include <string_view>

namespace zr::runs {

// Writes `text` as it is to the standard error (a message that cannot be
// written is lost: there is nowhere else to say it).
void Say(std::string_view text);

// Writes `problem` as one of the program's messages (io/message.h).
//   "x.journal holds no card to reverse" -> "zalvo-rindel: x.journal holds no card to reverse\n"
void Tell(std::string_view problem);

}  // namespace zr::runs

#endif  // ZR_RUNS_SAY_H_
