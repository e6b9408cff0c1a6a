// The streams the program reads its answers from and writes its lines to,
// as interfaces: the dialogue reads and writes through them, the system's
// console (platform/streams.h) and the tests' strings implement them.
#ifndef ZR_IO_STREAM_H_
#define ZR_IO_STREAM_H_

#include <cstddef>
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

}  // namespace zr

#endif  // ZR_IO_STREAM_H_
