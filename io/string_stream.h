// The streams of io/stream.h over strings in memory: for the tests, and for
// a run that reads or writes nothing outside.
#ifndef ZR_IO_STRING_STREAM_H_
#define ZR_IO_STRING_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "io/stream.h"

namespace zr {

// Input held in memory, handed out `piece` bytes at a time (as a pipe might
// deliver it).
//   ("5000 3", 4) -> "5000", then " 3", then the end
class StringSource final : public InputSource {
 public:
  explicit StringSource(std::string_view text, std::size_t piece = 4096)
      : text_(text), piece_(piece == 0 ? 1 : piece) {}
  std::size_t Fetch(char* buffer, std::size_t capacity, bool& last) override {
    std::size_t n = text_.size();
    if (n > capacity) n = capacity;
    if (n > piece_) n = piece_;
    text_.copy(buffer, n);
    text_.remove_prefix(n);
    last = text_.empty();
    return n;
  }

 private:
  std::string_view text_;
  std::size_t piece_;
};

// Collects the output in memory.
//   Write("a\n"), Write("b\n") -> text() "a\nb\n"
class StringSink final : public OutputSink {
 public:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace zr

#endif  // ZR_IO_STRING_STREAM_H_
