// The repair of a journal whose last entry was torn by a stopped run, when
// no rollback record is there to put it right (the journal was moved, or
// reached by another name, since).
#include <string>

#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"

namespace zr::runs {

int RunRepair(const SeasonOptions& options, StandardInput& in, StandardOutput& out) {
  SeasonRun run(options, in, out);
  // A rollback record found is acted on here, as by every card run.
  if (!run.Open()) return 1;
  if (run.journal().created()) {
    Tell(options.path + " does not exist: nothing to repair");
    return 1;
  }
  std::string said, error;
  const bool repaired = run.journal().CutTornEntry(said, error);
  // What was cut is said before any failure after it.
  if (!said.empty()) Tell(said);
  if (!repaired) Tell(error);
  return repaired ? 0 : 1;
}

}  // namespace zr::runs
