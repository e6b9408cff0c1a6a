// The season journal on disk: opened and locked for the whole run, its
// balance read from its end, one card appended safely.
#ifndef ZR_SEASON_JOURNAL_FILE_H_
#define ZR_SEASON_JOURNAL_FILE_H_

#include <optional>
#include <string>
#include <string_view>

#include "season/journal.h"

namespace zr::season {

class JournalFile {
 public:
  // Opens FILE for reading and appending (creating it when missing), takes
  // an exclusive lock on it without waiting (another run holding it is an
  // error: two cards must not be worked out from the same balance), and
  // reads the balance of assets:cash at its end. Every problem that can be
  // known before the dialogue is an error here, with FILE left as it was.
  static std::optional<JournalFile> Open(const std::string& path, std::string& error);

  JournalFile(JournalFile&& other) noexcept;
  JournalFile& operator=(JournalFile&&) = delete;
  // Releases the lock; removes FILE again if this run created it and
  // recorded nothing in it.
  ~JournalFile();

  // Whether this run made the file (it did not exist before).
  bool created() const { return created_; }
  // Whether the journal already holds the season's balance.
  bool has_balance() const { return has_balance_; }
  const Decimal& balance() const { return balance_; }
  // The date of the journal's last transaction, empty if none.
  const std::string& last_date() const { return last_date_; }

  // Appends `text` whole with one write under the lock and syncs it to disk
  // (and the folder, when FILE was created). If anything fails part-way,
  // FILE is cut back to what it was; false, with the reason, then.
  bool Append(std::string_view text, std::string& error);

 private:
  JournalFile(int fd, std::string path, bool created)
      : fd_(fd), path_(std::move(path)), created_(created) {}
  // Reads the balance from the end of the file; false with the error.
  bool ReadBalance(std::string& error);
  // The line number in the whole file of line `line` of the text read from
  // `offset`.
  std::size_t LineInFile(std::size_t offset, std::size_t line) const;

  int fd_ = -1;
  std::string path_;
  bool created_ = false;
  bool appended_ = false;
  bool has_balance_ = false;
  Decimal balance_;
  std::string last_date_;
};

}  // namespace zr::season

#endif  // ZR_SEASON_JOURNAL_FILE_H_
