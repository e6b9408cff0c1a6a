// zalvo-rindel: one card of a wrestling promotion, from its money total to
// the new total, on the standard input and output. The options add to that
// run and never change what it writes on the standard output.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/message.h"
#include "platform/process.h"
#include "platform/streams.h"
#include "runs/command_line.h"
#include "runs/runs.h"
#include "runs/say.h"

namespace {

// The help text promises this status for a wrong command line, so the two must change together; 1
// is kept for output that could not be written.
constexpr int kUsageError = 2;

using zr::runs::Say;
using zr::runs::Tell;

// Writes `text` to the standard output; false (and the reason on the
// standard error) if it could not be written.
bool Print(std::string_view text) {
  // Print makes its own output stream because it serves only the help and the version, which
  // return before main makes the streams of a run.
  zr::StandardOutput out;
  if (out.Write(text)) return true;
  // The error is read from the same object whose Write failed, so `out` has to outlive the failed
  // call.
  Tell(std::string("could not write to the standard output: ") + zr::ErrorText(out.error()));
  return false;
}

// The compiler joins these neighbouring literals into one string, so each line has to carry its
// own line end. The options and exit statuses named here are what main acts on below: a change to
// the order or meaning of its branches needs a matching change in this text.
constexpr char kHelp[] =
    "Usage: zalvo-rindel [OPTION]...\n"
    "Work out one card of a professional-wrestling promotion: ask for the money\n"
    "total and the card, and write the new total to carry to the next card.\n"
    "\n"
    "  -j, --journal=FILE  keep the season in FILE, a plain-text accounting journal:\n"
    "                        take the total from it and record the card in it\n"
    "      --history       with --journal: write the season's entries, its figures,\n"
    "                        its totals by card type and by month, and charts of the\n"
    "                        money and of each card's change, and ask nothing\n"
    "      --csv           with --history: write the season's entries as CSV instead;\n"
    "                        with --plan: every way to book the card as CSV\n"
    "      --check         with --journal: check the whole season as a card run\n"
    "                        reads it, and say in one line what it holds; ask and\n"
    "                        write nothing\n"
    "      --date=YYYY-MM-DD  with --journal: the card's date (default today); one\n"
    "                        before the journal's last entry records it late, dated\n"
    "                        with that entry's date and its own as secondary date\n"
    "      --name=TEXT     with --journal: the card's description in the journal\n"
    "                        (default its type)\n"
    "      --undo          with --journal: record the reversal of the season's last\n"
    "                        card not yet reversed (or an amendment made after\n"
    "                        it), and ask nothing else; dated\n"
    "                        with the journal's last date, or as --undo --date=DATE\n"
    "                        says\n"
    "      --amend=N       with --journal: correct card N (as --history numbers\n"
    "                        them) without undoing the cards after it: change its\n"
    "                        answers by number (piped: lines of an answer's number\n"
    "                        and its new answer), and record the differences as\n"
    "                        one adjusting entry\n"
    "      --repair        with --journal: cut off a last entry torn by a stopped\n"
    "                        run that no rollback record put right (only the start\n"
    "                        of the entry the program wrote), and ask nothing\n"
    "      --report=FILE   with --journal: write the season as one HTML page with\n"
    "                        charts, to print or send (FILE is replaced whole; '-'\n"
    "                        for the standard output), and ask nothing\n"
    "      --plan          plan a card before booking it: ask its questions but the\n"
    "                        arena, the advertising, the channel and the\n"
    "                        celebrities, and write its change for every arena and\n"
    "                        advertising level, the best marked (with --journal,\n"
    "                        the money now and after); record nothing. With\n"
    "                        --report=FILE: the plan as one HTML page\n"
    "      --title=TEXT    with --journal: record TEXT, the promotion's name, as the\n"
    "                        title of the season's reports, and ask nothing; with\n"
    "                        --date, --name or --note, in the same append as the\n"
    "                        card; with --report, the title of that report alone\n"
    "      --note=TEXT     with --journal: the booker's note on the card, kept in its\n"
    "                        entry and shown under its row in the report (no ':')\n"
    "  -h, --help          display this help and exit\n"
    "      --version       output version information and exit\n"
    "\n"
    "Exit status: 0 when the card was read and reported (with --journal: exactly\n"
    "when it is recorded), 1 when an answer could not be read, the report could\n"
    "not be written or the journal could not be used, 2 for a wrong command line.\n"
    "\n"
    "Full documentation: man zalvo-rindel\n";

// ZR_VERSION has to be a macro that expands to a string literal, because it is joined with its
// neighbours at compile time; a variable or a bare number would not compile here.
constexpr char kVersion[] =
    "zalvo-rindel " ZR_VERSION
    "\n"
    "Copyright (c) 2026 the zalvo-rindel authors\n"
    "License MIT: you may use, copy, change and pass on this program under the terms\n"
    "of the MIT licence; it comes with NO WARRANTY.\n";

}  // namespace

// The run goes through fixed stages: standard streams, arguments, options, then the first branch
// that matches returns its status. The order of the branches decides which option wins when
// several are set, so moving one can change what a command line does.
int main(int argc, char** argv) {
  // No file this run opens may land on a closed standard stream, where the
  // dialogue would be written into it.
  zr::OpenStandardStreams();
  // The arguments after the program's name, in UTF-8.
  std::vector<std::string> arguments = zr::Arguments(argc, argv);
  // With an argc of 0 there may be no program name to drop, and erasing from an empty vector is
  // undefined, hence the test.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  zr::runs::Options options;
  // An empty string means the command line was accepted and `options` is filled in; any other text
  // is the problem to show, and the run ends before a journal or an answer is touched.
  if (const std::string problem = zr::runs::ReadCommandLine(arguments, options); !problem.empty()) {
    Tell(problem);
    Say("Try 'zalvo-rindel --help' for more information.\n");
    return kUsageError;
  }
  // Help is tested before the version, so it wins when both are asked for. Either one ends the run
  // here, whatever else the command line holds.
  if (options.help) return Print(kHelp) ? 0 : 1;
  if (options.version) return Print(kVersion) ? 0 : 1;

  // A reader that closes the pipe early makes the report unwritable: the
  // write fails with EPIPE and the run ends with status 1, as for any other
  // output that cannot be written, instead of dying of the signal.
  zr::KeepWritesFromKillingTheRun();

  // The plan has to be tested before the report, as it takes a --report of its own. With --plan
  // --report=FILE and no journal, the report branch below would dereference an empty optional. For
  // the same reason the journal is handed over here as an optional, not dereferenced.
  if (options.plan) {
    zr::StandardInput in;
    zr::StandardOutput out;
    return zr::runs::RunPlan(
        {.journal = options.journal, .csv = options.csv, .report = options.report}, in, out);
  }
  // This branch and the next two dereference the journal without a test, so they rely on
  // ReadCommandLine having refused these options when --journal is absent.
  if (options.history) return zr::runs::RunHistory(*options.journal, options.csv);
  if (options.check) return zr::runs::RunCheck(*options.journal);
  // Testing the report before the title makes --title with --report name that one report: the run
  // returns here and does not reach RunTitle.
  if (options.report) {
    return zr::runs::RunReport(*options.journal, *options.report, options.title.value_or(""));
  }

  // The modes above that ask nothing have already returned, so these two streams serve the runs
  // that are handed both an input and an output.
  zr::StandardInput in;
  zr::StandardOutput out;
  if (options.journal) {
    // An option that was not given becomes empty text, so the runs that receive `season` cannot
    // tell it from one given as empty. Where that difference matters, the optionals themselves
    // have to be tested, as the title branch below does.
    const zr::runs::SeasonOptions season{.path = *options.journal,
                                         .date = options.date.value_or(""),
                                         .name = options.name.value_or(""),
                                         .title = options.title.value_or(""),
                                         .note = options.note.value_or("")};
    if (options.undo) return zr::runs::RunUndo(season, in, out);
    // `amend` only says that the option was given; the number of the card travels separately in
    // `amend_card`.
    if (options.amend) {
      return zr::runs::RunAmend(season, options.amend_card, in, out);
    }
    if (options.repair) return zr::runs::RunRepair(season, in, out);
    // A title alone is recorded without a card. Joined by a date, a name or a note it falls
    // through to the card run, which finds it in `season`: --title=A calls RunTitle, while
    // --title=A --name=B calls RunSeasonCard.
    if (options.title && !options.date && !options.name && !options.note) {
      return zr::runs::RunTitle(season, in, out);
    }
    return zr::runs::RunSeasonCard(season, in, out);
  }
  // Without a journal the season options are not looked at here, and the card is run with nothing
  // but the two streams.
  return zr::runs::RunPlainCard(in, out);
}
