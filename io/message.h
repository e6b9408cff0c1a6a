// The form of the program's messages on the standard error: one line each,
// after the program's name, as command-line tools write them.
#ifndef ZR_IO_MESSAGE_H_
#define ZR_IO_MESSAGE_H_

#include <string>
#include <string_view>

namespace zr {

// The program's name, as its messages and its usage name it.
inline constexpr std::string_view kProgramName = "zalvo-rindel";

// `text` as a message of the program, ended by its line feed.
//   "could not write the report" -> "zalvo-rindel: could not write the report\n"
inline std::string Message(std::string_view text) {
  std::string line(kProgramName);
  line += ": ";
  line += text;
  line += '\n';
  return line;
}

}  // namespace zr

#endif  // ZR_IO_MESSAGE_H_
