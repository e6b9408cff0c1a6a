// The fixed text of a run, as the user sees it, for comparing whole outputs.
#ifndef ZR_TESTS_TRANSCRIPT_H_
#define ZR_TESTS_TRANSCRIPT_H_

#include <string>
#include <string_view>

namespace zr::testing {

// The greeting and every question of the questionnaire, in order.
inline constexpr char kQuestionnaire[] =
    "Welcome to the ZALVO RINDEL 1.0 (A really damn early version of it)\n"
    "If you are starting out try to pick a realistic dollar amount to build your league on.\n"
    "Else enter your current amount\n"
    "And Remember everything costs money so don't go for the TV commercials and Super Arenas on "
    "your first cards\n"
    "\n"
    "And REMEMBER ALL NUMBERS are to be typed in without $ and , or any other symbols.\n"
    "Type it in like 5000. Just the number straight out\n"
    "\n"
    "\n"
    "What is your current total ?\n"
    "What type of card was this ? 1 for PPV\n"
    "2 for TV,3 for house, or 4 for Netbroadcast ?\n"
    "How many matches did you have ?\n"
    "How many five star matches did you have ?\n"
    "How many four star matches did you have ?\n"
    "How many three star matches did you have ?\n"
    "How many two star matches did you have ?\n"
    "How many one star matches did you have ?\n"
    "How many negative matches did you have ?\n"
    "How many DUD matches did you have ?\n"
    "How many Gimmick Matches did you have ?\n"
    "How many Title Matches did you have ?\n"
    "Was there a heavyweight title match (Answer Y or N) ?\n"
    "How many titles changed hands ?\n"
    "Now time to describe your arena!!!\n"
    "What was the size ? 1 for bingo hall, 2 for High School Gym,3 for Small Auditorium\n"
    "4 for small local arena, 5 for small sports complex, 6 for normal sized sports complex\n"
    "7 for large sports complex, 8 for massive dome stadium, and 9 for WRESTLESTOCK\n"
    "How much advertising did you do for your event ? (0 for none, 1 for fliers\n"
    "2 for newspaper,3 for radio, 4 for TV, 5 for all\n";

// kQuestionnaire goes from the card type straight to the number of matches, so it cannot by itself
// equal an output that holds these lines. As with the other blocks, the text ends in a newline and
// can be joined to more text without a separator.
inline constexpr char kPayPerViewQuestions[] =
    "What kind of PPV was it ? 1 for minor i.e. IYH or Souled Out)\n"
    "2 for major i.e.Summerslam, Halloween Havoc\n"
    "3 for the BIG ONE!!! i.e. Wrestlemania or Starrcade\n"
    "Did any celebrities appear ? Answer Y or N\n"
    "Did any celebrities wrestle ? Answer Y or N\n";

// One question with its four choices, kept apart from kQuestionnaire, which has no channel
// question. It is a char array, so compare it through a std::string or string_view; == between two
// arrays compares addresses.
inline constexpr char kTelevisionQuestions[] =
    "What kind of channel was it on ?\n"
    "1 for a local UHF station i.e. TV63\n"
    "2 for a minor cable station i.e. ESPN2\n"
    "3 for a major cable station i.e. USA or TNT\n"
    "4 for a major network i.e. NBC\n";

// The report of a card that did not sell out.
inline std::string Report(const std::string& attendance, const std::string& merchandise,
                          const std::string& gate, const std::string& total) {
  // The amounts are inserted exactly as passed, so the caller supplies the program's own number
  // format; a gate of "200" gives "Your gate for this event was $200". The dollar signs are added
  // here and must not be in the arguments.
  return "Your attendance was " + attendance + "\n" + "Your merchandise earnings were $" +
         merchandise + "\n" + "Your gate for this event was $" + gate + "\n" +
         "Your current total is $" + total + "\n" + "Remember this number for the next time!!!!\n";
}

// True when `output` ends with the report's lines in order, sellout or not.
inline bool EndsWithReport(std::string_view output) {
  // Each label starts with the newline that ends the line before it, so it matches only at the
  // start of a line, and a report needs some earlier line of output in front of it.
  constexpr std::string_view kLabels[] = {
      "\nYour attendance was ", "\nYour merchandise earnings were $",
      "\nYour gate for this event was $", "\nYour current total is $",
      "\nRemember this number for the next time!!!!\n"};
  // Searching from the back picks the last report when the output holds several.
  std::size_t at = output.rfind(kLabels[0]);
  for (const std::string_view label : kLabels) {
    if (at == std::string_view::npos) return false;
    // The first pass finds kLabels[0] again at the same place; later passes move forward, skipping
    // the amounts and any extra lines between labels. A missing label gives npos, caught at the
    // next pass or, for the last label, after the loop.
    at = output.find(label, at);
  }
  // Nothing may follow the closing line: its label is 44 characters long, so in an output of 500
  // it must be found at 456.
  return at != std::string_view::npos && at + kLabels[4].size() == output.size();
}

}  // namespace zr::testing

#endif  // ZR_TESTS_TRANSCRIPT_H_
