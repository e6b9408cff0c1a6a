#include "season/rollback.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "season/journal.h"
#include "season/seal.h"

namespace zr::season {
namespace {

using Kind = Recovery::Kind;

// The journal and its record in memory, as a disk would hold them: a step
// can be made to fail, and the append can be stopped after any number of
// bytes, as a SIGKILL or a power cut stops it (nothing after that step runs).
class FakeFiles final : public AppendTarget {
 public:
  explicit FakeFiles(std::string text) : journal(std::move(text)) {}

  FileStatus Write(std::size_t offset, std::string_view bytes, std::size_t& written) override {
    if (write_fails) return Failure();
    if (offset > journal.size()) journal.resize(offset, '\0');
    // At most a few bytes at a time, as short writes come.
    written = bytes.size() < 7 ? bytes.size() : 7;
    if (stop_after && appended + written >= *stop_after) {
      written = *stop_after - appended;
      journal.replace(offset, journal.size() - offset, bytes.substr(0, written));
      appended += written;
      throw Stopped{};
    }
    journal.replace(offset, journal.size() - offset < written ? journal.size() - offset : written,
                    bytes.substr(0, written));
    appended += written;
    return {};
  }
  FileStatus Sync() override { return sync_fails ? Failure() : FileStatus{}; }
  FileStatus CutTo(std::size_t size) override {
    if (cut_fails) return Failure();
    journal.resize(size, '\0');
    return {};
  }
  FileStatus Size(std::size_t& size) override {
    size = journal.size();
    return {};
  }
  FileStatus Read(std::size_t offset, char* buffer, std::size_t capacity,
                  std::size_t& got) override {
    got = offset >= journal.size() ? 0 : journal.copy(buffer, capacity, offset);
    return {};
  }
  FileStatus WriteRecord(std::string_view text) override {
    if (record_fails) return Failure();
    if (record) return {FileStatus::Code::kTaken, "File exists"};
    record = std::string(text);
    return {};
  }
  FileStatus ReplaceRecord(std::string_view text) override {
    if (replace_fails) return Failure();
    record = std::string(text);
    return {};
  }
  FileStatus ReadRecord(std::string& text) override {
    if (!record) return {FileStatus::Code::kMissing, "No such file or directory"};
    text = *record;
    return {};
  }
  FileStatus RemoveRecord() override {
    if (!record) return {FileStatus::Code::kMissing, "No such file or directory"};
    if (remove_fails) return {FileStatus::Code::kFailed, "Permission denied"};
    record.reset();
    return {};
  }

  struct Stopped {};
  std::string journal;
  std::optional<std::string> record;
  std::optional<std::size_t> stop_after;  // bytes of the append before the stop
  std::size_t appended = 0;
  bool write_fails = false, sync_fails = false, cut_fails = false, record_fails = false,
       replace_fails = false, remove_fails = false;

 private:
  static FileStatus Failure() { return {FileStatus::Code::kFailed, "Input/output error"}; }
};

const AppendNames kNames{.journal = "s.journal", .record = "s.journal.zr-rollback", .what = "card"};
const FileId kId{3, 77};
const std::string kSeason = "2026-01-01 opening balance\n    equity:o  $-5\n    assets:cash  $5\n";
const std::string kCard =
    "\n2026-01-02 house show\n    ; type:house\n    income:gate  $-2\n    assets:cash  $2 = $7\n";

RollbackRecord RecordFor(const std::string& journal, const std::string& bytes) {
  Digest digest;
  digest.Add(journal);
  return {.size = journal.size(), .id = kId, .digest = digest.value(), .bytes = bytes};
}

TEST(Digest, TheSameHoweverTheBytesAreCut) {
  const std::string text = kSeason + kCard + kCard;
  Digest whole;
  whole.Add(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    Digest pieces;
    pieces.Add(std::string_view(text).substr(0, cut));
    pieces.Add(std::string_view(text).substr(cut));
    EXPECT_EQ(pieces.value(), whole.value()) << cut;
  }
  // One byte changed anywhere, or a zero added, changes it.
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] = static_cast<char>(changed[at] ^ 1);
    Digest other;
    other.Add(changed);
    EXPECT_NE(other.value(), whole.value()) << at;
  }
  Digest longer;
  longer.Add(text + '\0');
  EXPECT_NE(longer.value(), whole.value());
}

TEST(RollbackRecord, ReadsBackAndATornOneDoesNotCheck) {
  const RollbackRecord record = RecordFor(kSeason, kCard);
  const std::string text = RecordText(record);
  const std::optional<RollbackRecord> back = ReadRecordText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size, kSeason.size());
  EXPECT_EQ(back->id, kId);
  EXPECT_EQ(back->digest, record.digest);
  EXPECT_EQ(back->bytes, kCard);
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ReadRecordText(text.substr(0, cut))) << cut;
    std::string zeroed = text;
    zeroed[cut] = '\0';  // a power cut leaves zeros in a grown file
    EXPECT_FALSE(ReadRecordText(zeroed)) << cut;
  }
}

TEST(AppendWithRecord, AppendsAndRemovesTheRecord) {
  FakeFiles files(kSeason);
  std::string error;
  EXPECT_TRUE(AppendWithRecord(files, RecordFor(kSeason, kCard), kNames, error)) << error;
  EXPECT_EQ(files.journal, kSeason + kCard);
  EXPECT_FALSE(files.record);
  EXPECT_EQ(Recover(files, kId, kNames, true).kind, Kind::kNone);
}

// A stop after every number of bytes of the append, then the next run's
// repair: the journal is as it was or holds the card whole, never part of
// it, and the run says which.
TEST(AppendWithRecord, AStopAtEveryByteIsRepairedByTheNextRun) {
  for (std::size_t stop = 0; stop <= kCard.size(); ++stop) {
    FakeFiles files(kSeason);
    files.stop_after = stop;
    std::string error;
    bool recorded = false;
    try {
      recorded = AppendWithRecord(files, RecordFor(kSeason, kCard), kNames, error);
    } catch (const FakeFiles::Stopped&) {
    }
    EXPECT_FALSE(recorded);
    ASSERT_TRUE(files.record) << stop;
    EXPECT_EQ(files.journal, kSeason + kCard.substr(0, stop));
    // What a run that only reads says, changing nothing.
    const std::string before = files.journal;
    const Recovery pending = Recover(files, kId, kNames, false);
    EXPECT_TRUE(
        pending.message.starts_with("s.journal has a repair pending (s.journal.zr-rollback"))
        << pending.message;
    EXPECT_EQ(files.journal, before);
    EXPECT_TRUE(files.record);

    const Recovery recovery = Recover(files, kId, kNames, true);
    EXPECT_FALSE(files.record) << stop;
    if (stop == 0) {
      EXPECT_EQ(recovery.kind, Kind::kNotWritten);
      EXPECT_EQ(files.journal, kSeason);
    } else if (stop < kCard.size()) {
      EXPECT_EQ(recovery.kind, Kind::kCutBack) << stop;
      EXPECT_EQ(files.journal, kSeason);
      EXPECT_EQ(recovery.message,
                "the last entry, '2026-01-02 house show', was cut short in s.journal when its "
                "run was stopped: the part written was removed, and it must be entered again");
    } else {
      EXPECT_EQ(recovery.kind, Kind::kKept);
      EXPECT_EQ(files.journal, kSeason + kCard);
      EXPECT_EQ(recovery.message,
                "the last entry, '2026-01-02 house show', was recorded whole in s.journal before "
                "its run was stopped: it is in the journal (do not enter it again)");
    }
  }
}

// After a power cut a grown file may hold zeros where the bytes did not
// reach the disk; a record torn by a stop while it was written means the
// append never began.
TEST(Recover, ZerosOfAPowerCutAndATornRecord) {
  // Or the bytes of the disk's earlier use, after part of the entry.
  for (std::size_t written = 1; written < kCard.size(); ++written) {
    FakeFiles files(kSeason + kCard.substr(0, written) + std::string(kCard.size() - written, 'q'));
    files.record = RecordText(RecordFor(kSeason, kCard));
    EXPECT_EQ(Recover(files, kId, kNames, true).kind, Kind::kCutBack) << written;
    EXPECT_EQ(files.journal, kSeason) << written;
  }
  for (std::size_t written = 0; written <= kCard.size(); ++written) {
    FakeFiles files(kSeason + kCard.substr(0, written) + std::string(kCard.size() - written, '\0'));
    files.record = RecordText(RecordFor(kSeason, kCard));
    const Recovery recovery = Recover(files, kId, kNames, true);
    EXPECT_EQ(recovery.kind, written == kCard.size() ? Kind::kKept : Kind::kCutBack) << written;
    EXPECT_EQ(files.journal, written == kCard.size() ? kSeason + kCard : kSeason);
  }
  const std::string text = RecordText(RecordFor(kSeason, kCard));
  for (std::size_t cut = 0; cut < text.size(); cut += 13) {
    FakeFiles files(kSeason);
    files.record = text.substr(0, cut);
    const Recovery recovery = Recover(files, kId, kNames, true);
    EXPECT_EQ(recovery.kind, Kind::kDamaged) << cut;
    EXPECT_EQ(recovery.message.find("not in the journal"), std::string::npos) << recovery.message;
    EXPECT_EQ(files.journal, kSeason);
    EXPECT_FALSE(files.record);
  }
}

// A record cut short at every byte, or with a byte changed, says nothing
// of the journal beside it: it is removed, the journal is left as it is and
// the message claims nothing of the card; the journal's own checks then
// read a whole card, a card of an earlier version (no seal) and refuse a
// torn one.
TEST(Recover, ADamagedRecordSaysNothingOfTheJournal) {
  const std::string sealed = "\n" + Sealed(kCard.substr(1));
  const struct {
    const char* name;
    std::string journal;
    bool reads;
  } kJournals[] = {
      {"whole", kSeason + sealed, true},
      {"torn", kSeason + sealed.substr(0, sealed.size() - 9), false},
      {"earlier version", kSeason + kCard, true},
  };
  const std::string text = RecordText(RecordFor(kSeason, sealed));
  std::vector<std::string> damaged;
  for (std::size_t cut = 0; cut < text.size(); ++cut) damaged.push_back(text.substr(0, cut));
  for (std::size_t at = 0; at < text.size(); ++at) {
    damaged.push_back(text);
    damaged.back()[at] = static_cast<char>(damaged.back()[at] ^ 1);
  }
  for (const auto& [name, journal, reads] : kJournals) {
    for (const std::string& record : damaged) {
      FakeFiles files(journal);
      files.record = record;
      const Recovery recovery = Recover(files, kId, kNames, true);
      EXPECT_EQ(recovery.kind, Kind::kDamaged) << name << record;
      EXPECT_EQ(recovery.message.find("not in the journal"), std::string::npos) << name;
      EXPECT_EQ(recovery.message.find("recorded"), std::string::npos) << name;
      EXPECT_EQ(files.journal, journal) << name;
      EXPECT_FALSE(files.record) << name;
    }
    const JournalReading reading = ReadJournal(journal);
    EXPECT_EQ(reading.good, reads) << name << reading.error.message;
    EXPECT_EQ(reading.error.torn, !reads) << name;
  }
}

// In a folder the run cannot write, the journal is cut back but its record
// cannot be removed: the run says what it cut before it says what failed.
TEST(Recover, WhatWasCutIsSaidBeforeARecordThatCannotGo) {
  FakeFiles files(kSeason + kCard.substr(0, 20));
  files.record = RecordText(RecordFor(kSeason, kCard));
  files.remove_fails = true;
  const Recovery recovery = Recover(files, kId, kNames, true);
  EXPECT_EQ(recovery.kind, Kind::kFailed);
  EXPECT_EQ(recovery.message,
            "the last entry, '2026-01-02 house show', was cut short in s.journal when its run was "
            "stopped: the part written was removed, and it must be entered again; but "
            "s.journal.zr-rollback could not be removed (Permission denied), so nothing more is "
            "done until it can be");
  EXPECT_EQ(files.journal, kSeason);
}

// A journal edited since the record was left is not acted on: the record
// and the journal stay as they are, and the message says what to check.
TEST(Recover, AJournalThatNoLongerMatchesIsLeftAlone) {
  const std::string half = kCard.substr(0, 30);
  struct Case {
    const char* name;
    std::string journal;
    FileId id;
    const char* why;
  };
  const Case kCases[] = {
      {"another file", kSeason + half, {3, 78}, "the journal at that path is another file now"},
      {"shorter", kSeason.substr(0, 20), kId, "it is shorter now"},
      {"edited before the card",
       "2026-01-01 opening balance\n    equity:o  $-6\n    assets:cash  $6\n" + half, kId,
       "what came before it was edited since"},
      {"other bytes after it", kSeason + "2026-01-05 sponsor\n", kId,
       "the bytes after it are not those of that entry"},
      {"the card and more, cut", kSeason + half + std::string(200, 'x'), kId,
       "the bytes after it are not those of that entry"},
  };
  for (const Case& c : kCases) {
    FakeFiles files(c.journal);
    files.record = RecordText(RecordFor(kSeason, kCard));
    const Recovery recovery = Recover(files, c.id, kNames, true);
    EXPECT_EQ(recovery.kind, Kind::kMismatch) << c.name;
    EXPECT_NE(recovery.message.find(c.why), std::string::npos) << c.name << recovery.message;
    EXPECT_NE(recovery.message.find("Nothing was changed: check the end of s.journal"),
              std::string::npos)
        << recovery.message;
    EXPECT_EQ(files.journal, c.journal) << c.name;
    EXPECT_TRUE(files.record) << c.name;
  }
  // Entries written after a card kept whole stay too.
  FakeFiles files(kSeason + kCard + "\n2026-01-05 sponsor\n    assets:cash  $1\n    income:a\n");
  files.record = RecordText(RecordFor(kSeason, kCard));
  EXPECT_EQ(Recover(files, kId, kNames, true).kind, Kind::kKept);
  EXPECT_NE(files.journal.find("sponsor"), std::string::npos);
}

// Each step that fails: what the journal holds then, and what is said.
TEST(AppendWithRecord, EachFailedStepCutsBackAndSaysWhatItHolds) {
  struct Case {
    const char* name;
    void (*fault)(FakeFiles&);
    bool record_left;
    bool undecided;  // the run cannot say whether the card is recorded
    const char* error;
  };
  const Case kCases[] = {
      {"the record cannot be written", [](FakeFiles& f) { f.record_fails = true; }, false, false,
       "could not write the rollback record s.journal.zr-rollback: Input/output error; nothing "
       "was written to s.journal"},
      {"no byte can be written", [](FakeFiles& f) { f.write_fails = true; }, false, false,
       "could not write the card to s.journal: Input/output error; nothing of the card was "
       "written: the journal is as it was"},
      {"the sync fails", [](FakeFiles& f) { f.sync_fails = true; }, true, false,
       "could not save the card in s.journal: Input/output error; it is not recorded; it was cut "
       "back to what it was, but that could not be saved to disk (Input/output error): "
       "s.journal.zr-rollback says so, and the next card, --undo or --repair run on s.journal "
       "removes what was written of it"},
      {"the sync and the cut fail",
       [](FakeFiles& f) {
         f.sync_fails = true;
         f.cut_fails = true;
       },
       true, false,
       "could not save the card in s.journal: Input/output error; it is not recorded, but what "
       "was written of it could not be cut back (Input/output error): s.journal.zr-rollback says "
       "so, and the next card, --undo or --repair run on s.journal removes what was written of "
       "it"},
      {"the sync, the cut and the record's mark fail",
       [](FakeFiles& f) {
         f.sync_fails = true;
         f.cut_fails = true;
         f.replace_fails = true;
       },
       true, true,
       "could not save the card in s.journal: Input/output error; it is not recorded, but what "
       "was written of it could not be cut back (Input/output error), nor could "
       "s.journal.zr-rollback be marked so (Input/output error): whether the card is recorded is "
       "not known until the next card, --undo or --repair run on s.journal has put it right from "
       "s.journal.zr-rollback (zalvo-rindel --journal s.journal --check says which)"},
  };
  for (const Case& c : kCases) {
    FakeFiles files(kSeason);
    c.fault(files);
    std::string error;
    bool undecided = !c.undecided;
    EXPECT_FALSE(AppendWithRecord(files, RecordFor(kSeason, kCard), kNames, error, &undecided))
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(undecided, c.undecided) << c.name;
    EXPECT_EQ(files.record.has_value(), c.record_left) << c.name;
    if (!files.cut_fails) {
      EXPECT_EQ(files.journal, kSeason) << c.name;
    }
    // The next run, its disk mended, leaves the journal as the run said:
    // as it was before, the card not recorded; only a run that could not
    // say so leaves the card whole, kept.
    files.sync_fails = files.cut_fails = files.write_fails = files.record_fails = false;
    Recover(files, kId, kNames, true);
    EXPECT_EQ(files.journal, c.undecided ? kSeason + kCard : kSeason) << c.name;
    EXPECT_FALSE(files.record) << c.name;
  }
}

// A write that fails part-way through: the part is cut back.
TEST(AppendWithRecord, AWriteThatFailsPartWayIsCutBack) {
  FakeFiles files(kSeason);
  std::string error;
  // The first write goes through, the next fails.
  class Half final : public AppendTarget {
   public:
    explicit Half(FakeFiles& files) : files_(files) {}
    FileStatus Write(std::size_t offset, std::string_view bytes, std::size_t& written) override {
      if (files_.appended > 0) return {FileStatus::Code::kFailed, "No space left on device"};
      return files_.Write(offset, bytes, written);
    }
    FileStatus Sync() override { return files_.Sync(); }
    FileStatus CutTo(std::size_t size) override { return files_.CutTo(size); }
    FileStatus Size(std::size_t& size) override { return files_.Size(size); }
    FileStatus Read(std::size_t o, char* b, std::size_t c, std::size_t& g) override {
      return files_.Read(o, b, c, g);
    }
    FileStatus WriteRecord(std::string_view t) override { return files_.WriteRecord(t); }
    FileStatus ReadRecord(std::string& t) override { return files_.ReadRecord(t); }
    FileStatus RemoveRecord() override { return files_.RemoveRecord(); }
    FileStatus ReplaceRecord(std::string_view t) override { return files_.ReplaceRecord(t); }

   private:
    FakeFiles& files_;
  } half(files);
  EXPECT_FALSE(AppendWithRecord(half, RecordFor(kSeason, kCard), kNames, error));
  EXPECT_EQ(error,
            "could not write the card to s.journal: No space left on device; the journal is as "
            "it was");
  EXPECT_EQ(files.journal, kSeason);
  EXPECT_FALSE(files.record);
}

}  // namespace
}  // namespace zr::season
