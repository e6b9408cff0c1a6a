#include "season/feed.h"

#include <memory>

#include "season/rollback.h"

namespace zr::season {
namespace {

// Bytes read at a time: a few hundred transactions, and few enough system
// calls that reading costs a small part of the reader's time.
constexpr std::size_t kPiece = 64 * 1024;

}  // namespace

std::string NotItsSize(const std::string& path, std::size_t held, std::size_t size) {
  return path + " holds " + std::to_string(held) + " bytes, not the " + std::to_string(size) +
         " its size says: it is no journal (a file of the system?) or changed while it was read";
}

std::string TornEntryAdvice(const std::string& path) {
  return ". No rollback record that checks is there to put it right (" + RollbackPath(path) +
         " is missing, as when the journal was moved, or reached by another name, since that "
         "run, or does not check). Nothing is recorded after it: zalvo-rindel --journal " +
         path +
         " --repair cuts it off if it is the start of the entry the program wrote, and the card "
         "must then be entered again";
}

bool OpenToRead(const std::string& path, std::string_view nothing, ReadingFile& file,
                std::string& error) {
  const FileStatus opened = ReadingFile::Open(path, file);
  if (opened.ok()) return true;
  error = opened.code == FileStatus::Code::kMissing
              ? path + " does not exist: " + std::string(nothing)
          : opened.code == FileStatus::Code::kNotRegular
              ? path + " is not a regular file, so no journal"
              : "cannot open " + path + ": " + opened.reason;
  return false;
}

JournalBytes BytesOf(const ReadingFile& file, const std::string& path) {
  JournalBytes bytes{.path = path, .size = file.size()};
  bytes.read = [&file, path](std::size_t offset, char* buffer, std::size_t capacity,
                             std::string& error) {
    std::size_t got = 0;
    if (const FileStatus read = file.ReadAt(offset, buffer, capacity, got); !read.ok()) {
      error = "cannot read " + path + ": " + read.reason;
      return -1L;
    }
    return static_cast<long>(got);
  };
  return bytes;
}

Fed FeedJournal(const JournalBytes& bytes, JournalReader& reader, std::string& error) {
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  std::size_t total = 0;
  bool fault = false;  // a line at fault: the rest is read for its size alone
  // Whether the reader's `each` stopped the reading within what was fed
  // (the reader, posting in batches, may not have told it yet): the pass
  // then ended there, before what comes after was looked at.
  const auto stopped = [&] {
    return !fault && !reader.PostCompleted() && reader.error().message.empty();
  };
  for (;;) {
    const long n = bytes.read(total, piece.get(), kPiece, error);
    if (n < 0) {
      if (!stopped()) return Fed::kFailed;
      error.clear();
      return Fed::kStopped;
    }
    if (n == 0) break;
    const std::string_view got(piece.get(), static_cast<std::size_t>(n));
    total += got.size();
    if (total > bytes.size) break;  // told below
    if (bytes.see) bytes.see(got);
    if (!reader.Feed(got)) {
      if (reader.error().message.empty()) return Fed::kStopped;
      // Told at once: the rest of a huge file (a sparse one of zeros, say)
      // is not read for its size.
      fault = true;
      break;
    }
  }
  // A file of the system (in /proc or /sys) is "regular" but holds other than
  // its size says; a journal changed while it was read does too.
  if (fault ? total > bytes.size : total != bytes.size) {
    if (stopped()) return Fed::kStopped;
    error = NotItsSize(bytes.path, total, bytes.size);
    return Fed::kFailed;
  }
  if (!fault && reader.Finish()) return Fed::kWhole;
  if (reader.error().message.empty()) return Fed::kStopped;
  error = WhereInJournal(bytes.path, reader.error());
  if (reader.error().torn) error += TornEntryAdvice(bytes.path);
  return Fed::kFailed;
}

bool ReadTail(const JournalBytes& bytes, std::size_t count, std::string& tail, std::string& error) {
  const std::size_t start = bytes.size > count ? bytes.size - count : 0;
  tail.resize(bytes.size - start);
  for (std::size_t done = 0; done < tail.size();) {
    const long n = bytes.read(start + done, tail.data() + done, tail.size() - done, error);
    if (n < 0) return false;
    if (n == 0) {  // the file is shorter than its size said
      tail.resize(done);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace zr::season
