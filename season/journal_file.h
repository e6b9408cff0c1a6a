// The season journal on disk: opened and locked for the whole run, read
// whole and checked, one card appended safely to the very file that was read.
#ifndef ZR_SEASON_JOURNAL_FILE_H_
#define ZR_SEASON_JOURNAL_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "season/journal.h"

namespace zr::season {

class JournalFile {
 public:
  // Opens FILE for reading and appending (creating it when missing) and
  // takes an exclusive lock on it without waiting (another run holding it is
  // an error: two cards must not be worked out from the same balance). FILE
  // must be a regular file, and the path must still name the file opened once
  // the lock is held. Nothing is read yet.
  static std::optional<JournalFile> Open(const std::string& path, std::string& error);

  // Closing it releases the lock and removes FILE again if this run created
  // it, recorded nothing in it, and the path still names that empty file.

  // Whether this run made the file (it did not exist before).
  bool created() const { return file_.created(); }
  // The file's size when it was opened.
  std::size_t size() const { return file_.size(); }

  // Reads the whole journal and checks every line of it, as the history
  // does; false, with the line named in the error, when any of it cannot be
  // read or does not hold.
  bool Check(std::string& error);
  // After Check: whether the journal already holds the season's balance,
  // the balance, and the date of its last transaction (empty if none).
  bool has_balance() const { return has_balance_; }
  const Decimal& balance() const { return balance_; }
  const std::string& last_date() const { return last_date_; }

  // After Check: the season's last card not yet reversed (each reversal
  // reverses the last card before it that no reversal has), read again from
  // the file with its amounts filled in; nullopt when there is none or it
  // cannot be read again (`error` then says why).
  std::optional<Transaction> LastUnreversedCard(std::string& error) const;

  // Appends `text` whole with one write under the lock and syncs it to disk
  // (and the folder, when FILE was created), ending the file's last line
  // first if it lacks its line feed. Refuses, writing nothing, when the path
  // no longer names the file that was read or the file is no longer as it
  // was read (another program saved, moved, removed or added to it). If a
  // write fails part-way, FILE is cut back to what it was. False, with the
  // reason, when the card is not in the journal.
  bool Append(std::string_view text, std::string& error);

  // For a signal handler: removes a new journal that is still this run's
  // and empty.
  void RemoveIfNew() const {
    if (file_.created()) file_.RemoveIfThisEmptyFile();
  }

 private:
  JournalFile(LockedFile file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
  // Why the file at the path is not the one read, unchanged; empty if it is.
  std::string Changed() const;

  LockedFile file_;
  std::string path_;
  std::string tail_;  // the last bytes read, to see that they are still there
  bool ends_with_line_feed_ = true;
  bool has_balance_ = false;
  Decimal balance_;
  std::string last_date_;
  std::vector<std::size_t> unreversed_;  // the lines of the cards not reversed, in order
};

// What to say of a "regular" file that holds other than its size says (a
// file of the system, in /proc or /sys, or one changed while it was read).
std::string NotItsSize(const std::string& path, std::size_t held, std::size_t size);

}  // namespace zr::season

#endif  // ZR_SEASON_JOURNAL_FILE_H_
