// The history read from the journal file, a piece at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "season/history.h"

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
constexpr std::size_t kFlush = 64 * 1024;  // bytes of table written at a time

class Reader {
 public:
  Reader(int fd, const std::string& path, const HistoryStyle& style, OutputSink& out)
      : fd_(fd), path_(path), history_(style), out_(out) {}

  bool Run(std::string& error) {
    struct stat status {};
    if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
      error = path_ + " is not a journal file";
      return false;
    }
    if (status.st_size == 0) {
      error = path_ + " is empty: no season to show yet";
      return false;
    }
    pending_ = history_.Heading();
    const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    std::string partial;  // a line cut by the end of a piece
    for (;;) {
      const ssize_t n = read(fd_, piece.get(), kPiece);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = "cannot read " + path_ + ": " + std::strerror(errno);
        return false;
      }
      if (n == 0) break;
      std::string_view text(piece.get(), static_cast<std::size_t>(n));
      for (std::size_t newline; (newline = text.find('\n')) != std::string_view::npos;) {
        bool good;
        if (partial.empty()) {
          good = Line(text.substr(0, newline), error);
        } else {
          partial.append(text.substr(0, newline));
          good = Line(partial, error);
          partial.clear();
        }
        if (!good) return false;
        text.remove_prefix(newline + 1);
      }
      partial.append(text);
    }
    if (!partial.empty()) {
      error = Where(lines_ + 1) +
              "the journal does not end with a complete line; its last transaction looks cut short";
      return false;
    }
    if (!parser_.Finish() || !Drain(error)) {
      if (error.empty()) error = Where(parser_.error().line) + parser_.error().message;
      return false;
    }
    pending_ += history_.Ending();
    return Flush(error);
  }

 private:
  std::string Where(std::size_t line) const {
    return path_ + ", line " + std::to_string(line) + ": ";
  }

  bool Line(std::string_view line, std::string& error) {
    ++lines_;
    if (!parser_.Line(line)) {
      error = Where(parser_.error().line) + parser_.error().message;
      return false;
    }
    return Drain(error) && (pending_.size() < kFlush || Flush(error));
  }

  // The transactions completed so far, into the table.
  bool Drain(std::string& error) {
    for (const Transaction& transaction : parser_.done()) {
      JournalError problem;
      if (!book_.Add(transaction, problem)) {
        error = Where(problem.line) + problem.message;
        return false;
      }
      pending_ += history_.Row(transaction, book_.balance().cash);
    }
    parser_.done().clear();
    return true;
  }

  bool Flush(std::string& error) {
    if (!out_.Write(pending_)) {
      error = "could not write the history";
      return false;
    }
    pending_.clear();
    return true;
  }

  int fd_;
  const std::string& path_;
  JournalParser parser_;
  CashBook book_{/*from_start=*/true};
  History history_;
  OutputSink& out_;
  std::string pending_;
  std::size_t lines_ = 0;
};

}  // namespace

bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOENT ? path + " does not exist: no season to show yet"
                            : "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  Reader reader(fd, path, style, out);
  const bool good = reader.Run(error);
  close(fd);
  return good;
}

}  // namespace zr::season
