/*
 * Turns a journal's entries into the season report, one self-contained HTML page. ReportEntries
 * collects an entry per transaction through Add, and Finish then applies reversals and amendments,
 * so it has to run before the entries are read. ReportHtml makes one pass to pick out the cards,
 * writes the headline, and hands the cards that were not reversed to Charts and the whole list to
 * EntriesTable. PageStart supplies the head of the page and ties its style sheet to a hash in the
 * page's policy. RecordedTitle separately scans the journal's raw bytes for the name that
 * TitleLine wrote there.
 */
#include "season/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "card/kinds.h"
#include "season/card_tags.h"
#include "season/entry.h"
#include "season/money.h"
#include "season/report_parts.h"
#include "season/svg_chart.h"

namespace zr::season {

namespace report_parts {

// Decides by the written text, not the amount, so whatever Money writes as "$0.00" gets no sign. A
// gain of 250 becomes "+$250.00"; a loss keeps the minus Money gave it.
std::string Signed(const Decimal& amount) {
  const std::string text = Money(amount);
  return text.starts_with('-') || text == "$0.00" ? text : "+" + text;
}

std::string TypeLabel(std::string_view type) { return EscapeHtml(std::string(CardTypeName(type))); }

// Only a count of exactly 1 takes `one`; zero takes `many`, as in "0 cards". The number is grouped
// by thousands, so 1200 gives "1,200 cards".
std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  std::string text = GroupThousands(Integer(static_cast<long long>(count)));
  text += ' ';
  text += count == 1 ? one : many;
  return text;
}

// The bdi element keeps a right-to-left name from reordering the dates and amounts written next to
// it. The result is finished HTML: pass the raw name in and do not escape what comes out.
std::string Isolated(const std::string& name) { return "<bdi>" + EscapeHtml(name) + "</bdi>"; }

}  // namespace report_parts

using report_parts::Charts;
using report_parts::EntriesTable;
using report_parts::Isolated;
using report_parts::Plural;
using report_parts::Shortened;
using report_parts::Signed;
using report_parts::TypeLabel;

namespace {

// ---------------------------------------------------------------------------
// SHA-256, for the Content-Security-Policy's hash of the page's one style
// sheet: the page then applies no style but its own.

std::string Sha256Base64(std::string_view data) {
  // One constant for each of the 64 rounds. A single changed bit gives a digest the browser does
  // not match, and the page would then show without its style.
  static constexpr std::uint32_t kK[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto rotate = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  // Padding: a 0x80 byte, zeros up to 8 bytes short of a 64-byte boundary, then the length. A
  // 3-byte text takes 52 zeros and fills one block (3 + 1 + 52 + 8 = 64); a 56-byte text has no
  // room left for the length and grows to two blocks.
  std::string message(data);
  // Taken from `data`, not from `message`, because the length recorded is that of the text before
  // padding.
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  message += static_cast<char>(0x80);
  while (message.size() % 64 != 56) message += '\0';
  // Written highest byte first, whatever the machine's own byte order.
  for (int i = 7; i >= 0; --i) message += static_cast<char>((bits >> (i * 8)) & 0xff);
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j) {
        // The cast matters where char is signed: the 0x80 padding byte, or any byte of a non-ASCII
        // character, would otherwise widen to a negative number and set all the higher bits of the
        // word.
        w[i] = (w[i] << 8) |
               static_cast<unsigned char>(message[block + static_cast<std::size_t>(i * 4 + j)]);
      }
    }
    // Stretches the block's 16 words to 64, each from four earlier ones. The additions rely on
    // unsigned 32-bit arithmetic wrapping around, here and in the rounds below.
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The eighth working variable is called k because h already names the running state.
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25);
      const std::uint32_t choose = (e & f) ^ (~e & g);
      const std::uint32_t t1 = k + s1 + choose + kK[i] + w[i];
      const std::uint32_t s0 = rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22);
      const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + majority;
      // The order of these assignments is essential: each variable takes its neighbour's old
      // value, so the shift runs from k back to a. Moving d = c ahead of e = d + t1, or a ahead of
      // b = a, would feed a new value into the wrong place.
      k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
  }
  unsigned char digest[32];
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) {
      digest[i * 4 + j] = static_cast<unsigned char>(h[i] >> (24 - j * 8));
    }
  }
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Base64 takes three bytes at a time as four 6-bit digits. The 32 bytes make ten full groups and
  // a last one of two bytes, starting at i = 30, so the text is 44 characters long and ends in a
  // single '='.
  for (std::size_t i = 0; i < 32; i += 3) {
    const unsigned triple = static_cast<unsigned>(digest[i]) << 16 |
                            (i + 1 < 32 ? static_cast<unsigned>(digest[i + 1]) << 8 : 0U) |
                            (i + 2 < 32 ? static_cast<unsigned>(digest[i + 2]) : 0U);
    text += kAlphabet[(triple >> 18) & 63];
    text += kAlphabet[(triple >> 12) & 63];
    text += i + 1 < 32 ? kAlphabet[(triple >> 6) & 63] : '=';
    text += i + 2 < 32 ? kAlphabet[triple & 63] : '=';
  }
  return text;
}

// ---------------------------------------------------------------------------
// The page's one style sheet: on screen a column of readable width, the
// charts drawn narrow on a phone and the tables' further columns folded
// under their rows on a phone or a narrow tablet; in print the headline and the charts on the first
// page, the tables after it with their header on every page and no row cut across two, each page's
// margins naming the promotion, the season and the page. Gains and losses differ in fill (solid,
// hatched) as well as colour, and by their side of the zero line.
constexpr std::string_view kStyle = R"(
:root { color: #1a1a1a; background: #fff; }
body { font-family: "Noto Sans", "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  font-size: 14px; line-height: 1.35; margin: 0 auto; max-width: 1000px; padding: 16px; }
h1 { font-size: 1.6em; margin: 0 0 2px; overflow-wrap: anywhere; }
h2 { font-size: 1.15em; margin: 14px 0 4px; }
.source { margin: 0 0 8px; color: #444; overflow-wrap: anywhere; }
.headline { display: flex; flex-wrap: wrap; gap: 2px 20px; margin: 0 0 6px; }
.headline div { display: flex; gap: 6px; white-space: nowrap; }
.headline dt { font-weight: bold; }
.headline dd { margin: 0; }
.headline .long { flex-basis: 100%; white-space: normal; min-width: 0; overflow-wrap: anywhere; }
figure { margin: 4px 0; break-inside: avoid; }
figcaption { font-weight: bold; font-size: 0.95em; }
.pair { display: flex; gap: 12px; }
.pair figure { flex: 1 1 0; min-width: 0; }
svg { display: block; width: 100%; height: auto; }
svg.defs { position: absolute; width: 0; height: 0; }
.narrow { display: none; }
svg text { font-size: 13px; fill: #333; }
.axis { stroke: #555; stroke-width: 1; }
.zero { stroke: #000; stroke-width: 1.5; }
.grid { stroke: #ccc; stroke-width: 0.6; }
.money { fill: none; stroke: #1f4e8c; stroke-width: 1.6; }
.mark { fill: #1f4e8c; }
.gain { fill: #1f4e8c; }
.loss { fill: url(#loss-hatch); stroke: #9b1c1c; stroke-width: 0.8; }
.hatch { stroke: #9b1c1c; stroke-width: 1.5; }
.key { font-size: 0.85em; color: #444; margin: 0; }
.amounts { columns: 20em; column-gap: 24px; list-style: none; margin: 2px 0 6px; padding: 0;
  font-size: 0.85em; }
.amounts li { display: flex; gap: 6px; break-inside: avoid; }
.amounts .what { flex: 1 1 auto; min-width: 0; overflow-wrap: anywhere; color: #444; }
.amounts .n, .amounts .d { white-space: nowrap; }
table { border-collapse: collapse; width: 100%; font-size: 0.85em; }
th, td { padding: 2px 5px; border-bottom: 1px solid #ddd; vertical-align: top; }
th { text-align: left; border-bottom: 1.5px solid #333; background: #f2f2f2; }
td.n, th.n { text-align: right; white-space: nowrap; }
td.d { white-space: nowrap; }
td.name { overflow-wrap: anywhere; min-width: 0; }
tr.reversed td { color: #666; text-decoration: line-through; }
tr.cardnote td { font-style: italic; color: #444; overflow-wrap: anywhere; }
tr:has(+ tr.cardnote) td { border-bottom: none; }
tr.reversed .note { display: inline-block; text-decoration: none; }
.note { font-style: italic; }
.note .d { white-space: nowrap; }
.said { font-size: 0.9em; color: #444; }
.explain { font-size: 0.85em; color: #444; margin: 4px 0 10px; }
@media screen and (max-width: 767.98px), print and (max-width: 679.98px) {
  .pair { display: block; }
}
@media (max-width: 671.98px) {
  .wide { display: none; }
  .narrow { display: block; }
}
@media screen and (max-width: 767.98px) {
  table.fold { display: grid; font-size: 0.8em; }
  table.fold th, table.fold td { padding: 2px 3px; }
  table.entries { grid-template-columns: auto minmax(0, 1fr) auto auto; }
  table.months { grid-template-columns: auto auto auto; }
  table.fold thead, table.fold tbody { display: contents; }
  table.fold tr { display: grid; grid-column: 1 / -1; grid-template-columns: subgrid;
    border-bottom: 1px solid #ddd; }
  table.fold thead tr { border-bottom: 1.5px solid #333; background: #f2f2f2; }
  table.fold th, table.fold td { border-bottom: none; }
  table.fold .second { grid-row: 2; font-size: 0.92em; color: #555; }
  table.fold td.second:empty { display: none; }
  table.entries tr.cardnote td.d { display: none; }
  table.entries tr.cardnote td { grid-column: 1 / -1; }
  table.entries .change { grid-area: 1 / 3; }
  table.entries .total { grid-area: 1 / 4; }
  table.entries .type { grid-column: 1; }
  table.entries .attendance { grid-column: 2; }
  table.entries .house { grid-column: 3; }
  table.entries .broadcast { grid-column: 4; }
  table.months .change { grid-area: 1 / 2; }
  table.months .money { grid-area: 1 / 3; }
  table.months .cards { grid-column: 1; }
  table.months .cardschange { grid-column: 2; }
}
@page { margin: 12mm; }
@media print {
  body { font-size: 9.5pt; max-width: none; padding: 0; }
  .first { break-after: page; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  tr.cardnote { break-before: avoid; }
  th { background: none; }
  .wide svg { max-width: 640px; }
}
)";

// `text` as a CSS string's contents: a backslash, a quote, a line end or
// other control character, and < and > (which could end the style element)
// written as escapes.
//   "A \"B\" </style>" -> "A \22 B\22  \3c /style\3e "
std::string EscapeCss(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    // Compared as unsigned so that the bytes of a UTF-8 character, 0x80 and above, are not
    // mistaken for control characters; they pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>') {
      escaped += '\\';
      // A byte below 16 is written with one digit, so a line feed becomes a backslash, "a" and a
      // space.
      if (byte >= 16) escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
      // The space ends the escape and CSS drops it. Without it a following hex digit would join
      // the number: a quote before "B" would read as the single character 22B.
      escaped += ' ';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The printed pages' margins, after the style sheet: the promotion's name
// at the top left, the season at the top right, "page N of M" at the
// bottom.
std::string PrintedMargins(std::string_view title, std::string_view season) {
  constexpr std::string_view kBox = "font: 8pt \"DejaVu Sans\", Arial, sans-serif; color: #444;";
  // This rule comes later in the sheet than the plain 12mm page margin, so it overrides it. Both
  // texts go inside quoted CSS strings, which is why they need EscapeCss and not EscapeHtml.
  return "@page { margin: 14mm 12mm 12mm;\n  @top-left { content: \"" + EscapeCss(title) + "\"; " +
         std::string(kBox) + " }\n  @top-right { content: \"" + EscapeCss(season) + "\"; " +
         std::string(kBox) +
         " }\n  @bottom-right { content: \"page \" counter(page) \" of \" counter(pages); " +
         std::string(kBox) + " }\n}\n";
}

// ---------------------------------------------------------------------------

std::string Headline(const std::string& term, const std::string& value, bool wide = false) {
  // Both `term` and `value` go in as HTML, unescaped, so a caller passing a name has to escape it
  // first, as BestAndWorst does with Isolated. `wide` gives the item a full row whose text may
  // wrap; the others stay on one line.
  return std::string(wide ? "<div class=\"long\">" : "<div>") + "<dt>" + term + "</dt><dd>" +
         value + "</dd></div>\n";
}

}  // namespace

void ReportEntries::Add(const Transaction& transaction, const Decimal& total) {
  // The reversal tracker has to see the transaction before taken_back() is asked about it below.
  reversals_.See(transaction);
  marks_.See(transaction);
  // Grows in step with entries_, one line per entry; Finish pairs the two by index.
  lines_.push_back(transaction.line);
  Entry entry = EntryOf(transaction, total);
  numbering_.Number(entry);
  if (entry.kind == Entry::Kind::kCard) {
    // The entry is pushed only at the end of this method, so the current size is the index it is
    // going to have.
    cards_.push_back({transaction.line, entries_.size()});
    entry.note = NoteOf(transaction.comment);
  }
  // A reversal counts in the month of the card it takes back.
  if (const std::optional<std::size_t> line = reversals_.taken_back()) {
    // The binary search needs cards_ sorted by line, which holds as long as transactions are added
    // in journal order. lower_bound gives the first card at or after the wanted line, hence the
    // check for an exact match; with no match reversed_month is left alone.
    const auto card =
        std::lower_bound(cards_.begin(), cards_.end(), *line,
                         [](const Card& each, std::size_t wanted) { return each.line < wanted; });
    if (card != cards_.end() && card->line == *line) {
      entry.reversed_month = entries_[card->place].month();
    }
  }
  entries_.push_back(std::move(entry));
}

// To be called after the last Add, since a reversal or amendment can come any distance after its
// card. The marks are completed first, then applied to each entry by its line.
void ReportEntries::Finish() {
  marks_.Finish();
  for (std::size_t i = 0; i < entries_.size(); ++i) marks_.Correct(lines_[i], entries_[i]);
}

namespace {
// Shared by TitleLine, which writes it, and RecordedTitle, which looks for it, so the two cannot
// drift apart. Changing it would leave the titles in existing journals unrecognised.
constexpr std::string_view kTitlePrefix = "; report title: ";
}  // namespace

// The title is copied as it stands and has to fit on one line. An empty title, or spaces at the
// end of one, will not survive being read back: RecordedTitle ignores the first and trims the
// second.
std::string TitleLine(std::string_view title) {
  return std::string(kTitlePrefix) + std::string(title) + "\n";
}

// Pieces may be cut anywhere, even inside the prefix, so the state of the unfinished line lives in
// the members between calls. "; report ti" followed by "tle: A\r\n" gives "A". A title is taken
// only once its line end has arrived.
void RecordedTitle::See(std::string_view piece) {
  // The longest line a journal holds (its reader refuses longer ones).
  constexpr std::size_t kLongest = 1 << 20;
  std::size_t at = 0;
  while (at < piece.size()) {
    const std::size_t end = piece.find('\n', at);
    const std::string_view part =
        piece.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (line_start_) {
      line_.clear();
      candidate_ = true;
    }
    if (candidate_) {
      // Adds no more than the room left under kLongest. The inner min keeps the unsigned
      // subtraction from wrapping round once the line is full.
      line_.append(part.substr(0, kLongest - std::min(line_.size(), kLongest)));
      // Compares only as many characters as have arrived: "; rep" is still a candidate, while
      // "2026" is ruled out at once. The rest of a line that is ruled out is skipped without being
      // stored.
      const std::size_t compared = std::min(line_.size(), kTitlePrefix.size());
      candidate_ = std::string_view(line_).substr(0, compared) == kTitlePrefix.substr(0, compared);
    }
    // The piece ended inside a line, so line_ and candidate_ are kept for the next call to
    // continue from.
    if (end == std::string_view::npos) {
      line_start_ = false;
      return;
    }
    if (candidate_ && line_.size() > kTitlePrefix.size()) {
      std::string_view title = std::string_view(line_).substr(kTitlePrefix.size());
      // Drops the carriage return of a CRLF line end along with trailing spaces.
      while (!title.empty() && (title.back() == '\r' || title.back() == ' ')) {
        title.remove_suffix(1);
      }
      // A later title replaces an earlier one, but a blank title line leaves the earlier one
      // standing.
      if (!title.empty()) title_ = title;
    }
    line_start_ = true;
    at = end + 1;
  }
}

std::string PageStart(const std::string& title, std::string_view more_style) {
  // Built once and used twice, for the hash and for the style element, because the browser hashes
  // exactly the bytes between the style tags. Even a line end added there alone would make it
  // refuse the sheet. The policy refuses style attributes too, so new styling belongs in the
  // sheet.
  const std::string style = std::string(kStyle) + std::string(more_style);
  // The policy stands ahead of the style element because a policy given in a meta tag governs only
  // what follows it. `title` is escaped here, so callers pass it raw.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
         "'sha256-" +
         Sha256Base64(style) +
         "'; base-uri 'none'; form-action 'none'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         EscapeHtml(title) + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<main>\n";
}

namespace {

// The headline's best and worst of the cards not reversed (at least one),
// and their average attendance where a card's is a whole number.
std::string BestAndWorst(const std::vector<const Entry*>& live) {
  // front() needs a card to be there; ReportHtml calls this only when `live` is not empty. The
  // comparisons below are strict, so among equal changes the earliest card is kept, and a lone
  // card is both best and worst.
  const Entry* best = live.front();
  const Entry* worst = live.front();
  double attendance = 0;
  std::size_t counted = 0;
  for (const Entry* card : live) {
    if (Compare(card->change, best->change) > 0) best = card;
    if (Compare(card->change, worst->change) < 0) worst = card;
    // A whole number: read as one, since the standard reading of a
    // double would bring a locale into every run's start.
    long long value = 0;
    const std::string& text = card->attendance;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to use up the whole text: "1200" counts, while "1,200" stops at the comma and
    // is left out, as is an empty attendance.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
      attendance += static_cast<double>(value);
      ++counted;
    }
  }
  // The name is shortened before it is escaped; the other way round, the cut could fall inside an
  // escape such as that of an ampersand.
  std::string html = Headline(
      "Best card",
      best->show_date + " " + Isolated(Shortened(best->name)) + ", " + Money(best->change), true);
  html += Headline(
      "Worst card",
      worst->show_date + " " + Isolated(Shortened(worst->name)) + ", " + Money(worst->change),
      true);
  // The average is over the cards with a usable number, not all of them: "300", "" and "500" give
  // 400. With none, the line is left out, which also avoids dividing by zero.
  if (counted > 0) {
    html += Headline("Average attendance",
                     GroupThousands(Integer(Nearest(attendance / static_cast<double>(counted)))));
  }
  return html;
}

}  // namespace

std::string ReportHtml(const std::deque<Entry>& entries, const std::string& journal_name,
                       const ReportLimits& limits, const std::string& title) {
  // Holds pointers into `entries`, so they are valid only as long as that deque is.
  std::vector<const Entry*> live;  // the cards not reversed
  std::size_t recorded_cards = 0;
  const Entry* first_card = nullptr;
  for (const Entry& entry : entries) {
    if (entry.kind != Entry::Kind::kCard) continue;
    ++recorded_cards;
    // The first card counts here even if it was reversed, since the opening balance is worked out
    // from it.
    if (first_card == nullptr) first_card = &entry;
    if (!entry.reversed) live.push_back(&entry);
  }

  const std::string dates =
      entries.empty() ? std::string() : entries.front().date + " to " + entries.back().date;
  const std::string heading = title.empty() ? "Season report" : Isolated(title);
  // The same title is needed in three forms: raw for PageStart, which escapes it for HTML; raw for
  // PrintedMargins, which escapes it for CSS; and already escaped in `heading`. Escaping it any
  // earlier would show the escapes in the page.
  std::string html =
      PageStart(title.empty() ? "Season report: " + journal_name : title + ": season report",
                PrintedMargins(title.empty() ? "Season report: " + journal_name : title,
                               dates.empty() ? "" : "Season " + dates)) +
      "<section class=\"first\">\n<h1>" + heading + "</h1>\n";
  std::string source =
      title.empty() ? EscapeHtml(journal_name) : "Season report of " + EscapeHtml(journal_name);
  if (!dates.empty()) source += ", " + dates;
  html += "<p class=\"source\">" + source + "</p>\n";
  // Returns a complete page here, because the code below reads entries.back().
  if (entries.empty()) {
    return html +
           "<p>No entry is recorded in the journal "
           "yet.</p>\n</section>\n</main>\n</body>\n</html>\n";
  }

  // The headline, counted as the history counts: every card, the reversed
  // ones said; every other entry (reversals and amendments among them).
  const Decimal closing = entries.back().total;
  html += "<dl class=\"headline\">\n";
  html += Headline("Season", dates);
  // The cards recorded less those still live gives the number reversed.
  html += Headline("Cards", GroupThousands(Integer(static_cast<long long>(recorded_cards))) +
                                ReversedAmong(recorded_cards - live.size()));
  html +=
      Headline("Other entries",
               GroupThousands(Integer(static_cast<long long>(entries.size() - recorded_cards))));
  // Charts fills this only when there are too many marks to list under their chart; otherwise it
  // stays empty and adds nothing below.
  std::string after_charts;  // a long season's list of each mark's change
  if (first_card == nullptr) {
    html += Headline("Closing balance", Money(closing));
    html += "</dl>\n<p>No cards recorded yet.</p>\n</section>\n";
  } else {
    // The money before the first card is the total after it less its own change: $3,567.30 less
    // -$1,432.70 gives $5,000.00. Whatever was entered before that card is therefore part of the
    // opening balance.
    const Decimal opening = first_card->total - first_card->change;
    html += Headline("Opening balance", Money(opening));
    html += Headline("Closing balance", Money(closing));
    // Covers all entries from the first card on, not the cards alone. If a $500.00 expense
    // followed the card above, this would read -$1,932.70 while the card's own change stays
    // -$1,432.70.
    html += Headline("Change", Money(closing - opening));
    if (!live.empty()) html += BestAndWorst(live);
    html += "</dl>\n";
    // Each path has to close the first section exactly once: the two messages do it themselves,
    // and Charts ends its own output with the section's end tag.
    if (live.empty()) {
      html += "<p>Every card recorded has been reversed.</p>\n</section>\n";
    } else {
      html += Charts(live, opening, limits, after_charts);
    }
  }
  html += after_charts;

  html += EntriesTable(entries, recorded_cards, limits);
  // The text in after_charts closes its own section, so the end tag here is for the one around the
  // entries table.
  return html + "</section>\n</main>\n</body>\n</html>\n";
}

}  // namespace zr::season
