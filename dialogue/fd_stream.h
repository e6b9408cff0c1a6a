// The real console: standard input and output as file descriptors.
#ifndef ZR_DIALOGUE_FD_STREAM_H_
#define ZR_DIALOGUE_FD_STREAM_H_

#include "dialogue/console.h"

namespace zr {

// Reads a file descriptor with read(2). On a terminal in canonical mode every
// read returns one line, ended by its line feed; a read that returns
// characters with no line end was cut short by the end-of-input key (Ctrl-D
// after some characters), so the input ends after them in that one press.
// Pipes and files end only when a read returns nothing. An input left
// non-blocking by the parent process is waited for, not taken as ended.
class FdSource final : public InputSource {
 public:
  explicit FdSource(int fd);
  std::size_t Fetch(char* buffer, std::size_t capacity, bool& last) override;

  // True when the input is a terminal: a person is typing.
  bool is_terminal() const { return terminal_; }
  // Throws away what was typed at the terminal and not yet read, so that
  // answers typed ahead for a run that stopped reading do not reach the
  // shell as commands. Does nothing on other inputs.
  void DiscardTypedAhead();

 private:
  // True when the byte can end a line that the terminal delivers.
  bool EndsLine(char c) const;

  int fd_;
  bool terminal_ = false;
  bool canonical_terminal_ = false;
  // The terminal's extra line-end characters, when they are set (-1 if not).
  int eol_ = -1;
  int eol2_ = -1;
};

// Writes to a file descriptor with write(2), retrying short writes and
// waiting when the descriptor was left non-blocking.
class FdSink final : public OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool Write(std::string_view text) override;
  // The errno of the write that failed, 0 while none has.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// Makes sure descriptors 0, 1 and 2 are open, so that no file opened later
// takes the place of a closed standard stream. A closed one is opened on
// /dev/null for reading: the input then ends at once, and writes to a closed
// output still fail (EBADF), as they did.
void OpenStandardStreams();

}  // namespace zr

#endif  // ZR_DIALOGUE_FD_STREAM_H_
