// The console: the standard input, output and error streams of the process,
// as the dialogue reads and writes them. One header for every system; the
// build picks streams-posix.cc or streams-win32.cc.
#ifndef ZR_PLATFORM_STREAMS_H_
#define ZR_PLATFORM_STREAMS_H_

#include <string>

#include "io/stream.h"

namespace zr {

// The standard streams.
enum class Stream { kInput, kOutput, kError };

// Reads the standard input. At a terminal in line mode every read returns
// one line, ended by its line feed; a read that returns characters with no
// line end was cut short by the end-of-input key (Ctrl-D after some
// characters), so the input ends after them in that one press. Pipes and
// files end only when a read returns nothing. An input left non-blocking by
// the parent process is waited for, not taken as ended.
class StandardInput final : public InputSource {
 public:
  StandardInput();
  std::size_t Fetch(char* buffer, std::size_t capacity, bool& last) override;

  // True when the input is a terminal (a console): a person is typing.
  bool is_terminal() const { return terminal_; }
  // Throws away what was typed at the terminal and not yet read, so that
  // answers typed ahead for a run that stopped reading do not reach the
  // shell as commands. Does nothing on other inputs. Whether there was
  // any.
  bool DiscardTypedAhead();

 private:
  // True when the byte can end a line that the terminal delivers.
  bool EndsLine(char c) const;

  bool terminal_ = false;
  bool canonical_terminal_ = false;
  // The terminal's extra line-end characters, when they are set (-1 if not).
  int eol_ = -1;
  int eol2_ = -1;
};

// Writes the standard output or error, retrying short writes and waiting
// when the stream was left non-blocking. The bytes go out as they are (a
// line ends with a line feed alone on every system).
class StandardOutput final : public OutputSink {
 public:
  explicit StandardOutput(Stream stream = Stream::kOutput);
  bool Write(std::string_view text) override;
  // The error of the write that failed (an errno value), 0 while none has.
  int error() const { return error_; }

 private:
  Stream stream_;
  int error_ = 0;
};

// The system's words for an errno value.
//   ENOENT -> "No such file or directory"
std::string ErrorText(int error);

// Makes sure the standard streams are open, so that no file opened later
// takes the place of a closed one. A closed one is opened on the null device
// for reading: the input then ends at once, and writes to a closed output
// still fail, as they did.
void OpenStandardStreams();

}  // namespace zr

#endif  // ZR_PLATFORM_STREAMS_H_
