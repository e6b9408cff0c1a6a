// What the codes of the coded questions stand for, in the one set of words
// the program uses for them: the hints of a question asked again, the
// review's list of a card's answers, and what --undo says of a card.
#ifndef ZR_DIALOGUE_ANSWER_CODES_H_
#define ZR_DIALOGUE_ANSWER_CODES_H_

#include <span>
#include <string>
#include <string_view>

#include "card/kinds.h"

namespace zr {

// The names of a question's codes, the first for code `first`, each next
// one for the code one higher.
struct AnswerCodes {
  float first;
  std::span<const std::string_view> names;
};

inline constexpr std::string_view kArenaNames[] = {
    "bingo hall",           "high school gym",      "small auditorium",
    "small local arena",    "small sports complex", "normal sports complex",
    "large sports complex", "massive dome stadium", "WRESTLESTOCK"};
inline constexpr std::string_view kAdvertisingNames[] = {"none",  "fliers", "newspaper",
                                                         "radio", "TV",     "all"};
inline constexpr std::string_view kPPVTypeNames[] = {"minor", "major", "the big one"};
inline constexpr std::string_view kStationNames[] = {"local UHF station", "minor cable station",
                                                     "major cable station", "major network"};

inline constexpr AnswerCodes kCardTypes{kCardKinds[0].code, kCardKindAnswers};
inline constexpr AnswerCodes kArenaSizes{1, kArenaNames};
inline constexpr AnswerCodes kAdvertisingCodes{0, kAdvertisingNames};
inline constexpr AnswerCodes kPPVTypes{1, kPPVTypeNames};
inline constexpr AnswerCodes kStations{1, kStationNames};

// The name of the code `value`; empty when it is none of them.
//   (kCardTypes, 3) -> "house"; (kCardTypes, 7) -> ""
inline std::string_view CodeName(const AnswerCodes& codes, float value) {
  float code = codes.first;
  for (const std::string_view name : codes.names) {
    if (value == code) return name;
    code += 1;
  }
  return {};
}

}  // namespace zr

#endif  // ZR_DIALOGUE_ANSWER_CODES_H_
