// The console rules: how the dialogue writes lines and reads its answers.
//
// Output is whole lines, each handed to the sink (and so flushed) at its line
// end, which also puts every prompt on the screen before the next read waits.
// Input is scanned a character at a time from a fixed buffer that is refilled
// from an InputSource, so neither a flood of white space nor an endless number
// makes memory grow.
#ifndef ZR_DIALOGUE_CONSOLE_H_
#define ZR_DIALOGUE_CONSOLE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zr {

// Where the answers come from.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Copies the next piece of input into `buffer` (at most `capacity` > 0
  // bytes) and returns its size; 0 means the input has ended. Sets `last` when
  // the input is known to end right after the returned bytes, so that nothing
  // is asked of the source again.
  virtual std::size_t Fetch(char* buffer, std::size_t capacity, bool& last) = 0;
};

// Where the lines go.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Writes `text` out completely and flushes it; false if it could not.
  virtual bool Write(std::string_view text) = 0;
};

// Input held in memory, handed out `piece` bytes at a time (as a pipe might
// deliver it).
class StringSource final : public InputSource {
 public:
  explicit StringSource(std::string_view text, std::size_t piece = 4096);
  std::size_t Fetch(char* buffer, std::size_t capacity, bool& last) override;

 private:
  std::string_view text_;
  std::size_t piece_;
};

// Collects the output in memory.
class StringSink final : public OutputSink {
 public:
  bool Write(std::string_view text) override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class Console {
 public:
  Console(InputSource& in, OutputSink& out);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // "text" then a line end.
  void WriteLine(std::string_view text);
  // A line end alone.
  void WriteBlankLine();
  // The label, the number straight after it, then a line end.
  //   WriteLabelled("Your attendance was ", 1183) -> "Your attendance was 1183\n"
  void WriteLabelled(std::string_view label, float value);

  // Reads a number: skips white space (waiting for more input as needed),
  // then takes an optional sign, digits, an optional point and digits and an
  // optional exponent, and stores the value rounded to float; a value beyond
  // the float range stores the largest float of its sign. Without a digit, or
  // with an exponent letter not followed by a digit, the read fails. A failed
  // read, a read that meets the end of the input, and every read after either
  // leaves `field` unchanged.
  //   "  -2.5e3 rest" -> -2500, leaving " rest"
  void ReadNumber(float& field);

  // Reads the next character that is not white space, exactly as typed. Fails
  // like ReadNumber at the end of the input or after an earlier failure.
  //   "\n yes" -> 'y', leaving "es"
  void ReadCharacter(char& field);

  // True once a read has failed; it never clears.
  bool failed() const { return failed_; }
  // True once a line could not be written out.
  bool output_failed() const { return output_failed_; }

 private:
  // The next input character (0 to 255) without taking it; -1 at the end of
  // the input. Waits for more input only when everything buffered is taken.
  int Peek();
  void Take() { ++pos_; }
  // Skips white space; false (and the failed state set) if the input ends.
  bool SkipWhiteSpace();
  void Emit(std::string_view text);

  InputSource& in_;
  OutputSink& out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
  bool failed_ = false;
  bool output_failed_ = false;
  std::string line_;
};

}  // namespace zr

#endif  // ZR_DIALOGUE_CONSOLE_H_
