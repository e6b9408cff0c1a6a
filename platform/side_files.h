// The names of the files the program keeps beside a journal or a report,
// each the file's own name with an ending added: the rollback record, the
// lock, and the new files not yet in their place. Every ending holds
// kSideFileMark, so a name that holds it is never taken for a journal's or a
// report's own place.
#ifndef ZR_PLATFORM_SIDE_FILES_H_
#define ZR_PLATFORM_SIDE_FILES_H_

#include <string_view>

namespace zr {

// What every side file's name holds, and no name a user picks should.
//   "2026.journal.zr-rollback" holds it; "2026.journal" does not
inline constexpr std::string_view kSideFileMark = ".zr-";

// The rollback record beside a journal: "2026.journal" -> "2026.journal.zr-rollback".
inline constexpr char kRollbackEnding[] = ".zr-rollback";
// The lock beside a journal, where the system cannot lock the journal itself:
// "2026.journal" -> ".2026.journal.zr-lock".
inline constexpr char kLockEnding[] = ".zr-lock";
// A new journal not yet named: "2026.journal" -> ".2026.journal.zr-new".
inline constexpr char kNewEnding[] = ".zr-new";
// A new report not yet in its place, numbered by the process and the try:
// "season.html" -> ".season.html.zr-report-PID-TRY".
inline constexpr char kNewReportEnding[] = ".zr-report-";

static_assert(std::string_view(kRollbackEnding).starts_with(kSideFileMark));
static_assert(std::string_view(kLockEnding).starts_with(kSideFileMark));
static_assert(std::string_view(kNewEnding).starts_with(kSideFileMark));
static_assert(std::string_view(kNewReportEnding).starts_with(kSideFileMark));

}  // namespace zr

#endif  // ZR_PLATFORM_SIDE_FILES_H_
