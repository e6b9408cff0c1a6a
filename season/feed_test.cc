#include "season/feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zr::season {
namespace {

constexpr std::string_view kGood =
    "2026-12-01 x\n    assets:cash  $5 = $5\n    income:a\n\n"
    "2026-12-02 y\n    assets:cash  $2 = $7\n    income:a\n";

// A file holding `held` whose size is said to be `size`, read seven bytes at
// a time; -1 when `broken` is reached.
JournalBytes FakeFile(const std::string& held, std::size_t size,
                      std::size_t broken = std::string::npos) {
  JournalBytes bytes{.path = "s.journal", .size = size};
  bytes.read = [held, broken](std::size_t offset, char* buffer, std::size_t capacity,
                              std::string& error) -> long {
    if (offset >= broken) {
      error = "cannot read s.journal: Input/output error";
      return -1;
    }
    const std::string piece =
        held.substr(std::min(offset, held.size()), std::min(capacity, std::size_t{7}));
    piece.copy(buffer, piece.size());
    return static_cast<long>(piece.size());
  };
  return bytes;
}

TEST(Feed, EndsAsTheFileAndTheReaderSay) {
  const std::string good(kGood);
  const std::string faulty = "2026-12-01 x\n    assets:cash  $5 = $6\n    income:a\n";
  struct Case {
    const char* name;
    JournalBytes bytes;
    Fed fed;
    const char* error;  // the start of the error
  };
  const Case kCases[] = {
      {"whole", FakeFile(good, good.size()), Fed::kWhole, ""},
      {"a line at fault", FakeFile(faulty, faulty.size()), Fed::kFailed, "s.journal, line 2: "},
      // A file of the system that holds more than its size, or fewer bytes:
      // told so, before a line of it.
      {"more than its size", FakeFile(faulty + faulty, faulty.size()), Fed::kFailed,
       "s.journal holds 56 bytes, not the 51"},
      {"fewer than its size", FakeFile(good, good.size() + 100), Fed::kFailed,
       "s.journal holds 103 bytes, not the 203"},
      {"unreadable", FakeFile(good, good.size(), 14), Fed::kFailed, "cannot read s.journal: "},
  };
  for (const Case& c : kCases) {
    JournalReader reader;
    std::string error;
    EXPECT_EQ(FeedJournal(c.bytes, reader, error), c.fed) << c.name;
    EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
    if (c.fed == Fed::kWhole) {
      EXPECT_EQ(reader.cash().ToString(), "7");
    }
  }
}

TEST(Feed, SeesEveryByteAndStopsWhenTheReaderIsStopped) {
  const std::string good(kGood);
  JournalBytes bytes = FakeFile(good, good.size());
  std::string seen;
  bytes.see = [&seen](std::string_view piece) { seen += piece; };
  JournalReader reader;
  std::string error;
  ASSERT_EQ(FeedJournal(bytes, reader, error), Fed::kWhole) << error;
  EXPECT_EQ(seen, good);

  // Stopped at the first transaction, and at the last, which only the end
  // of the text completes; posted one at a time and in batches. A fault of
  // the file after the first is not told: the pass ended before it.
  const struct {
    const char* name;
    JournalBytes bytes;
  } kFiles[] = {{"whole", FakeFile(good, good.size())},
                {"unreadable after the first", FakeFile(good, good.size(), 56)},
                {"fewer than its size", FakeFile(good, good.size() + 100)}};
  for (const std::size_t batch : {std::size_t{1}, JournalReader::kBatch}) {
    for (const auto& [name, file] : kFiles) {
      for (const std::string_view date : {"2026-12-01", "2026-12-02"}) {
        if (date == "2026-12-02" && name != std::string_view("whole")) continue;
        int seen_transactions = 0;
        JournalReader stopping(
            [&](const Transaction& transaction, const Decimal&) {
              ++seen_transactions;
              return transaction.date != date;
            },
            batch);
        error.clear();
        EXPECT_EQ(FeedJournal(file, stopping, error), Fed::kStopped) << name << ", " << date;
        EXPECT_EQ(error, "") << name << ", " << date;
        EXPECT_EQ(seen_transactions, date == "2026-12-01" ? 1 : 2) << name << ", " << date;
      }
    }
  }
}

TEST(Feed, TailIsTheLastBytes) {
  std::string tail, error;
  ASSERT_TRUE(ReadTail(FakeFile("abcdefghijklmnop", 16), 10, tail, error));
  EXPECT_EQ(tail, "ghijklmnop");
  ASSERT_TRUE(ReadTail(FakeFile("abcdef", 6), 10, tail, error));
  EXPECT_EQ(tail, "abcdef");
  EXPECT_FALSE(ReadTail(FakeFile("abcdef", 6, 3), 2, tail, error));
  EXPECT_TRUE(error.starts_with("cannot read"));
}

}  // namespace
}  // namespace zr::season
