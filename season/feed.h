// The one way a journal's bytes reach its reader: the file read from its
// start a piece at a time and every piece fed to a JournalReader, for every
// run that reads the season (the card's check, the reversal's look-up, the
// history, the check alone). Memory stays one piece, whatever the length.
#ifndef ZR_SEASON_FEED_H_
#define ZR_SEASON_FEED_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "season/journal.h"

namespace zr::season {

// A journal file's bytes as the feed reads them.
struct JournalBytes {
  std::string path;  // for the messages
  std::size_t size;  // the file's size as the system gives it
  // Reads at most `capacity` bytes at `offset` into `buffer`: the count, 0
  // at the end, or -1 with the whole message in `error` ("cannot read PATH:
  // ..."). The feed asks for the offsets in order, from 0.
  std::function<long(std::size_t offset, char* buffer, std::size_t capacity, std::string& error)>
      read = {};
  // When set, sees each piece as it is read, before the reader does.
  std::function<void(std::string_view piece)> see = {};
};

// Opens the journal at `path` for a run that only reads it; false, with
// what to say, when there is none to read: `nothing` tells what a missing
// journal means to the run.
//   ("s.journal" missing, "no season to check") -> "s.journal does not exist: no season to check"
bool OpenToRead(const std::string& path, std::string_view nothing, ReadingFile& file,
                std::string& error);

// The bytes of a file opened for reading alone, each piece read at its
// offset.
JournalBytes BytesOf(const ReadingFile& file, const std::string& path);

// How a feed ended.
enum class Fed {
  kWhole,    // every byte read, as many as the size says, and the reader finished
  kStopped,  // the reader's Each stopped it (the reader's error has no message)
  kFailed,   // the error says why
};

// Feeds every byte of `bytes` to `reader` and finishes it. A file that
// holds more or fewer bytes than its size says is told so (NotItsSize); the
// reading stops at the first line at fault (nothing after it is read, so a
// huge file is refused at once), told in preference unless more bytes came
// than the size says. The error of a line at fault is "PATH, line N: ...".
//   a file "2026-01-01 x\n    assets:cash  $5\n    income:y\n" -> kWhole, reader.cash() 5
Fed FeedJournal(const JournalBytes& bytes, JournalReader& reader, std::string& error);

// What follows the error of a torn last entry (JournalError::torn) in the
// journal at `path`: that no rollback record put it right, and how to.
std::string TornEntryAdvice(const std::string& path);

// The last `count` bytes of the file (all of it when shorter); false, with
// the error, when they cannot be read.
//   (a file "abcdef", 4) -> "cdef"
bool ReadTail(const JournalBytes& bytes, std::size_t count, std::string& tail, std::string& error);

// What to say of a "regular" file that holds other than its size says (a
// file of the system, in /proc or /sys, or one changed while it was read).
std::string NotItsSize(const std::string& path, std::size_t held, std::size_t size);

}  // namespace zr::season

#endif  // ZR_SEASON_FEED_H_
