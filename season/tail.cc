#include "season/tail.h"

#include <algorithm>
#include <vector>

#include "season/seal.h"
#include "season/syntax.h"

namespace zr::season {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<Decimal> LastAssertedCash(std::string_view tail, bool whole) {
  if (!whole) {
    const std::size_t first_end = tail.find('\n');
    if (first_end == std::string_view::npos) return std::nullopt;
    tail.remove_prefix(first_end + 1);
  }
  std::vector<std::string_view> all;
  for (std::size_t start = 0; start < tail.size();) {
    const std::size_t end = std::min(tail.find('\n', start), tail.size());
    all.push_back(tail.substr(start, end - start));
    start = end + 1;
  }
  // Back from the end: blank lines, then the postings, then their date line.
  std::vector<std::string_view> lines;  // the last transaction's, last first
  bool header = false;
  bool closed = false;  // a blank line ends the transaction
  for (auto line = all.rbegin(); line != all.rend() && !header; ++line) {
    if (IsBlankLine(*line)) {
      if (!lines.empty()) return std::nullopt;  // postings after a blank line
      closed = true;
      continue;
    }
    if (!IsBlank(line->front())) {
      if (line->front() < '0' || line->front() > '9') return std::nullopt;  // no date line
      header = true;
    }
    lines.push_back(*line);
  }
  if (!header) return std::nullopt;
  // The program's last entry, torn (not whole by its crc: tag), is read by
  // no run: its assertion is no balance.
  if (!closed) {
    std::string entry;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      entry.append(*line);
      entry += '\n';
    }
    if (SealStateOf(entry) == SealState::kBroken) return std::nullopt;
  }
  JournalParser parser;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (!parser.Line(*line)) return std::nullopt;
  }
  if (!parser.Finish() || parser.done().size() != 1) return std::nullopt;
  const Transaction& last = *parser.done().front();
  const Posting* asserting = nullptr;
  for (const Posting& posting : last.postings) {
    if (posting.account != kCash) continue;
    if (!posting.amount) return std::nullopt;  // worked out only with the rest
    asserting = &posting;
  }
  if (asserting == nullptr || !asserting->assertion) return std::nullopt;
  return asserting->assertion;
}

}  // namespace zr::season
