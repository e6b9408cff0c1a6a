/*
 * Runs a text through the journal reader, keeps what it posts, and writes a reading as one string,
 * so that equal strings stand for equal readings. ReadWithEntries fills the EntriesRead, and
 * ReadingText renders one from either reader, beginning with ReadingLine. A field that is not
 * printed here can differ between two readers unnoticed.
 */
#include "season/reading_text.h"

namespace zr::season {

EntriesRead ReadWithEntries(std::string_view text) {
  EntriesRead read;
  // The callback writes into `read` by reference, so `read` is declared first and outlives the
  // reader.
  JournalReader reader([&read](const Transaction& transaction, const Decimal&) {
    read.entries.push_back(transaction);
    return true;
  });
  // Finish runs only if Feed accepted the text. On a refusal, entries posted before it stay in
  // `read`, and ReadingText prints them too.
  if (!reader.Feed(text) || !reader.Finish()) {
    read.reading.error = reader.error();
    return read;
  }
  read.reading.good = true;
  read.reading.seen = reader.seen();
  read.reading.cash = reader.cash();
  read.reading.last_date = reader.last_date();
  return read;
}

std::string ReadingLine(const JournalReading& reading) {
  if (!reading.good) {
    return "refused line " + std::to_string(reading.error.line) + ": " + reading.error.message;
  }
  return "good cash " + reading.cash.ToString() + (reading.seen ? " seen" : " unseen") + " last " +
         reading.last_date;
}

namespace {

// A text of the entry's, with its line feeds shown.
std::string Shown(std::string_view text) {
  // A raw line feed would split an entry over several lines and upset a comparison made line by
  // line.
  std::string shown = "\"";
  for (const char c : text) {
    if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

const char* KindName(Posting::Kind kind) {
  switch (kind) {
    case Posting::Kind::kReal:
      return "real";
    case Posting::Kind::kBalanced:
      return "balanced";
    case Posting::Kind::kUnbalanced:
      return "unbalanced";
  }
  return "?";
}

}  // namespace

std::string ReadingText(const EntriesRead& read) {
  std::string text = ReadingLine(read.reading) + "\n";
  // ReadingLine leaves `torn` out, so it gets its own line here.
  if (read.reading.error.torn) text += "torn\n";
  for (const Transaction& entry : read.entries) {
    text += "entry " + std::to_string(entry.line) + " " + entry.date + " date2 " + entry.date2 +
            " description " + Shown(entry.description) + " comment " + Shown(entry.comment) +
            " tag line " + std::to_string(entry.tag_line) + " posting comments " +
            Shown(entry.posting_comments) + (entry.assigns ? " assigns" : "") + "\n";
    for (const Posting& posting : entry.postings) {
      text += "  posting " + std::to_string(posting.line) + " " + KindName(posting.kind) + " " +
              Shown(posting.account) + " " +
              (posting.amount ? posting.amount->ToString() : std::string("blank")) + " " +
              Shown(posting.commodity);
      if (posting.assertion) {
        // An assertion of 5 with both flags set prints " ==* 5".
        text += std::string(" =") + (posting.total ? "=" : "") + (posting.inclusive ? "*" : "") +
                " " + posting.assertion->ToString();
      }
      text += "\n";
    }
  }
  return text;
}

}  // namespace zr::season
