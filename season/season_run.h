// The runs of the season options: one card recorded in the journal, and the
// history of the season.
#ifndef ZR_SEASON_SEASON_RUN_H_
#define ZR_SEASON_SEASON_RUN_H_

#include <string>

#include "dialogue/fd_stream.h"

namespace zr::season {

// One card against the season kept in `path`: the journal is checked whole,
// the total comes from it (or, for a new season, is typed as its opening
// balance), and the card is recorded after the report. The exit status: 0
// exactly when the card is in the journal, 1 otherwise.
int RunSeasonCard(const std::string& path, FdSource& in, FdSink& out);

// The history of the season in `path` on the standard output, as wide as
// COLUMNS or the terminal says. 0 when it was written, 1 otherwise.
int RunHistory(const std::string& path);

}  // namespace zr::season

#endif  // ZR_SEASON_SEASON_RUN_H_
