// What a journal's last bytes say of its balance, before the whole journal
// is read: a long season's card run shows it with its first question while
// the check reads the rest, and takes no answer before the check has
// confirmed it.
#ifndef ZR_SEASON_TAIL_H_
#define ZR_SEASON_TAIL_H_

#include <optional>
#include <string_view>

#include "season/decimal.h"

namespace zr::season {

// The balance of assets:cash that the journal's last transaction asserts,
// read from `tail`, the journal's last bytes (`whole` when they are all of
// it; otherwise their first line, which may be cut, is not read). nullopt
// unless the tail ends plainly with one transaction of the syntax's own
// reading whose postings to assets:cash all have their amounts and the last
// of them an assertion: then, if the whole journal holds, its balance is
// the one asserted.
//   "...2026-01-03 sponsor\n    assets:cash  $432.70 = $4000.00\n    income:sponsor\n" -> 4000
//   "...    assets:cash  $5 = $5\n    e\n\n2026-01-04 fee\n    assets:cash  $-1\n    e\n"
//     -> nullopt (the last entry asserts nothing)
std::optional<Decimal> LastAssertedCash(std::string_view tail, bool whole);

}  // namespace zr::season

#endif  // ZR_SEASON_TAIL_H_
