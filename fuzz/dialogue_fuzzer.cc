// Feeds arbitrary bytes to the whole dialogue as its input and checks what
// must hold for every input: the run ends, every question of the
// questionnaire is written, the report comes last, the status is 0 or 1, and
// how the input is cut into pieces changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/card.h"
#include "dialogue/console.h"
#include "tests/transcript.h"

namespace {

struct Outcome {
  std::string output;
  int status;
};

Outcome Run(std::string_view input, std::size_t piece) {
  zr::StringSource in(input, piece);
  zr::StringSink out;
  zr::Console console(in, out);
  zr::RunCard(console);
  return {out.text(), zr::ExitStatus(console)};
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Outcome whole = Run(input, 1 << 20);
  Check(whole.output.starts_with(zr::testing::kQuestionnaire));
  Check(zr::testing::EndsWithReport(whole.output));
  Check(whole.status == 0 || whole.status == 1);

  const Outcome bytewise = Run(input, 1);
  Check(bytewise.output == whole.output);
  Check(bytewise.status == whole.status);
  return 0;
}
