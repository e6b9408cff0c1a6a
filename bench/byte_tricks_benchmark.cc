// Each byte trick of the journal reader (season/byte_tricks.h) against its
// plain twin, on the texts it meets in a season: the entries
// bench/make_season writes, a card's as the program records it. A trick
// earns its place only where it beats its twin here and the season read
// (bench/season_speed.sh) is faster with it.
//
//   build/bench/bench/byte_tricks_benchmark --benchmark_repetitions=7
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "season/byte_tricks.h"
#include "season/card_tags.h"

namespace {

using zr::season::Assign;
using zr::season::PlainAssign;
using zr::season::PlainPrintableRun;
using zr::season::PlainSameBytes;
using zr::season::PlainSpaceRun;
using zr::season::PrintableRun;
using zr::season::SameBytes;
using zr::season::SpaceRun;

// One card's entry, as a season holds 100,000 of them.
constexpr std::string_view kEntry =
    "2026-01-01 house show\n"
    "    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
    "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, attendance:1183, "
    "crc:88cfa2d6\n"
    "    income:gate                   $-2957.50\n"
    "    income:merchandise            $-709.80\n"
    "    expenses:arena                $5000.00\n"
    "    expenses:advertising          $100.00\n"
    "    assets:cash                   $-1432.70 = $4998567.30\n"
    "\n";

// A hundred entries, and their lines.
const std::string& Entries() {
  static const std::string* const text = [] {
    auto* entries = new std::string;
    for (int i = 0; i < 100; ++i) entries->append(kEntry);
    return entries;
  }();
  return *text;
}
std::vector<std::string_view> Lines() {
  std::vector<std::string_view> lines;
  std::string_view text = Entries();
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}
// The postings' lines, without their indent.
std::vector<std::string_view> Postings() {
  std::vector<std::string_view> postings;
  for (const std::string_view line : Lines()) {
    if (line.starts_with("    ") && line[4] != ';') postings.push_back(line.substr(4));
  }
  return postings;
}

// The lines' ends, as the reader finds them: the printable run to each.
template <std::size_t (*kRun)(std::string_view)>
void BM_PrintableRun(benchmark::State& state) {
  const std::string_view text = Entries();
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      at += kRun(text.substr(at));
      benchmark::DoNotOptimize(at);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrintableRun<PrintableRun>)->Name("PrintableRun/trick");
BENCHMARK(BM_PrintableRun<PlainPrintableRun>)->Name("PrintableRun/twin");

// The spaces a posting line starts with, and those after its account.
template <std::size_t (*kRun)(std::string_view)>
void BM_SpaceRun(benchmark::State& state) {
  std::vector<std::string_view> texts;
  for (const std::string_view line : Lines()) {
    if (!line.starts_with("    ") || line[4] == ';') continue;
    texts.push_back(line);
    texts.push_back(line.substr(line.find(' ', 4)));
  }
  for (auto _ : state) {
    for (const std::string_view text : texts) benchmark::DoNotOptimize(kRun(text));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_SpaceRun<SpaceRun>)->Name("SpaceRun/trick");
BENCHMARK(BM_SpaceRun<PlainSpaceRun>)->Name("SpaceRun/twin");

// Each posting's account against the balance the book looks at first: the
// same name, as a season's entries post card after card in one order, or
// the one before it.
template <bool (*kSame)(std::string_view, std::string_view)>
void BM_SameBytes(benchmark::State& state) {
  std::vector<std::string> accounts;
  for (const std::string_view posting : Postings()) {
    accounts.emplace_back(posting.substr(0, posting.find(' ')));
  }
  std::vector<std::string> held = accounts;  // other storage, as the book's keys
  for (auto _ : state) {
    for (std::size_t i = 1; i < accounts.size(); ++i) {
      benchmark::DoNotOptimize(kSame(accounts[i], held[i]));
      benchmark::DoNotOptimize(kSame(accounts[i], held[i - 1]));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2 * accounts.size()));
}
BENCHMARK(BM_SameBytes<SameBytes>)->Name("SameBytes/trick");
BENCHMARK(BM_SameBytes<PlainSameBytes>)->Name("SameBytes/twin");

// The colons after the card tags' names in the cards' tag lines, as the
// tags are read back.
template <bool kTrick>
void BM_ColonsAfterNames(benchmark::State& state) {
  std::vector<std::string_view> tag_lines;
  for (const std::string_view line : Lines()) {
    if (line.starts_with("    ; ")) tag_lines.push_back(line.substr(6));
  }
  const auto found = [](std::size_t at) { benchmark::DoNotOptimize(at); };
  for (auto _ : state) {
    for (const std::string_view line : tag_lines) {
      if constexpr (kTrick) {
        zr::season::ColonsAfterNames(line, 0, zr::season::kCardTagNames, found);
      } else {
        zr::season::PlainColonsAfterNames(line, 0, zr::season::kCardTagNames, found);
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tag_lines.size()));
}
BENCHMARK(BM_ColonsAfterNames<true>)->Name("ColonsAfterNames/trick");
BENCHMARK(BM_ColonsAfterNames<false>)->Name("ColonsAfterNames/twin");

// The reader's strings made the next entry's: its date, description and
// accounts, each written where the last entry's stood, most as long.
template <void (*kAssign)(std::string&, std::string_view)>
void BM_Assign(benchmark::State& state) {
  std::vector<std::string_view> texts;
  for (const std::string_view line : Lines()) {
    if (line.empty() || line.starts_with("    ;")) continue;
    if (!line.starts_with(' ')) {
      texts.push_back(line.substr(0, 10));
      texts.push_back(line.substr(11));
    } else {
      texts.push_back(line.substr(4, line.find(' ', 4) - 4));
    }
  }
  constexpr std::size_t kPlaces = 7;  // date, description, five accounts
  std::string places[kPlaces];
  for (auto _ : state) {
    for (std::size_t i = 0; i < texts.size(); ++i) kAssign(places[i % kPlaces], texts[i]);
    benchmark::DoNotOptimize(places);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_Assign<Assign>)->Name("Assign/trick");
BENCHMARK(BM_Assign<PlainAssign>)->Name("Assign/twin");

}  // namespace

BENCHMARK_MAIN();
