// The run that records only the promotion's name for the season's reports:
// a comment line in the journal's safe append, as a card is recorded.
#include <string>

#include "runs/runs.h"
#include "runs/say.h"
#include "runs/season_run.h"
#include "season/report.h"

namespace zr::runs {

int RunTitle(const SeasonOptions& options, StandardInput& in, StandardOutput& out) {
  SeasonRun run(options, in, out);
  if (!run.Open()) return 1;
  if (!run.Check(/*asked=*/false)) return 1;
  if (!run.journal().has_balance()) {
    Tell(run.Nothing() + ": the season has no entry yet; give '--title' with its first card");
    return 1;
  }
  return run.Record(season::TitleLine(options.title), run.journal().balance(),
                    "the report's title \"" + options.title + "\"", "title", "");
}

}  // namespace zr::runs
