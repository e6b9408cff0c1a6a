// The season journal on disk: opened and locked for the whole run, put
// right from its rollback record, read whole and checked, and one entry
// appended safely to the very bytes that were read. A new journal is made
// only when its first card is recorded, whole, so that no run leaves an
// empty or torn one behind.
#ifndef ZR_SEASON_JOURNAL_FILE_H_
#define ZR_SEASON_JOURNAL_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "season/card_reversals.h"
#include "season/card_transaction.h"
#include "season/feed.h"
#include "season/journal.h"

namespace zr::season {

class JournalFile {
 public:
  // Opens FILE for reading and writing and takes its exclusive lock without
  // waiting (another process holding it is an error: two cards must not be
  // worked out from the same balance). FILE must be a regular file, and the
  // path must still name the file opened once the lock is held. When there
  // is no FILE, the run holds the lock of its folder for new journals
  // instead, and FILE is made when the first card is recorded. Nothing is
  // read yet.
  static std::optional<JournalFile> Open(const std::string& path, std::string& error);

  // Whether there is no journal yet: the card recorded makes it.
  bool created() const { return created_; }
  // The file's size when it was opened (under the lock).
  std::size_t size() const { return size_; }

  // Puts the journal right from a rollback record left by a run that was
  // stopped while it recorded (see season/rollback.h). `said` is what to
  // tell the booker of it (empty when there was none). False, with `error`,
  // when the run must stop: the record does not match the journal, or a
  // repair failed.
  bool Recover(std::string& said, std::string& error);

  // Cuts the journal's last entry off when it is torn (an entry the program
  // sealed, not whole by its seal: journal.h) and no rollback record was
  // there to put it right: only when its bytes are a strict prefix of the
  // entry its own header and answers make again (CardFromItsLines; a
  // reversal's from the card it names, an amendment's from the card it
  // amends as it stood); an entry edited by hand is never cut. `said` tells what was cut, or that
  // nothing needed it. False, with `error`, when the journal is left as it
  // is for another reason (`said` then tells what was done before).
  bool CutTornEntry(std::string& said, std::string& error);

  // Reads the whole journal and checks every line of it, as the history
  // does; false, with the line named in the error, when any of it cannot be
  // read or does not hold.
  bool Check(std::string& error);
  // After Check: whether the journal already holds the season's balance,
  // the balance, and the date of its last transaction (empty if none).
  bool has_balance() const { return has_balance_; }
  const Decimal& balance() const { return balance_; }
  const std::string& last_date() const { return last_date_; }
  // After Check: the date of its earliest transaction, the season's start
  // (its opening balance); empty if none.
  const std::string& first_date() const { return first_date_; }
  // After Check: the declarations the season lacks (opening.h), to be
  // written with its next card.
  const std::string& missing_declarations() const { return missing_declarations_; }

  // After Check: the number of the next card (card_reversals.h).
  std::size_t next_card_number() const { return cards_.next_number(); }

  // After Check: the season's last card not yet reversed, read again from
  // the file with its amounts filled in; nullopt when there is none or it
  // cannot be read again (`error` then says why).
  std::optional<Transaction> LastUnreversedCard(std::string& error) const;

  // After Check: card `number` as it stands, read again from the file with
  // its amounts filled in: its transaction, its amendments not taken back,
  // whether a reversal took it back and whether another card has its number
  // too; nullopt when there is none or it cannot be read again (`error` then
  // says why).
  struct StandingCard {
    Transaction card;
    std::vector<Transaction> amendments;
    bool reversed = false;
    bool shared = false;
  };
  std::optional<StandingCard> CardNumbered(std::size_t number, std::string& error) const;
  // After Check: what --undo takes back, read again likewise: the last card
  // not yet reversed or, when it is later, the last amendment not taken back
  // (`amendment` then true); nullopt when there is neither.
  std::optional<Transaction> LastToTakeBack(bool& amendment, std::string& error) const;
  // After Check: the number of the card whose date stands on `line`.
  std::optional<std::size_t> CardNumberAt(std::size_t line) const { return cards_.NumberAt(line); }

  // Appends `text` whole under the lock, with the rollback record written
  // first, and syncs it to disk, ending the file's last line first if it
  // lacks its line feed; for a new journal, makes the file whole, unnamed,
  // then names it and syncs its folder. Refuses, writing nothing, when the
  // path no longer names the file that was read or the file no longer holds
  // the bytes that were read (another program saved, moved, removed, added
  // to or rewrote it). `what` is "card" or "reversal". False, with the
  // reason and what the journal holds, when the entry is not in it, or
  // (`undecided` set) when that is not known until the next run repairs it.
  bool Append(std::string_view text, const std::string& what, std::string& error,
              bool* undecided = nullptr);

  // The file's bytes, for the feed (none while there is no file).
  JournalBytes Bytes() const;

 private:
  JournalFile(std::string path, Folder folder)
      : path_(std::move(path)), folder_(std::move(folder)) {}
  // The reversal whose first lines are `entry`, made again from the card it
  // names (standing in `cards`, as read before it) and recorded after
  // `before`; nullopt when they are no reversal of such a card.
  std::optional<CardRecord> ReversalFromItsLines(std::string_view entry, const CardReversals& cards,
                                                 const Decimal& before) const;
  // The amendment whose first lines are `entry`, made again from the card it
  // amends and that card's amendments before it (standing in `cards`, as
  // read before it), recorded after `before`; nullopt when they are no
  // amendment of such a card.
  std::optional<CardRecord> AmendmentFromItsLines(std::string_view entry,
                                                  const CardReversals& cards,
                                                  const Decimal& before) const;
  // CardNumbered, of the cards `cards` saw.
  std::optional<StandingCard> CardNumberedIn(const CardReversals& cards, std::size_t number,
                                             std::string& error) const;
  // Why the file at the path is not the one read, unchanged; empty if it is.
  std::string Changed() const;
  bool AppendNew(std::string_view text, std::string& error);
  // The transactions whose dates stand on `lines` (ascending), posted, in
  // the journal's order; empty with `error` when the file cannot be read
  // again or one of them is not found.
  std::vector<Transaction> ReadAgain(const std::vector<std::size_t>& lines,
                                     std::string& error) const;

  std::string path_;
  Folder folder_;
  File file_;
  bool created_ = false;
  std::size_t size_ = 0;
  FileId id_;
  std::uint64_t digest_ = 0;  // of the bytes Check read
  bool ends_with_line_feed_ = true;
  std::string end_;  // the file's last bytes as read
  bool has_balance_ = false;
  Decimal balance_;
  std::string last_date_;
  std::string first_date_;
  std::string missing_declarations_;
  CardReversals cards_;
};

// Which standard stream (0 input, 1 output, 2 error) is the journal at
// `path` itself (`zalvo-rindel -j J >> J`: the dialogue would be written
// into it, or the answers read from it), and why the run must not go on
// then; -1 and empty when none is. Nothing can be said when it is the
// error stream.
//   stdout appending to "s.journal" -> 1, "the standard output of this run is s.journal itself ..."
std::pair<int, std::string> StreamThatIsTheJournal(const std::string& path);

// Why a season whose balance of assets:cash is `cash` can take no card: the
// assertion of one on it would be too long to read back. Empty when it can.
// The one such limit of every card run, and of the check.
std::string BalanceProblem(const std::string& path, const Decimal& cash);

// For the runs that only read the season (the history, the check, the
// report), which never repair it: what a rollback record beside the journal
// means and what the next card or --undo run will do of it; empty when
// there is none.
// `says_nothing`, when given, is set when the record does not check, so
// that only the journal's own checks tell what it holds.
std::string PendingRepair(const std::string& path, bool* says_nothing = nullptr);
// What a run that shows the season (the history, its CSV, the report) says
// while the repair `pending` (PendingRepair) stands, showing nothing.
std::string NoSeasonShown(const std::string& path, const std::string& pending);

}  // namespace zr::season

#endif  // ZR_SEASON_JOURNAL_FILE_H_
