// Feeds arbitrary bytes to the whole dialogue as its input and checks what
// must hold for every input: the run ends, every question of the
// questionnaire is written, the report comes last, the status is 0 or 1, and
// how the input is cut into pieces changes nothing. Under the rules of a
// recorded card too, piped and asked again as at a terminal: a card read
// whole then holds only answers its questions offer, and at a terminal its
// review (the rest of the input changing answers) ends, and a card it
// confirms still holds only such answers and contradicts nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "dialogue/card.h"
#include "dialogue/card_review.h"
#include "dialogue/console.h"
#include "io/string_stream.h"
#include "tests/transcript.h"

namespace {

struct Outcome {
  std::string output;  // to the report
  int status;
  std::string review;  // what the review wrote, at a terminal
};

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Whole(float value, float low, float high) {
  return value >= low && value <= high && std::trunc(value) == value;
}

enum class Rules { kPlain, kRecordedPiped, kRecordedAskingAgain };

// What a card read whole under the rules of a recorded card holds.
void CheckOffered(const zr::CardFigures& card) {
  constexpr float kAny = std::numeric_limits<float>::max();
  Check(Whole(card.type, 1, 4) && Whole(card.arenasize, 1, 9) && Whole(card.advertising, 0, 5));
  for (const float count : {card.matches, card.five, card.four, card.three, card.two, card.one,
                            card.bad, card.dud, card.gimmick, card.title, card.change}) {
    Check(Whole(count, 0, kAny));
  }
  Check(card.world == 'Y' || card.world == 'N');
}

Outcome Run(std::string_view input, std::size_t piece, Rules rules) {
  zr::StringSource in(input, piece);
  zr::StringSink out, hints;
  zr::Console console(in, out);
  if (rules != Rules::kPlain) console.RequireOfferedAnswers();
  if (rules == Rules::kRecordedAskingAgain) console.AskAgainOnBadAnswers(hints);
  zr::CardFigures card = zr::RunCard(console);
  const int status = zr::ExitStatus(console);
  Outcome outcome{out.text(), status, {}};
  if (rules != Rules::kPlain && status == 0) {
    CheckOffered(card);
    zr::Contradictions(card);
  }
  if (rules == Rules::kRecordedAskingAgain && status == 0) {
    const zr::Review review = zr::ReviewCard(
        console, card, {.question = "Record this card? (Answer Y or N)", .messages = &hints});
    if (review == zr::Review::kConfirmed) {
      CheckOffered(card);
      Check(zr::Contradictions(card).empty());
    }
    outcome.review = out.text().substr(outcome.output.size());
  }
  return outcome;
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
    Check(bytewise.review == whole.review);
  }
  return 0;
}
