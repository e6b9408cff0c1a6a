/*
 * Appends an entry to a journal so that a run stopped midway can be put right later. Before the
 * journal is touched, AppendWithRecord writes a side record holding the journal's old size, its
 * file id, a digest of its contents and the bytes to come; it then appends, saves, and removes the
 * record. Recover looks for a record left behind, checks it and the journal against each other,
 * and then keeps the entry, cuts the journal back, or refuses to touch it. RecordText and
 * ReadRecordText must agree byte for byte, and both rest on Digest, as does the check of the
 * journal's old contents.
 */
#include "season/rollback.h"

#include <charconv>
#include <cstring>
#include <memory>

#include "platform/side_files.h"

namespace zr::season {
namespace {

constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15;
// Records start with this line, and ReadRecordText refuses text without it, so after a change here
// a record left by an earlier run would be treated as damaged and removed.
constexpr char kMagic[] = "zalvo-rindel rollback record 1\n";
constexpr std::size_t kPiece = 64 * 1024;

// `by` must lie between 1 and 63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotate(std::uint64_t value, int by) { return (value << by) | (value >> (64 - by)); }

// Each step can be undone, so two different inputs give two different outputs; zero stays zero.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9;
  value ^= value >> 27;
  value *= 0x94d049bb133111eb;
  return value ^ (value >> 31);
}

// Reads eight bytes with the lowest first, whatever the machine's own byte order, so a digest
// means the same everywhere: 00 01 followed by six zeros gives 256.
std::uint64_t Word(const unsigned char* bytes) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
  return word;
}

// The width is fixed at 16 digits with leading zeros: 255 becomes 00000000000000ff.
std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

// Reads "NAME VALUE\n" at the front of `text` into `value` (decimal, or
// hexadecimal for the digests), taking it off.
bool Field(std::string_view& text, std::string_view name, std::uint64_t& value, int base = 10) {
  // The space after the name must be there, so "sizes 5" does not pass for "size"; the length test
  // comes first to keep the index in range.
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') {
    return false;
  }
  // The name is taken off before the value is checked, so after a failure `text` may be left
  // partway and the caller has to give up on it.
  text.remove_prefix(name.size() + 1);
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos || end == 0) return false;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + end, value, base);
  // The number must fill the line up to the newline: "12x", a sign, or a value too large for 64
  // bits is refused.
  if (error != std::errc() || stop != text.data() + end) return false;
  text.remove_prefix(end + 1);
  return true;
}

// The header line of the last transaction in `bytes`, to name the card.
std::string CardLine(std::string_view bytes) {
  std::string_view found;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    // A line starting with a digit is taken for a header and later ones replace earlier ones: for
    // "10 a", "  b", "20 c", "  d" the result is '20 c'. With no such line the quotes come back
    // empty.
    if (!line.empty() && line.front() >= '0' && line.front() <= '9') found = line;
    at = end + 1;
  }
  return "'" + std::string(found) + "'";
}

// The Digest of the target's first `size` bytes; nullopt (with `error`) when
// they cannot all be read.
std::optional<std::uint64_t> DigestOf(AppendTarget& target, std::size_t size, std::string& error) {
  Digest digest;
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (std::size_t done = 0; done < size;) {
    std::size_t got = 0;
    // Asks for no more than is left of `size`, so bytes appended after the old end stay out of the
    // digest: for 100000 bytes, 65536 and then 34464. A short read is fine, since `done` moves by
    // what was got.
    const FileStatus read =
        target.Read(done, piece.get(), size - done < kPiece ? size - done : kPiece, got);
    if (!read.ok()) {
      error = read.reason;
      return std::nullopt;
    }
    // A read that succeeds with no bytes means the file ended early; without this test the loop
    // would never finish.
    if (got == 0) {
      error = "it ended sooner";
      return std::nullopt;
    }
    digest.Add(std::string_view(piece.get(), got));
    done += got;
  }
  return digest.value();
}

}  // namespace

// `block` must hold 32 bytes. Each lane takes its own eight and depends on what it held before, so
// the order of blocks counts.
void Digest::Block(const unsigned char* block) {
  for (int lane = 0; lane < 4; ++lane) {
    lanes_[lane] = Rotate((lanes_[lane] ^ Word(block + 8 * lane)) * kPrime, 31);
  }
}

// How the input is split does not change the result. With 10 bytes and then 30, the second call
// takes 22 to fill the held block and holds the last 8, just as one call with 40 bytes would leave
// it.
void Digest::Add(std::string_view bytes) {
  length_ += bytes.size();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  if (held_size_ > 0) {
    const std::size_t take = size < 32 - held_size_ ? size : 32 - held_size_;
    std::memcpy(held_ + held_size_, data, take);
    held_size_ += take;
    data += take;
    size -= take;
    // Still short of a block, and all the input is held; going on would overwrite the held bytes
    // from the start.
    if (held_size_ < 32) return;
    Block(held_);
    held_size_ = 0;
  }
  for (; size >= 32; data += 32, size -= 32) Block(data);
  std::memcpy(held_, data, size);
  held_size_ = size;
}

std::uint64_t Digest::value() const {
  // Finishing works on a copy, so more bytes can be added after the value has been read.
  Digest last = *this;
  // The bytes short of a block, padded with zeros; the length tells them
  // apart from real zeros.
  if (last.held_size_ > 0) {
    std::memset(last.held_ + last.held_size_, 0, 32 - last.held_size_);
    last.Block(last.held_);
  }
  std::uint64_t value = Mix(length_);
  // The lanes are folded in one after another, so swapping the contents of two lanes changes the
  // result.
  for (const std::uint64_t lane : last.lanes_) value = Mix(value ^ Mix(lane));
  return value;
}

std::string RollbackPath(const std::string& journal_path) { return journal_path + kRollbackEnding; }

std::string RecordText(const RollbackRecord& record) {
  std::string text = kMagic;
  // The mark comes before the checksum is taken and is covered by it, so a record is made void by
  // building its whole text again, not by patching it.
  if (record.void_) text += "void\n";
  text += "size " + std::to_string(record.size) + "\n";
  text += "volume " + std::to_string(record.id.volume) + "\n";
  text += "index " + std::to_string(record.id.index) + "\n";
  text += "digest " + Hex(record.digest) + "\n";
  // The bytes may hold newlines of their own, so the reader finds their end by this count and not
  // by looking for a line end.
  text += "length " + std::to_string(record.bytes.size()) + "\n";
  text += record.bytes;
  Digest checksum;
  checksum.Add(text);
  // The newline before "checksum" lies outside the summed text; ReadRecordText tests for it
  // separately.
  text += "\nchecksum " + Hex(checksum.value()) + "\n";
  return text;
}

std::optional<RollbackRecord> ReadRecordText(std::string_view text) {
  const std::string_view whole = text;
  if (!text.starts_with(kMagic)) return std::nullopt;
  text.remove_prefix(std::strlen(kMagic));
  RollbackRecord record;
  if (text.starts_with("void\n")) {
    record.void_ = true;
    text.remove_prefix(5);
  }
  std::uint64_t size = 0, length = 0;
  // The fields must come in the order RecordText writes them. The length is compared last, when
  // `text` holds just what follows the header, so a record cut short inside its bytes is refused
  // here.
  if (!Field(text, "size", size) || !Field(text, "volume", record.id.volume) ||
      !Field(text, "index", record.id.index) || !Field(text, "digest", record.digest, 16) ||
      !Field(text, "length", length) || length > text.size()) {
    return std::nullopt;
  }
  record.size = static_cast<std::size_t>(size);
  record.bytes = text.substr(0, static_cast<std::size_t>(length));
  // Header plus bytes, the span RecordText summed: a header of 120 and 50 bytes give 170. It has
  // to be worked out before the bytes are taken off `text`, or they would be counted twice.
  const std::size_t checked = whole.size() - text.size() + record.bytes.size();
  text.remove_prefix(record.bytes.size());
  std::uint64_t checksum = 0;
  if (!text.starts_with('\n')) return std::nullopt;
  text.remove_prefix(1);
  Digest digest;
  digest.Add(whole.substr(0, checked));
  // Anything after the checksum line also makes the record invalid.
  if (!Field(text, "checksum", checksum, 16) || !text.empty() || checksum != digest.value()) {
    return std::nullopt;
  }
  return record;
}

// Returns true once the entry is written and saved. `record` must describe the journal as it
// stands now, since its size is both where writing starts and where a failure cuts back to.
bool AppendWithRecord(AppendTarget& target, const RollbackRecord& record, const AppendNames& names,
                      std::string& error, bool* undecided) {
  if (undecided != nullptr) *undecided = false;
  if (const FileStatus made = target.WriteRecord(RecordText(record)); !made.ok()) {
    error = "could not write the rollback record " + names.record + ": " + made.reason +
            "; nothing was written to " + names.journal;
    // Should part of the record stay behind, Recover finds either one that does not check or a
    // journal still at its old size, and neither leads to a cut.
    target.RemoveRecord();
    return false;
  }
  std::size_t done = 0;
  // The record marked void (rule 3), when the journal could not be left as
  // it was for sure: the next run then cuts back whatever it finds. `cut`:
  // the journal was cut back, though not saved, so that the next run finds
  // it so even when the mark cannot be made.
  const auto left_void = [&](const std::string& why, bool cut) {
    RollbackRecord abandoned = record;
    // Without the mark, a later Recover that found the entry whole would keep it, though this call
    // reported a failure.
    abandoned.void_ = true;
    if (const FileStatus marked = target.ReplaceRecord(RecordText(abandoned)); !marked.ok()) {
      if (cut) {
        error += "; " + why + "; the next card, --undo or --repair run on " + names.journal +
                 " finds it so";
        return false;
      }
      error += "; " + why + ", nor could " + names.record + " be marked so (" + marked.reason +
               "): whether the " + names.what +
               " is recorded is not known until the next card, --undo or --repair run on " +
               names.journal + " has put it right from " + names.record +
               " (zalvo-rindel --journal " + names.journal + " --check says which)";
      // Here the record still reads as a normal one, so Recover will keep the entry if it is found
      // whole and cut it back if not; the caller can claim neither.
      if (undecided != nullptr) *undecided = true;
      return false;
    }
    error += "; " + why + ": " + names.record +
             " says so, and the next card, --undo or --repair run on " + names.journal +
             " removes what was written of it";
    return false;
  };
  // A failed step: the journal cut back to its old size and saved.
  const auto fail = [&](const std::string& what, const std::string& reason) {
    // Sets `error` afresh, so it must run before the steps below and `left_void`, which add to it.
    error = what + " " + names.journal + ": " + reason;
    if (done == 0) {
      // Nothing reached the file; but a write that failed may still have
      // grown it, so it is cut back all the same.
      std::size_t size = 0;
      // A size that cannot be read, or that differs, goes on to the cut.
      if (target.Size(size).ok() && size == record.size) {
        target.RemoveRecord();
        error += "; nothing of the " + names.what + " was written: the journal is as it was";
        return false;
      }
    }
    if (const FileStatus cut = target.CutTo(record.size); !cut.ok()) {
      return left_void("it is not recorded, but what was written of it could not be cut back (" +
                           cut.reason + ")",
                       false);
    }
    // The cut is saved before the record is removed; the other way round, a power cut could bring
    // the tail back with nothing left to tell of it.
    if (const FileStatus saved = target.Sync(); !saved.ok()) {
      return left_void(
          "it is not recorded; it was cut back to what it was, but that could not "
          "be saved to disk (" +
              saved.reason + ")",
          true);
    }
    target.RemoveRecord();
    error += "; the journal is as it was";
    return false;
  };
  while (done < record.bytes.size()) {
    std::size_t written = 0;
    const FileStatus wrote =
        target.Write(record.size + done, std::string_view(record.bytes).substr(done), written);
    if (!wrote.ok()) return fail("could not write the " + names.what + " to", wrote.reason);
    done += written;
  }
  // Until this succeeds the entry does not count as recorded, so even one written in full is cut
  // back on failure.
  if (const FileStatus saved = target.Sync(); !saved.ok()) {
    return fail("could not save the " + names.what + " in", saved.reason);
  }
  // Recorded: a record that cannot be removed is found by the next run,
  // which keeps what it finds whole.
  target.RemoveRecord();
  return true;
}

// With `repair` false nothing is changed and the result says what a repairing run would do. The
// checks go from the record itself to the file's id, its size, its old contents and last the tail,
// each relying on those before it.
Recovery Recover(AppendTarget& target, const FileId& id, const AppendNames& names, bool repair) {
  std::string text;
  if (const FileStatus read = target.ReadRecord(text); !read.ok()) {
    // Without a record there is nothing to put right.
    if (read.code == FileStatus::Code::kMissing) return {};
    return {Recovery::Kind::kFailed, "cannot read " + names.record + ": " + read.reason};
  }
  const std::string pending =
      names.journal + " has a repair pending (" + names.record +
      ", left by a card or --undo run that was stopped while it recorded, or one recording "
      "now): the next card, --undo or --repair run ";
  const auto done = [&](Recovery::Kind kind, const std::string& repaired,
                        const std::string& would) -> Recovery {
    if (!repair) return {kind, pending + would};
    // This comes last, after the journal has been dealt with, so a run stopped earlier leaves the
    // record for the next one. A record already gone counts as removed.
    if (const FileStatus removed = target.RemoveRecord();
        !removed.ok() && removed.code != FileStatus::Code::kMissing) {
      // What was done is said first: the journal is put right already.
      return {Recovery::Kind::kFailed, repaired + "; but " + names.record +
                                           " could not be removed (" + removed.reason +
                                           "), so nothing more is done until it can be"};
    }
    return {kind, repaired};
  };
  const std::optional<RollbackRecord> record = ReadRecordText(text);
  if (!record) {
    // Rule 1: torn before its append began, or damaged since; it tells
    // nothing, and the journal's own checks (rule 5) tell the rest.
    return done(Recovery::Kind::kDamaged,
                names.record +
                    " does not check (cut short, or changed since it was written), so "
                    "it says nothing of " +
                    names.journal +
                    ": it was removed, and the journal is read by its own checks, which never "
                    "take a torn last entry of the program's as an entry",
                "removes it: it does not check (cut short, or changed since it was written), "
                "so it says nothing of the journal, which is read by its own checks");
  }
  const std::string card = CardLine(record->bytes);
  const auto mismatch = [&](const std::string& why) -> Recovery {
    // The record is kept on a mismatch, because the user is told to compare the journal with the
    // entry in it.
    const std::string told = names.record + " was left by a run stopped while it recorded " + card +
                             " at byte " + std::to_string(record->size) + " of " + names.journal +
                             ", but " + why + ". Nothing was changed: check the end of " +
                             names.journal + " against the entry in " + names.record +
                             ", then remove " + names.record;
    if (!repair) return {Recovery::Kind::kMismatch, pending + "stops: " + told};
    return {Recovery::Kind::kMismatch, told};
  };
  // A replaced file is refused even if its bytes are the same.
  if (record->id != id) return mismatch("the journal at that path is another file now");
  std::size_t size = 0;
  if (const FileStatus sized = target.Size(size); !sized.ok()) {
    return {Recovery::Kind::kFailed, "cannot look at " + names.journal + ": " + sized.reason};
  }
  // Also keeps the unsigned subtraction of the two sizes further down from wrapping.
  if (size < record->size) return mismatch("it is shorter now: it was edited since");
  std::string error;
  const std::optional<std::uint64_t> digest = DigestOf(target, record->size, error);
  if (!digest) {
    return {Recovery::Kind::kFailed, "cannot read " + names.journal + ": " + error};
  }
  if (*digest != record->digest) return mismatch("what came before it was edited since");
  if (size == record->size) {
    return done(
        Recovery::Kind::kNotWritten,
        "the last entry on " + names.journal + ", " + card +
            ", is not in the journal: the run that recorded it was stopped, or failed, "
            "before it was written. Enter it again if it is to be recorded",
        "removes it: the last run's entry " + card + " is not in the journal (enter it again)");
  }
  // What follows the old end, compared with the bytes that were appended:
  // each the same, or a zero where a power cut left a grown file unwritten.
  const std::size_t length = record->bytes.size();
  // The smaller of what was added and what should have been: with an old size of 1000 and an entry
  // of 300, a journal of 1120 compares 120 bytes and one of 1400 compares 300.
  const std::size_t compared = size - record->size < length ? size - record->size : length;
  std::string tail(compared, '\0');
  for (std::size_t at = 0; at < compared;) {
    std::size_t got = 0;
    const FileStatus read = target.Read(record->size + at, tail.data() + at, compared - at, got);
    if (!read.ok() || got == 0) {
      return {Recovery::Kind::kFailed, "cannot read " + names.journal + ": " +
                                           (read.ok() ? "it ended sooner" : read.reason)};
    }
    at += got;
  }
  bool whole = compared == length, part = true;
  std::size_t same = compared;  // the bytes that begin as the entry's
  for (std::size_t at = 0; at < compared; ++at) {
    if (tail[at] != record->bytes[at]) {
      whole = false;
      // Only the first difference is noted; `same` equal to `compared` means none has been met
      // yet.
      if (same == compared) same = at;
      if (tail[at] != '\0') part = false;
    }
  }
  // Bytes of a disk's earlier use after part of the entry, where a power
  // cut left a grown file unwritten: within the length appended, after the
  // old bytes the digest vouches for, they go with the part written.
  if (!part && same > 0 && size <= record->size + length) part = true;
  // Bytes after a whole entry do not matter here, so a journal that has grown since keeps them. A
  // void record falls through to the cut, however whole the entry looks.
  if (whole && !record->void_) {
    return done(Recovery::Kind::kKept,
                "the last entry, " + card + ", was recorded whole in " + names.journal +
                    " before its run was stopped: it is in the journal (do not enter it again)",
                "keeps it: the last run's entry " + card +
                    " is in the journal, whole (do not enter it again)");
  }
  // A journal longer than the append could have made it holds bytes from elsewhere, which a cut
  // would lose.
  if (!part || size > record->size + length) {
    return mismatch("the bytes after it are not those of that entry: it was edited since");
  }
  if (!repair) {
    return {Recovery::Kind::kCutBack,
            pending + "removes what was written of it: the last run's entry " + card +
                " is not in the journal (" +
                (record->void_ ? "that run said it was not recorded" : "it was cut short") +
                "; enter it again)"};
  }
  // If the run stops between this cut and the record's removal, the next one finds the journal at
  // its old size and reports the entry as not written.
  if (const FileStatus cut = target.CutTo(record->size); !cut.ok()) {
    return {Recovery::Kind::kFailed, "cannot cut " + names.journal + " back to the " +
                                         std::to_string(record->size) + " bytes it held before " +
                                         card + ": " + cut.reason};
  }
  if (const FileStatus saved = target.Sync(); !saved.ok()) {
    return {Recovery::Kind::kFailed,
            "cannot save " + names.journal + " once cut back: " + saved.reason};
  }
  return done(Recovery::Kind::kCutBack,
              record->void_
                  ? "the last entry, " + card + ", was not recorded in " + names.journal +
                        ", as its run said: what it wrote of it was removed, and it must be "
                        "entered again"
                  : "the last entry, " + card + ", was cut short in " + names.journal +
                        " when its run was stopped: the part written was removed, and it must "
                        "be entered again",
              "");
}

}  // namespace zr::season
