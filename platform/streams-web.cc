// The console in a browser: the standard input is the answers the page
// gives, one line at a time (the run waits, suspended, for each), and the
// standard output and error are handed to the page as they are written.
// No terminal's calls: the page says whether a person is typing.
#include <emscripten.h>

#include <cerrno>
#include <cstring>

#include "platform/streams.h"

namespace zr {
namespace {

// The JavaScript in these calls is not C++.
// clang-format off
// The next line of the input into `buffer` (at most `capacity` bytes, the
// rest kept for the next read), 0 at its end.
EM_ASYNC_JS(int, zr_read_input, (char* buffer, int capacity), {
  const host = Module['zrHost'];
  if (!host.pending || !host.pending.length) {
    const line = await host.readLine();
    if (line === null || !line.length) return 0;
    host.pending = line;
  }
  const taken = host.pending.subarray(0, capacity);
  HEAPU8.set(taken, buffer);
  host.pending = host.pending.subarray(taken.length);
  return taken.length;
});

EM_JS(int, zr_input_is_typed, (), { return Module['zrHost'].interactive ? 1 : 0; });

// Throws away the lines typed and not yet read; whether there were any.
EM_JS(int, zr_discard_typed_ahead, (), {
  const host = Module['zrHost'];
  const had = (host.pending && host.pending.length ? 1 : 0) | host.discardTypedAhead();
  host.pending = null;
  return had ? 1 : 0;
});

// Hands the bytes to the page's standard output (1) or error (2); 0, or the
// errno value of a write that failed.
EM_JS(int, zr_write_output, (int stream, const char* bytes, int size), {
  return Module['zrHost'].write(stream, HEAPU8.slice(bytes, bytes + size)) | 0;
});
// clang-format on

int Count(std::size_t size) {
  constexpr std::size_t kMost = 1 << 30;
  return static_cast<int>(size < kMost ? size : kMost);
}

}  // namespace

StandardInput::StandardInput() {
  terminal_ = zr_input_is_typed() != 0;
  canonical_terminal_ = terminal_;
}

// The page's lines end with a line feed alone (no extra line-end characters).
bool StandardInput::EndsLine(char c) const {
  const int byte = static_cast<unsigned char>(c);
  return byte == '\n' || byte == eol_ || byte == eol2_;
}

std::size_t StandardInput::Fetch(char* buffer, std::size_t capacity, bool& last) {
  const int n = zr_read_input(buffer, Count(capacity));
  if (n <= 0) return 0;
  const auto size = static_cast<std::size_t>(n);
  // A typed line that ends without its line feed is the page's end of the
  // input after it, as Ctrl-D after some characters at a terminal.
  last = canonical_terminal_ && !EndsLine(buffer[size - 1]);
  return size;
}

bool StandardInput::DiscardTypedAhead() {
  if (!terminal_) return false;
  return zr_discard_typed_ahead() != 0;
}

StandardOutput::StandardOutput(Stream stream) : stream_(stream) {}

bool StandardOutput::Write(std::string_view text) {
  const int stream = stream_ == Stream::kError ? 2 : 1;
  while (!text.empty()) {
    const int size = Count(text.size());
    if (const int failure = zr_write_output(stream, text.data(), size); failure != 0) {
      error_ = failure;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(size));
  }
  return true;
}

std::string ErrorText(int error) { return std::strerror(error); }

void OpenStandardStreams() {}

}  // namespace zr
