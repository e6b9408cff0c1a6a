// For the tests: the transactions a text of the journal holds, as the
// reader posts them.
#ifndef ZR_SEASON_TRANSACTIONS_OF_H_
#define ZR_SEASON_TRANSACTIONS_OF_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/journal.h"

namespace zr::season {

// The transactions of `text`, in order, posted; a test fails when the
// reader refuses the text.
//   "2026-12-02 x\n    income:gate  $-1\n    assets:cash\n" -> one transaction, "x"
inline std::vector<Transaction> TransactionsOf(const std::string& text) {
  std::vector<Transaction> read;
  JournalReader reader([&read](const Transaction& transaction, const Decimal&) {
    read.push_back(transaction);
    return true;
  });
  EXPECT_TRUE(reader.Feed(text) && reader.Finish()) << reader.error().message << "\n" << text;
  return read;
}

}  // namespace zr::season

#endif  // ZR_SEASON_TRANSACTIONS_OF_H_
