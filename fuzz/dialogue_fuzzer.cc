// Feeds arbitrary bytes to the whole dialogue as its input and checks what
// must hold for every input: the run ends, every question of the
// questionnaire is written, the report comes last, the status is 0 or 1, and
// how the input is cut into pieces changes nothing. Under the rules of a
// recorded card too, piped and asked again as at a terminal: a card read
// whole then holds only answers its questions offer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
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

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Whole(float value, float low, float high) {
  return value >= low && value <= high && std::trunc(value) == value;
}

enum class Rules { kPlain, kRecordedPiped, kRecordedAskingAgain };

Outcome Run(std::string_view input, std::size_t piece, Rules rules) {
  zr::StringSource in(input, piece);
  zr::StringSink out, hints;
  zr::Console console(in, out);
  if (rules != Rules::kPlain) console.RequireOfferedAnswers();
  if (rules == Rules::kRecordedAskingAgain) console.AskAgainOnBadAnswers(hints);
  const zr::CardFigures card = zr::RunCard(console);
  const int status = zr::ExitStatus(console);
  if (rules != Rules::kPlain && status == 0) {
    constexpr float kAny = std::numeric_limits<float>::max();
    Check(Whole(card.type, 1, 4) && Whole(card.arenasize, 1, 9) && Whole(card.advertising, 0, 5));
    for (const float count : {card.matches, card.five, card.four, card.three, card.two, card.one,
                              card.bad, card.dud, card.gimmick, card.title, card.change}) {
      Check(Whole(count, 0, kAny));
    }
    Check(card.world == 'Y' || card.world == 'N');
    zr::Contradictions(card);
  }
  return {out.text(), status};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const Rules rules : {Rules::kPlain, Rules::kRecordedPiped, Rules::kRecordedAskingAgain}) {
    const Outcome whole = Run(input, 1 << 20, rules);
    Check(zr::testing::EndsWithReport(whole.output));
    Check(whole.status == 0 || whole.status == 1);
    if (rules != Rules::kRecordedAskingAgain) {  // asked again, questions repeat
      Check(whole.output.starts_with(zr::testing::kQuestionnaire));
    }
    const Outcome bytewise = Run(input, 1, rules);
    Check(bytewise.output == whole.output);
    Check(bytewise.status == whole.status);
  }
  return 0;
}
