/*
 * Opens a journal under a lock, settles what a stopped run left, reads and checks the whole text,
 * and appends one entry so that a run stopped midway can be followed up. The calls build on each
 * other: Open takes the lock and the size, Recover may change the file, Check then learns the
 * balance, the cards, the last bytes and the digest, and Append compares the file with these
 * before it writes. Two adapters let the rollback steps work on a writable journal or on one that
 * is only read. While created_ is set there is no file, and methods must test it before they use
 * file_.
 */
#include "season/journal_file.h"

#include <charconv>
#include <memory>
#include <utility>

#include "platform/replace.h"
#include "season/amendment.h"
#include "season/card_reversals.h"
#include "season/card_tags.h"
#include "season/card_transaction.h"
#include "season/opening.h"
#include "season/rollback.h"
#include "season/seal.h"

namespace zr::season {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // bytes read at a time
// The longest rollback record read back: a card is a few hundred bytes,
// with a long name a few hundred kilobytes.
constexpr std::size_t kLongestRecord = 64 << 20;

using Code = FileStatus::Code;

// The journal and its record as the rollback record's steps need them.
class Target final : public AppendTarget {
 public:
  // Holds references only, so the file and the folder must outlive it. The record calls use just
  // record_path_ and the folder, which is why a Target may be built on a journal file that is not
  // open, as Recover does for a new journal.
  Target(const File& journal, const Folder& folder, std::string record_path)
      : journal_(journal), folder_(folder), record_path_(std::move(record_path)) {}

  FileStatus Write(std::size_t offset, std::string_view bytes, std::size_t& written) override {
    return journal_.WriteAt(offset, bytes, written);
  }
  FileStatus Sync() override { return journal_.Sync(); }
  FileStatus CutTo(std::size_t size) override { return journal_.CutTo(size); }
  FileStatus Size(std::size_t& size) override { return journal_.Size(size); }
  FileStatus Read(std::size_t offset, char* buffer, std::size_t capacity,
                  std::size_t& got) override {
    return journal_.ReadAt(offset, buffer, capacity, got);
  }
  // The record's bytes are synced before the folder, so that once this returns well both the
  // content and the name are saved. A failure midway can leave a partly written record behind, and
  // the caller must deal with it.
  FileStatus WriteRecord(std::string_view text) override {
    File record;
    if (FileStatus made = File::CreateNew(record_path_, record); !made.ok()) return made;
    // A write may take fewer bytes than it was offered, so the rest is offered again from `done`
    // until nothing is left.
    for (std::size_t done = 0; done < text.size();) {
      std::size_t written = 0;
      if (FileStatus wrote = record.WriteAt(done, text.substr(done), written); !wrote.ok()) {
        return wrote;
      }
      done += written;
    }
    if (FileStatus saved = record.Sync(); !saved.ok()) return saved;
    return folder_.Sync();
  }
  // A missing record comes back as the status of the open (kMissing), which callers tell apart
  // from a failure. An oversized one is no failure: it gives an empty text and a good status.
  FileStatus ReadRecord(std::string& text) override {
    File record;
    if (FileStatus opened = File::OpenExisting(record_path_, record); !opened.ok()) return opened;
    std::size_t size = 0;
    if (FileStatus sized = record.Size(size); !sized.ok()) return sized;
    if (size > kLongestRecord) {
      text.clear();  // no record of this program's: told as torn
      return {};
    }
    text.assign(size, '\0');
    for (std::size_t done = 0; done < size;) {
      std::size_t got = 0;
      if (FileStatus read = record.ReadAt(done, text.data() + done, size - done, got); !read.ok()) {
        return read;
      }
      // The file ended before the size it told a moment ago, so the text is cut to the bytes
      // really read, or zero bytes from the assign would stay at its end.
      if (got == 0) {
        text.resize(done);
        break;
      }
      done += got;
    }
    return {};
  }
  FileStatus RemoveRecord() override { return File::Remove(record_path_); }
  // ReplaceWhole tells its failure as a bool and a text; both are folded into a kFailed status so
  // that the steps see one kind of result.
  FileStatus ReplaceRecord(std::string_view text) override {
    std::string error;
    if (!ReplaceWhole(record_path_, text, {}, error)) return {Code::kFailed, error};
    return {};
  }

 private:
  const File& journal_;
  const Folder& folder_;
  std::string record_path_;
};

// The journal read from its start, for the runs that only read it: Read
// takes the offsets in order.
class ReadOnlyTarget final : public AppendTarget {
 public:
  // The journal must be freshly opened, since at_ starts at 0 and is taken to be the place the
  // file is read from.
  ReadOnlyTarget(ReadingFile& journal, std::string record_path)
      : journal_(journal), record_path_(std::move(record_path)) {}

  FileStatus Write(std::size_t, std::string_view, std::size_t&) override { return Refused(); }
  FileStatus Sync() override { return Refused(); }
  FileStatus CutTo(std::size_t) override { return Refused(); }
  FileStatus Size(std::size_t& size) override {
    size = journal_.size();
    return {};
  }
  FileStatus Read(std::size_t offset, char* buffer, std::size_t capacity,
                  std::size_t& got) override {
    // The file is read forward only, so any offset but the next one is refused rather than
    // answered with the wrong bytes. After a first read of 4096 bytes, only offset 4096 is taken;
    // offset 0 is not.
    if (offset != at_) return Refused();
    if (FileStatus read = journal_.Read(buffer, capacity, got); !read.ok()) return read;
    at_ += got;
    return {};
  }
  FileStatus WriteRecord(std::string_view) override { return Refused(); }
  // Reads until a read gives nothing, without asking the size first. The limit is tested after
  // each piece, so the text passes kLongestRecord by at most one piece before it is dropped, and
  // too long a record gives the same empty text as in Target.
  FileStatus ReadRecord(std::string& text) override {
    ReadingFile record;
    if (FileStatus opened = ReadingFile::Open(record_path_, record); !opened.ok()) return opened;
    text.clear();
    char piece[4096];
    for (;;) {
      std::size_t n = 0;
      if (FileStatus read = record.Read(piece, sizeof piece, n); !read.ok()) return read;
      if (n == 0) return {};
      text.append(piece, n);
      if (text.size() > kLongestRecord) {
        text.clear();
        return {};
      }
    }
  }
  FileStatus RemoveRecord() override { return Refused(); }
  FileStatus ReplaceRecord(std::string_view) override { return Refused(); }

 private:
  // The answer of every call that would change the journal or its record: a step that tries to
  // write gets a failure instead of having an effect.
  static FileStatus Refused() { return {Code::kFailed, "the journal is only read"}; }

  ReadingFile& journal_;
  std::string record_path_;
  std::size_t at_ = 0;
};

// The text promises that nothing was asked or recorded, so it fits only a lock refused before any
// question, as in Open.
std::string InUse(const std::string& path) {
  return path +
         " is in use: another program holds its lock (another run of zalvo-rindel, or one that "
         "locks files, such as flock); nothing was asked or recorded. Run this card again when "
         "that one has finished";
}

}  // namespace

// Gives a journal whose file is locked, or, when the path names nothing, one with created_ set and
// the folder locked instead. On failure `error` holds the whole message. The contents are not read
// here: only the size and the identity are taken.
std::optional<JournalFile> JournalFile::Open(const std::string& path, std::string& error) {
  Folder folder;
  // Opened first: a new journal's name must be synced in it, and a record
  // beside an old one.
  if (FileStatus opened = Folder::Open(path, folder); !opened.ok()) {
    error = "cannot open the folder of " + path + ": " + opened.reason;
    return std::nullopt;
  }
  JournalFile journal(path, std::move(folder));
  // Another attempt is made when the path changed between two steps, such as a file replaced after
  // it was opened but before it was locked. The limit of ten keeps a path that is replaced over
  // and over from holding the run forever.
  for (int attempt = 0; attempt < 10; ++attempt) {
    File file;
    FileStatus opened = File::OpenExisting(path, file);
    switch (opened.code) {
      case Code::kDone:
        break;
      // The path is looked at again once the folder is locked, because another run may have made
      // the journal between the failed open and the lock.
      case Code::kMissing: {
        if (FileStatus locked = journal.folder_.LockForNewFile(); !locked.ok()) {
          error = locked.code == Code::kInUse
                      ? "another run is making a new journal in the folder of " + path +
                            "; nothing was asked or recorded. Run this card again when that one "
                            "has finished"
                      : "cannot lock the folder of " + path + ": " + locked.reason;
          return std::nullopt;
        }
        FileId id;
        // Made by another run just before the lock was taken: open it.
        if (IdOfPath(path, id).code != Code::kMissing) continue;
        // file_ stays unopened and size_ keeps its initial value; AppendNew gives the journal its
        // file later.
        journal.created_ = true;
        return journal;
      }
      case Code::kDanglingLink:
        error = path + " is a symbolic link to a file that does not exist";
        return std::nullopt;
      case Code::kFolder:
        error = path + " is a folder, not a journal";
        return std::nullopt;
      case Code::kNotRegular:
        error = path + " is not a regular file";
        return std::nullopt;
      default:
        error = "cannot open " + path + " for reading and writing: " + opened.reason;
        return std::nullopt;
    }
    if (FileStatus locked = file.Lock(); !locked.ok()) {
      error =
          locked.code == Code::kInUse ? InUse(path) : "cannot lock " + path + ": " + locked.reason;
      return std::nullopt;
    }
    // A run that opened the file just before another removed or replaced it
    // must not append to that lost file.
    if (FileStatus named = file.NamedBy(path); !named.ok()) {
      if (named.code == Code::kFailed) {
        error = "cannot look at " + path + ": " + named.reason;
        return std::nullopt;
      }
      continue;
    }
    // Its size and identity once the lock is held: a run that held it just
    // before may have recorded.
    if (FileStatus known = file.Identity(journal.id_); !known.ok()) {
      error = "cannot look at " + path + ": " + known.reason;
      return std::nullopt;
    }
    if (FileStatus sized = file.Size(journal.size_); !sized.ok()) {
      error = "cannot look at " + path + ": " + sized.reason;
      return std::nullopt;
    }
    journal.file_ = std::move(file);
    return journal;
  }
  error = "cannot open " + path + ": it keeps being replaced";
  return std::nullopt;
}

// Must come before Check, since a repair can change the bytes that Check reads and digests. `said`
// is filled when something was settled, `error` when the result is false; both stay as cleared or
// given when there was no record.
bool JournalFile::Recover(std::string& said, std::string& error) {
  said.clear();
  const AppendNames names{.journal = path_, .record = RollbackPath(path_), .what = "entry"};
  Target target(file_, folder_, names.record);
  // There is no file to repair, so only the record is read and perhaps removed. Its size tells the
  // two cases apart: 0 is what AppendNew writes for a first card, while a size such as 5000 speaks
  // of a journal that once stood here.
  if (created_) {
    std::string text;
    const FileStatus read = target.ReadRecord(text);
    if (read.code == Code::kMissing) return true;
    if (!read.ok()) {
      error = "cannot read " + names.record + ": " + read.reason;
      return false;
    }
    // The record of a new journal's first card whose run was stopped before
    // the journal had its name: nothing of it is there.
    const std::optional<RollbackRecord> record = ReadRecordText(text);
    // A record that cannot be parsed is treated like one of size 0 here and removed.
    if (!record || record->size == 0) {
      if (FileStatus removed = target.RemoveRecord(); !removed.ok()) {
        error = "cannot remove " + names.record + ": " + removed.reason;
        return false;
      }
      said = "the last run on " + path_ +
             " was stopped before it made the journal: its first card is not in it, and must "
             "be entered again";
      return true;
    }
    // No journal, but a record of one: it was moved or removed since.
    error = names.record + " is the rollback record of a journal at " + path_ +
            ", which is not there now (moved or removed since its run was stopped). Nothing "
            "was changed: find the journal, or remove " +
            names.record;
    return false;
  }
  // The qualified name is needed: inside the class, plain Recover would find this method and not
  // the free function.
  const Recovery recovery = season::Recover(target, id_, names, /*repair=*/true);
  switch (recovery.kind) {
    case Recovery::Kind::kNone:
      return true;
    case Recovery::Kind::kMismatch:
    case Recovery::Kind::kFailed:
      error = recovery.message;
      return false;
    default:
      // The remaining kinds leave a journal that can be used. Its size is asked again because the
      // repair may have changed it, and Bytes and Changed both rely on size_.
      said = recovery.message;
      // The journal as it is now.
      if (FileStatus sized = file_.Size(size_); !sized.ok()) {
        error = "cannot look at " + path_ + ": " + sized.reason;
        return false;
      }
      return true;
  }
}

// The reader keeps `this`, so the result must not be used after this object is moved or destroyed.
// The size is the one known now, not asked again on each read.
JournalBytes JournalFile::Bytes() const {
  JournalBytes bytes{.path = path_, .size = size_};
  // Gives the count of bytes read, 0 when there are none, and -1 with `error` set on a failure,
  // hence the signed result.
  bytes.read = [this](std::size_t offset, char* buffer, std::size_t capacity,
                      std::string& error) -> long {
    if (created_) return 0;  // no file yet
    std::size_t got = 0;
    if (FileStatus read = file_.ReadAt(offset, buffer, capacity, got); !read.ok()) {
      error = "cannot read " + path_ + ": " + read.reason;
      return -1;
    }
    return static_cast<long>(got);
  };
  return bytes;
}

// Reads the journal once, from start to end, and feeds three things on the way: the reader, the
// cards and the digest. cards_, first_date_ and end_ fill up during the reading, whereas the
// digest, the balance and the rest are stored only when no fault was found, so the members may be
// used only after a true result.
bool JournalFile::Check(std::string& error) {
  cards_ = CardReversals();
  first_date_.clear();
  JournalReader reader([this](const Transaction& transaction, const Decimal&) {
    cards_.See(transaction);
    // The smallest date is kept, not simply the first one seen.
    if (first_date_.empty() || transaction.date < first_date_) first_date_ = transaction.date;
    return true;
  });
  Digest digest;
  JournalBytes bytes = Bytes();
  bytes.see = [this, &digest](std::string_view piece) {
    digest.Add(piece);
    // The last bytes, to see whether the file ends with a blank line.
    end_ += piece.substr(piece.size() > 4 ? piece.size() - 4 : 0);
    if (end_.size() > 4) end_.erase(0, end_.size() - 4);
  };
  if (FeedJournal(bytes, reader, error) != Fed::kWhole) return false;
  // A fault among the cards is looked at only after the text itself was read whole, so a fault of
  // the syntax or of a balance is told first.
  if (const std::optional<JournalError>& fault = cards_.fault()) {
    error = WhereInJournal(path_, *fault);
    return false;
  }
  if (error = BalanceProblem(path_, reader.cash()); !error.empty()) return false;
  digest_ = digest.value();
  ends_with_line_feed_ = reader.ends_with_line_feed();
  has_balance_ = reader.seen();
  balance_ = reader.cash();
  last_date_ = reader.last_date();
  missing_declarations_ = MissingDeclarations(reader.parser());
  return true;
}

// Makes again the full reversal that a torn entry began, from the number in its tag and the card
// it names, read anew from the journal. `before` must be the balance just before the entry.
// Nothing is given when the tag was not reached or the card does not stand.
std::optional<CardRecord> JournalFile::ReversalFromItsLines(std::string_view entry,
                                                            const CardReversals& cards,
                                                            const Decimal& before) const {
  // "DATE reversal of ...", then "    ; reverses:N (DATE NAME), crc:...".
  const std::optional<EntryStart> start = EntryStartOf(entry);
  if (!start) return std::nullopt;
  const std::optional<std::size_t> number = NumberTag(start->tags, kCardTagNames[kReversesTag]);
  if (!number) return std::nullopt;
  const std::optional<std::size_t> line = cards.StandingLine(*number);
  if (!line) return std::nullopt;
  std::string error;
  // The message is dropped: the caller needs to know only that no entry could be made.
  const std::vector<Transaction> card = ReadAgain({*line}, error);
  if (card.empty()) return std::nullopt;
  // The date is the header up to its first space: "2026-12-05 reversal of ..." gives "2026-12-05".
  return ReversalTransaction(card.front(), before,
                             start->header.substr(0, start->header.find(' ')));
}

// The same for an amendment, which depends on more than the card: the earlier amendments count
// too. A card since reversed, or one marked shared, gives nothing.
std::optional<CardRecord> JournalFile::AmendmentFromItsLines(std::string_view entry,
                                                             const CardReversals& cards,
                                                             const Decimal& before) const {
  // "DATE amendment of card N (...)", then "    ; amends:N, type:..., crc:...".
  const std::optional<EntryStart> start = EntryStartOf(entry);
  if (!start || !BeginsWithTag(start->tags, kAmendsTag)) return std::nullopt;
  const std::optional<std::size_t> number = NumberTag(start->tags, kAmendsTag);
  if (!number) return std::nullopt;
  std::string error;
  const std::optional<StandingCard> standing = CardNumberedIn(cards, *number, error);
  if (!standing || standing->reversed || standing->shared) return std::nullopt;
  // The card comes first and its amendments after it, so that the new amendment is worked out from
  // the card as it stood when the torn one was written.
  std::vector<Transaction> as_it_stood = {standing->card};
  as_it_stood.insert(as_it_stood.end(), standing->amendments.begin(), standing->amendments.end());
  const std::optional<Amendment> amendment =
      season::AmendmentFromItsLines(entry, as_it_stood, before);
  if (!amendment) return std::nullopt;
  return CardRecord{.text = amendment->text, .after = amendment->after};
}

// Cuts the last entry off only when the program can make it again and the torn bytes are the start
// of what it makes. In the other cases the file is left alone, and `error` says why. A journal
// that reads whole gives true with nothing changed.
bool JournalFile::CutTornEntry(std::string& said, std::string& error) {
  said.clear();
  // Cards of its own are gathered, not those of Check, which fails on a torn journal. They hold
  // what came before the torn entry, and that is what its makers need.
  CardReversals cards;
  JournalReader reader([&cards](const Transaction& transaction, const Decimal&) {
    cards.See(transaction);
    return true;
  });
  const Fed fed = FeedJournal(Bytes(), reader, error);
  if (fed == Fed::kWhole) {
    said = path_ + " needs no repair: its last entry is whole";
    return true;
  }
  // Another fault, or a failed read, is not for this method to mend; FeedJournal's message stands.
  if (!reader.error().torn) return false;
  const std::string& torn = reader.torn_entry();
  const std::string_view header = std::string_view(torn).substr(0, torn.find('\n'));
  // What to do once it is cut: the run that tore it, again.
  std::string again = "Enter that card again";
  // The three kinds are tried in turn, and `again` is set along with each try, so that it fits the
  // one that succeeded.
  std::optional<CardRecord> rebuilt = CardFromItsLines(torn, reader.cash());
  if (!rebuilt) {
    rebuilt = ReversalFromItsLines(torn, cards, reader.cash());
    again = "Take that card back again (--undo)";
  }
  if (!rebuilt) {
    rebuilt = AmendmentFromItsLines(torn, cards, reader.cash());
    again = "Amend that card again (--amend)";
  }
  const std::string where = path_ + ", line " + std::to_string(reader.error().line) +
                            ": the last entry, '" + std::string(header) + "'";
  if (!rebuilt) {
    error = where +
            ", is not whole by its crc: tag, and it is no card, reversal or amendment that its "
            "lines make again, so it is not cut: remove it by hand from that line on";
    return false;
  }
  // The torn bytes must be a proper start of the rebuilt entry. With 300 bytes rebuilt, the first
  // 120 of them may be cut; a single differing byte, or all 300 present, means a tear does not
  // explain the fault, and the entry stays.
  if (!rebuilt->text.starts_with(torn) || torn.size() >= rebuilt->text.size()) {
    error = where +
            ", is not whole by its crc: tag, and its bytes are not the start of the entry its "
            "date, name and answers make: it was changed by hand, so it is not cut. Put it "
            "right by hand (or take its crc: tag off to keep it as it stands)";
    return false;
  }
  // The torn entry reaches to the end of the file, so its start is found from the size: 5000 bytes
  // with 120 torn leaves 4880.
  const std::size_t from = size_ - torn.size();
  if (const FileStatus cut = file_.CutTo(from); !cut.ok()) {
    // `where` begins with the path and ", ", so dropping the path's length plus two leaves "line
    // N: the last entry ..." and the path is not told twice.
    error = "cannot cut " + path_ + " back to the " + std::to_string(from) + " bytes before " +
            where.substr(path_.size() + 2) + ": " + cut.reason + "; nothing was changed";
    return false;
  }
  said = where + ", was torn (" + std::to_string(torn.size()) + " of its " +
         std::to_string(rebuilt->text.size()) + " bytes were written): it was cut off, " + path_ +
         " now ends at byte " + std::to_string(from) + ". " + again;
  // Set before the sync, since the file is already shorter even if saving it fails. The digest,
  // the cards and end_ are not renewed here, so Check must run before an Append.
  size_ = from;
  if (const FileStatus saved = file_.Sync(); !saved.ok()) {
    error = "cannot save " + path_ + " once cut back: " + saved.reason;
    return false;
  }
  return true;
}

// An empty result has two meanings: with `error` untouched no card stands, and with a message the
// card could not be read back.
std::optional<Transaction> JournalFile::LastUnreversedCard(std::string& error) const {
  const std::optional<std::size_t> standing = cards_.LastStanding();
  if (!standing) return std::nullopt;
  std::vector<Transaction> read = ReadAgain({*standing}, error);
  if (read.empty()) return std::nullopt;
  return std::move(read.front());
}

// Reads the journal again up to the last line asked for and gives those transactions, or none at
// all if one is missing. The lines must rise, because each is waited for in turn during one
// forward reading: {12, 40} works, while {40, 12} finds 40 and then never meets 12.
std::vector<Transaction> JournalFile::ReadAgain(const std::vector<std::size_t>& lines,
                                                std::string& error) const {
  std::vector<Transaction> read;
  JournalReader reader([&](const Transaction& transaction, const Decimal&) {
    if (read.size() < lines.size() && transaction.line == lines[read.size()]) {
      read.push_back(transaction);
    }
    return read.size() < lines.size();
  });
  const Fed fed = FeedJournal(Bytes(), reader, error);
  // Tested before `fed`, because stopping early on success is not kWhole either.
  if (read.size() == lines.size()) return read;
  if (fed == Fed::kWhole) {
    error = "cannot find the entry of line " + std::to_string(lines[read.size()]);
  }
  return {};
}

std::optional<JournalFile::StandingCard> JournalFile::CardNumbered(std::size_t number,
                                                                   std::string& error) const {
  return CardNumberedIn(cards_, number, error);
}

// Takes the cards as an argument so that CutTornEntry can use those it gathered itself. An unknown
// number gives nothing and leaves `error` as it was; a failed reading sets it.
std::optional<JournalFile::StandingCard> JournalFile::CardNumberedIn(const CardReversals& cards,
                                                                     std::size_t number,
                                                                     std::string& error) const {
  const std::optional<CardReversals::Numbered> numbered = cards.CardNumbered(number);
  if (!numbered) return std::nullopt;
  std::vector<std::size_t> lines = {numbered->line};
  const std::vector<std::size_t> amendments = cards.AmendmentsOf(number);
  // The card's line goes first and the amendments' after it, an order ReadAgain depends on and by
  // which the results are told apart below.
  lines.insert(lines.end(), amendments.begin(), amendments.end());
  std::vector<Transaction> read = ReadAgain(lines, error);
  if (read.empty()) return std::nullopt;
  StandingCard card{.card = std::move(read.front()),
                    .amendments = {},
                    .reversed = numbered->reversed,
                    .shared = numbered->shared};
  // front() was moved out already, so the amendments start one further. ReadAgain gives all the
  // lines or none, which makes begin() + 1 valid here.
  card.amendments.assign(std::make_move_iterator(read.begin() + 1),
                         std::make_move_iterator(read.end()));
  return card;
}

// `amendment` is set only when there is something to take back, and before the entry is read, so
// it means something only with a result.
std::optional<Transaction> JournalFile::LastToTakeBack(bool& amendment, std::string& error) const {
  const std::optional<CardReversals::Last> last = cards_.LastToTakeBack();
  if (!last) return std::nullopt;
  amendment = last->amendment;
  std::vector<Transaction> read = ReadAgain({last->line}, error);
  if (read.empty()) return std::nullopt;
  return std::move(read.front());
}

// Gives an empty text when the journal is still as Check read it, else a message. The tests go
// from cheap to dear: the name, then the size, then each byte.
std::string JournalFile::Changed() const {
  if (created_) {
    FileId id;
    const FileStatus named = IdOfPath(path_, id);
    // For a new journal the only good answer is that the path still names nothing.
    if (named.code == Code::kMissing) return {};
    return path_ + " was made by another program while the card was asked";
  }
  const FileStatus named = file_.NamedBy(path_);
  if (named.code == Code::kMissing) {
    return path_ + " was moved or removed while the card was asked (" + named.reason + ")";
  }
  if (named.code == Code::kReplaced) {
    return path_ +
           " was replaced by another file while the card was asked (saved by an editor, or "
           "moved)";
  }
  if (!named.ok()) return "cannot look at " + path_ + ": " + named.reason;
  std::size_t size = 0;
  if (FileStatus sized = file_.Size(size); !sized.ok()) {
    return "cannot look at " + path_ + ": " + sized.reason;
  }
  if (size != size_) {
    return path_ + " was changed by another program while the card was asked (it " +
           (size > size_ ? "grew" : "shrank") + " from " + std::to_string(size_) + " to " +
           std::to_string(size) + " bytes)";
  }
  // The whole file, not only its size: an edit in place keeps the size.
  Digest digest;
  // The buffer is left unfilled, as only the `got` bytes just read are added to the digest.
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (std::size_t done = 0; done < size;) {
    std::size_t got = 0;
    if (FileStatus read = file_.ReadAt(done, piece.get(), kPiece, got); !read.ok()) {
      return "cannot read " + path_ + ": " + read.reason;
    }
    // The file got shorter since its size was asked; the loop ends, and the digest of what was
    // read decides.
    if (got == 0) break;
    digest.Add(std::string_view(piece.get(), got));
    done += got;
  }
  if (digest.value() != digest_) {
    return path_ +
           " was changed by another program while the card was asked (rewritten in place: the "
           "same size, other bytes)";
  }
  return {};
}

// Looks once more for changes, then writes the entry with its rollback record. Check must have
// succeeded before, as the digest and the ending it stored are used here. size_, digest_ and end_
// are not brought up to date afterwards.
bool JournalFile::Append(std::string_view text, const std::string& what, std::string& error,
                         bool* undecided) {
  if (std::string changed = Changed(); !changed.empty()) {
    error = changed + "; the " + what +
            " was not recorded, so that it is worked out from the balance the journal holds. "
            "Run it again";
    return false;
  }
  // A new journal takes the text as it is, with no line feed put before it, and `undecided` is not
  // touched on this path.
  if (created_) return AppendNew(text, error);
  std::string bytes;
  if (!ends_with_line_feed_) bytes = "\n";  // the last line ends before the entry
  // A blank line between the last entry and this one, as between the
  // program's own.
  if (size_ > 0 && !end_.ends_with("\n\n") && !end_.ends_with("\n\r\n")) bytes += "\n";
  bytes += text;
  const AppendNames names{.journal = path_, .record = RollbackPath(path_), .what = what};
  Target target(file_, folder_, names.record);
  // The record holds the journal's size, identity and digest from before the entry together with
  // the exact bytes to add, separators included.
  return AppendWithRecord(
      target, RollbackRecord{.size = size_, .id = id_, .digest = digest_, .bytes = bytes}, names,
      error, undecided);
}

// The order matters: bytes, sync, lock, record, name, folder sync. Stopped before the name is
// given, a run leaves no journal at the path; stopped after it, the record tells the next run what
// was being done.
bool JournalFile::AppendNew(std::string_view text, std::string& error) {
  // Made whole and saved before it has a name: the path names nothing, or
  // the journal with its first card.
  File made;
  if (FileStatus status = File::MakeUnnamed(folder_, made); !status.ok()) {
    error = "could not make " + path_ + ": " + status.reason;
    return false;
  }
  for (std::size_t done = 0; done < text.size();) {
    std::size_t written = 0;
    if (FileStatus wrote = made.WriteAt(done, text.substr(done), written); !wrote.ok()) {
      error =
          "could not write the new journal " + path_ + ": " + wrote.reason + "; it was not made";
      return false;
    }
    done += written;
  }
  if (FileStatus saved = made.Sync(); !saved.ok()) {
    error = "could not save the new journal " + path_ + ": " + saved.reason + "; it was not made";
    return false;
  }
  // Locked before it has its name: no other run can take it first.
  if (FileStatus locked = made.Lock(); !locked.ok()) {
    error = "could not lock the new journal " + path_ + ": " + locked.reason + "; it was not made";
    return false;
  }
  // Its rollback record, as for any entry: a run stopped once the journal
  // has its name, before it says so, is followed by one that says the card
  // was recorded.
  FileId id;
  if (FileStatus known = made.Identity(id); !known.ok()) {
    error = "cannot look at the new journal " + path_ + ": " + known.reason + "; it was not made";
    return false;
  }
  Target target(made, folder_, RollbackPath(path_));
  // A size of 0 with the digest of no bytes describes the journal before its first card, and
  // Recover knows such a record by that size when the journal is missing.
  if (FileStatus written = target.WriteRecord(RecordText(RollbackRecord{
          .size = 0, .id = id, .digest = Digest().value(), .bytes = std::string(text)}));
      !written.ok()) {
    // The write may have failed partway, after the record file was made, so what there is of it is
    // removed.
    target.RemoveRecord();
    error = "could not write the rollback record " + RollbackPath(path_) + ": " + written.reason +
            "; the new journal " + path_ + " was not made";
    return false;
  }
  // From here on the journal is not made unless named and saved: the record
  // goes with it.
  struct RemoveRecord {
    Target& target;
    // Runs on every return below, the good one too, since the record has then done its work. On
    // success `made` was already moved away, which does no harm because removing the record uses
    // only its path. Being declared after `target`, this is destroyed before it.
    ~RemoveRecord() { target.RemoveRecord(); }
  } remove_record{target};
  if (FileStatus named = made.Name(path_); !named.ok()) {
    error =
        named.code == Code::kTaken
            ? path_ +
                  " was made by another program while the card was asked; it was left "
                  "as it is"
            : "could not name the new journal " + path_ + ": " + named.reason + "; it was not made";
    return false;
  }
  if (FileStatus saved = folder_.Sync(); !saved.ok()) {
    // The name might not survive a power cut: not recorded, and gone again.
    const FileStatus removed = made.RemoveName(path_);
    error = "could not save the name of the new journal " + path_ + " in its folder (" +
            saved.reason + ")" +
            (removed.ok() ? std::string("; it was removed again")
             : removed.code == Code::kReplaced || removed.code == Code::kMissing
                 ? "; another program put a file of its own at the path meanwhile, which was "
                   "left as it is"
                 : "; and it could not be removed again (" + removed.reason + ")");
    return false;
  }
  file_ = std::move(made);
  created_ = false;
  return true;
}

// Compares identities, not paths, so a stream redirected from or to the journal is found under
// another name as well. Gives the stream's number and a message, or -1 when the journal does not
// exist or no stream matches. With `< journal >> journal` stream 0 is the one told.
std::pair<int, std::string> StreamThatIsTheJournal(const std::string& path) {
  FileId journal;
  if (!IdOfPath(path, journal).ok()) return {-1, {}};
  static constexpr const char* kNames[] = {"input", "output", "error"};
  for (int stream = 0; stream < 3; ++stream) {
    FileId id;
    if (IdOfStandardStream(stream, id).ok() && id == journal) {
      return {stream, std::string("the standard ") + kNames[stream] + " of this run is " + path +
                          " itself: " +
                          (stream == 0 ? "the answers would be read from the journal"
                                       : "what the run writes would go into the journal") +
                          ". Nothing was asked or recorded"};
    }
  }
  return {-1, {}};
}

std::string BalanceProblem(const std::string& path, const Decimal& cash) {
  // What the program writes it must read back: the assertion of a card on
  // this balance (a float's change, at most 39 digits, added) must stay an
  // amount the reader takes.
  if (const std::string balance = cash.ToString(); balance.size() > kLongestBalance) {
    return path + ": the balance of assets:cash has " + std::to_string(balance.size()) +
           " characters, too many for an entry's assertion on it to be read back (at most " +
           std::to_string(kLongestBalance) + ")";
  }
  return {};
}

// Tells what Recover would have to settle, without changing anything: the target refuses writes,
// and the repair is turned off. An empty text means there is no record. `says_nothing` may be
// null; it becomes true only when the record is found damaged.
std::string PendingRepair(const std::string& path, bool* says_nothing) {
  if (says_nothing != nullptr) *says_nothing = false;
  const std::string record = RollbackPath(path);
  FileId id;
  // Anything but kMissing goes on, so a record that is there but cannot be looked at is not passed
  // over in silence.
  if (IdOfPath(record, id).code == Code::kMissing) return {};
  ReadingFile journal;
  if (!ReadingFile::Open(path, journal).ok() || !IdOfPath(path, id).ok()) {
    return path + " has a repair pending (" + record +
           "), but the journal cannot be read to say which";
  }
  ReadOnlyTarget target(journal, record);
  const Recovery recovery =
      Recover(target, id, AppendNames{.journal = path, .record = record, .what = "entry"},
              /*repair=*/false);
  if (says_nothing != nullptr) *says_nothing = recovery.kind == Recovery::Kind::kDamaged;
  return recovery.message;
}

}  // namespace zr::season

namespace zr::season {

// `pending` opens the message and must come without its full stop, as the text added here starts
// with one.
std::string NoSeasonShown(const std::string& path, const std::string& pending) {
  return pending +
         ". The season is not shown until then, so that no torn entry is (zalvo-rindel "
         "--journal " +
         path + " --check says whether that entry is in the journal)";
}

}  // namespace zr::season
