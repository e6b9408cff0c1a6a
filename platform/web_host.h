// What the browser implementations of platform/ ask of the page that runs
// the program (web/host.js, or the node runner of the tests): the program is
// a module whose `zrHost` object gives the answers' lines, takes the
// output, says what the console is, holds the season's lock between tabs and
// saves the season's folder. Included by the -web.cc files alone.
#ifndef ZR_PLATFORM_WEB_HOST_H_
#define ZR_PLATFORM_WEB_HOST_H_

#include <string>

namespace zr::web {

// Saves the season's folder where the page keeps it (the browser's
// IndexedDB), waiting until it is saved or has failed; the failure's words,
// empty when it is saved.
//   "" after a save; "the browser refused to save the season: QuotaExceededError"
std::string SaveSeason();

// Whether this run holds the season: the page takes its lock between tabs
// around the whole run, and a run without it may not write the season.
bool HoldsSeason();

// The words for a season another tab holds.
inline constexpr char kHeldElsewhere[] = "the season is open in another tab of this browser";

}  // namespace zr::web

#endif  // ZR_PLATFORM_WEB_HOST_H_
