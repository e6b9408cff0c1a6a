// For the differential test: reads the journal at the path given with the
// plain reader and the fast one, and prints the plain reading's line, then
// "agree" when both readings are the same, entries and all, or "differ" and
// both readings in full.
//   read_journal season.journal -> "good cash 5000 seen last 2026-12-01\nagree\n"
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "season/plain_journal.h"
#include "season/reading_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: read_journal FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "read_journal: cannot open " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();

  zr::season::EntriesRead plain;
  plain.reading = zr::season::ReadPlainJournal(text, &plain.entries);
  const std::string plain_text = zr::season::ReadingText(plain);
  const std::string fast_text = zr::season::ReadingText(zr::season::ReadWithEntries(text));
  std::cout << zr::season::ReadingLine(plain.reading) << "\n";
  if (plain_text == fast_text) {
    std::cout << "agree\n";
  } else {
    std::cout << "differ\nthe plain reader:\n" << plain_text << "the fast reader:\n" << fast_text;
  }
  return 0;
}
