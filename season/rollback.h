// How a card reaches the journal whole or not at all, whatever stops the
// run or the machine: the rollback record. Written against the files' steps
// (AppendTarget), so that a fake file can cut the append at every byte.
//
// The rules of the append and of its recovery, which every step keeps:
//
//  1. The record (the journal's size, identity and digest before the
//     append, the bytes to append, a checksum of all of it) is written whole
//     and synced with its folder before the first byte is appended. A record
//     that does not check was therefore torn before the append began, or was
//     damaged since: either way it says nothing of the journal, which is then
//     read by its own checks (rule 5).
//  2. The bytes are appended at the old size and synced; only then is the
//     record removed and the entry said to be recorded (status 0).
//  3. A run that says its entry was not recorded leaves the journal so: cut
//     back to its old size and synced, then the record removed; when the cut
//     or its sync fails, the record is first replaced by one marked void,
//     which the next run acts on by cutting back whatever it finds. When even
//     that fails, the run says that whether the entry is recorded is not
//     known until the next run has put it right.
//  4. A run that finds a record that checks, for the journal it has open and
//     whose old bytes still match its digest, finishes what rule 2 or 3
//     began: the bytes whole (and the record not void) are kept; a part of
//     them, or the zeros a power cut leaves in a grown file, is cut back. A
//     journal that does not match is left alone with its record.
//  5. Every entry the program appends carries a seal of its own lines
//     (seal.h): a last entry that is not whole by it is never read as an
//     entry, whether or not a record is found, so no run builds on it.
//  6. Runs that only read never act on a record: they say what the next run
//     will do, and show no season while it stands.
#ifndef ZR_SEASON_ROLLBACK_H_
#define ZR_SEASON_ROLLBACK_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace zr::season {

// A 64-bit digest of bytes fed in pieces, the same however they are cut;
// for seeing that a file still holds the bytes read (not against malice).
//   Add("ab"), Add("c") -> the value of Add("abc")
class Digest {
 public:
  void Add(std::string_view bytes);
  std::uint64_t value() const;

 private:
  void Block(const unsigned char* block);

  std::uint64_t lanes_[4] = {0x243f6a8885a308d3, 0x13198a2e03707344, 0xa4093822299f31d0,
                             0x082efa98ec4e6c89};
  unsigned char held_[32] = {};
  std::size_t held_size_ = 0;
  std::uint64_t length_ = 0;
};

// The file name of the rollback record of the journal at `journal_path`:
// beside it, its name with kRollbackEnding (platform/side_files.h) added.
//   "seasons/2026.journal" -> "seasons/2026.journal.zr-rollback"
std::string RollbackPath(const std::string& journal_path);

// What a rollback record holds.
struct RollbackRecord {
  std::size_t size = 0;      // the journal's size before the append
  FileId id;                 // the journal's identity
  std::uint64_t digest = 0;  // the Digest of its `size` bytes
  std::string bytes;         // the bytes appended after them
  // The run that wrote the bytes said they were not recorded (rule 3): the
  // next run cuts them back, whole or not.
  bool void_ = false;
};

// The record as it is written, ending with a checksum of all before it.
std::string RecordText(const RollbackRecord& record);
// The record a text holds; nullopt when it does not check (a record torn by
// a stop while it was written, which means the append never began).
std::optional<RollbackRecord> ReadRecordText(std::string_view text);

// The steps of the append on the journal and its record; the real files
// (season/journal_file.cc) and a fake in the tests.
class AppendTarget {
 public:
  virtual ~AppendTarget() = default;
  // The journal.
  virtual FileStatus Write(std::size_t offset, std::string_view bytes, std::size_t& written) = 0;
  virtual FileStatus Sync() = 0;
  virtual FileStatus CutTo(std::size_t size) = 0;
  virtual FileStatus Size(std::size_t& size) = 0;
  virtual FileStatus Read(std::size_t offset, char* buffer, std::size_t capacity,
                          std::size_t& got) = 0;
  // The record: made new, written whole and synced with its folder; read
  // whole (kMissing when there is none); removed.
  virtual FileStatus WriteRecord(std::string_view text) = 0;
  virtual FileStatus ReadRecord(std::string& text) = 0;
  virtual FileStatus RemoveRecord() = 0;
  // Replaces the record whole with `text` (a new file renamed over it, and
  // synced with its folder).
  virtual FileStatus ReplaceRecord(std::string_view text) = 0;
};

// How the files are named in what is said.
struct AppendNames {
  std::string journal;  // the journal's path
  std::string record;   // the record's path
  std::string what;     // "card" or "reversal"
};

// Appends `record.bytes` at `record.size` with the record written first,
// retrying short writes, and syncs it. If a step fails, the journal is cut
// back to its old size and synced (the record stays when that fails, for the
// next run to finish the cut). True when the bytes are in the journal;
// false with `error` saying what failed and what the journal holds now;
// `undecided`, when given, is set when that is not known (rule 3's last
// case) and left false otherwise.
bool AppendWithRecord(AppendTarget& target, const RollbackRecord& record, const AppendNames& names,
                      std::string& error, bool* undecided = nullptr);

// What a record found before a run's work says and, once repaired, what was
// done.
struct Recovery {
  enum class Kind {
    kNone,        // no record: nothing to do
    kNotWritten,  // the journal was never appended to
    kDamaged,     // the record does not check: it says nothing of the journal
    kKept,        // the journal holds the bytes whole (and maybe more after)
    kCutBack,     // the journal held part of them: cut back to its old size
    kMismatch,    // the journal is not the one the record was made for, or was
                  // edited since: nothing is done
    kFailed,      // a file could not be read, cut or removed
  };
  Kind kind = Kind::kNone;
  std::string message;  // what to tell, without the program's prefix
};

// Looks for the record of the journal `id` and, when `repair`, acts on it:
// a journal still at its old size is left, one holding the bytes whole is
// kept, one holding part of them (or zeros where a power cut left them) is
// cut back and synced, and the record is removed; a journal that no longer
// matches the record is left as it is, with the record. Without `repair`,
// says what the next run that repairs will do.
//   record of 100 bytes + 40 to append, journal of 120 bytes that match ->
//   kCutBack, the journal cut to 100
Recovery Recover(AppendTarget& target, const FileId& id, const AppendNames& names, bool repair);

}  // namespace zr::season

#endif  // ZR_SEASON_ROLLBACK_H_
