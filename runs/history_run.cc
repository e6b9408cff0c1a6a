#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/streams.h"
#include "runs/runs.h"
#include "runs/say.h"
#include "season/history.h"
#include "season/journal_file.h"

namespace zr::runs {
namespace {

using season::HistoryStyle;
using season::WriteHistory;

}  // namespace

HistoryStyle HistoryStyleHere() {
  HistoryStyle style;
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && *columns != '\0') {
    const std::string_view text = columns;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value > 0 && value < 10000) {
      style.width = value;
    }
  } else if (const std::size_t width = TerminalWidth(); width > 0) {
    style.width = width;
  }
  style.utf8 = TerminalIsUtf8();
  return style;
}

int RunHistory(const std::string& path, bool csv) {
  if (const auto [stream, why] = season::StreamThatIsTheJournal(path); stream >= 0) {
    if (stream != 2) Tell(why);
    return 1;
  }
  // A run stopped while it recorded left a rollback record: never acted on
  // here (only a card, --undo or --repair run, holding the lock, repairs),
  // and no season is shown that may end in a torn entry.
  if (const std::string pending = season::PendingRepair(path); !pending.empty()) {
    Tell(season::NoSeasonShown(path, pending));
    return 1;
  }
  StandardOutput out;
  std::string error;
  if (csv ? season::WriteHistoryCsv(path, out, error)
          : WriteHistory(path, HistoryStyleHere(), out, error)) {
    return 0;
  }
  if (out.error() != 0) error += ": " + ErrorText(out.error());
  Tell(error);
  return 1;
}

}  // namespace zr::runs
