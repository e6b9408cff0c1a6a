// The history read from the journal file, a piece at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "season/history.h"
#include "season/journal_file.h"

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
constexpr std::size_t kFlush = 64 * 1024;  // bytes of table written at a time

class Reader {
 public:
  Reader(int fd, const std::string& path, const HistoryStyle& style, OutputSink& out)
      : fd_(fd),
        path_(path),
        history_(style),
        out_(out),
        reader_([this](const Transaction& transaction, const Decimal& cash) {
          pending_ += history_.Row(transaction, cash);
          return pending_.size() < kFlush || Flush();
        }) {}

  bool Run(std::string& error) {
    struct stat status {};
    if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
      error = path_ + " is not a regular file, so no journal";
      return false;
    }
    // The descriptor was opened without waiting (a FIFO would have waited
    // for a writer); a regular file reads as it always does.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    const auto size = static_cast<std::size_t>(status.st_size);
    pending_ = history_.Heading();
    const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    std::size_t total = 0;
    for (;;) {
      const ssize_t n = read(fd_, piece.get(), kPiece);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = "cannot read " + path_ + ": " + std::strerror(errno);
        return false;
      }
      if (n == 0) break;
      total += static_cast<std::size_t>(n);
      if (total > size) break;  // told below
      if (!reader_.Feed(std::string_view(piece.get(), static_cast<std::size_t>(n)))) {
        return Failed(error);
      }
    }
    if (total != size) {
      error = NotItsSize(path_, total, size);
      return false;
    }
    if (total == 0) {
      error = path_ + " is empty: no season to show yet";
      return false;
    }
    if (!reader_.Finish()) return Failed(error);
    pending_ += history_.Ending();
    if (!Flush()) return Failed(error);
    return true;
  }

 private:
  bool Failed(std::string& error) const {
    if (write_failed_) {
      error = "could not write the history";
    } else {
      error =
          path_ + ", line " + std::to_string(reader_.error().line) + ": " + reader_.error().message;
    }
    return false;
  }

  bool Flush() {
    if (!out_.Write(pending_)) {
      write_failed_ = true;
      return false;
    }
    pending_.clear();
    return true;
  }

  int fd_;
  const std::string& path_;
  History history_;
  OutputSink& out_;
  std::string pending_;
  bool write_failed_ = false;
  JournalReader reader_;
};

}  // namespace

bool WriteHistory(const std::string& path, const HistoryStyle& style, OutputSink& out,
                  std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
