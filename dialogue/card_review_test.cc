#include "dialogue/card_review.h"

#include <gtest/gtest.h>

#include <string>

#include "io/string_stream.h"

namespace zr {
namespace {

constexpr char kHouseShow[] = "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 1\n";

// A card run as at a terminal in journal mode: answers must fit and are asked
// again, then the review with `review_input` after the card's own answers.
struct Reviewed {
  Review review;
  CardFigures card;
  std::string output;    // after the first report
  std::string messages;  // the contradictions, refusals and hints
};

// `total_typed` false: a later card of the season, whose total the journal
// gives (and whose answers then start at the card type).
Reviewed ReviewWith(const std::string& answers, bool total_typed = true) {
  StringSource in(answers);
  StringSink out, messages;
  Console console(in, out);
  console.RequireOfferedAnswers();
  console.AskAgainOnBadAnswers(messages);
  CardStart start;
  if (!total_typed) start = {.known_total = 5000, .known_total_line = "$5,000.00"};
  CardFigures card = RunCard(console, start);
  const std::size_t reported = out.text().size();
  const Review review = ReviewCard(console, card,
                                   {.question = "Record this card? (Answer Y, N, or ...)",
                                    .total_typed = total_typed,
                                    .messages = &messages});
  return {review, card, out.text().substr(reported), messages.text()};
}

// Each question keeps its number on every card: on a new season's first
// card the total typed is 0, so that the card type is 1 and the advertising
// 15 on the first card and every later one.
TEST(CardReview, TheAnswersAreListedByNumber) {
  constexpr char kAnswers[] =
      " 1  Card type               3 (house)\n"
      " 2  Matches                 5\n"
      " 3  Five-star matches       1\n"
      " 4  Four-star matches       1\n"
      " 5  Three-star matches      1\n"
      " 6  Two-star matches        1\n"
      " 7  One-star matches        1\n"
      " 8  Negative matches        0\n"
      " 9  DUD matches             0\n"
      "10  Gimmick matches         1\n"
      "11  Title matches           1\n"
      "12  Heavyweight title match N\n"
      "13  Titles changed hands    0\n"
      "14  Arena size              4 (small local arena)\n"
      "15  Advertising             1 (fliers)\n"
      "Record this card? (Answer Y, N, or ...)\n";
  const std::string heading =
      "\nThe card's answers (type a number at the question below to change it):\n";
  const Reviewed first = ReviewWith(std::string(kHouseShow) + "y\n");
  EXPECT_EQ(first.review, Review::kConfirmed);
  EXPECT_EQ(first.output, heading + " 0  Current total           5000\n" + kAnswers);
  const Reviewed later = ReviewWith(std::string(kHouseShow).substr(5) + "y\n", false);
  EXPECT_EQ(later.review, Review::kConfirmed);
  EXPECT_EQ(later.output, heading + kAnswers);
  // 0 changes the total typed; on a later card there is no 0.
  const Reviewed total = ReviewWith(std::string(kHouseShow) + "0\n6000\ny\n");
  EXPECT_EQ(total.card.current, 6000);
  const Reviewed no_zero = ReviewWith(std::string(kHouseShow).substr(5) + "0\nN\n", false);
  EXPECT_EQ(no_zero.messages,
            "zalvo-rindel: \"0\" is not one of the answers; type Y or N, or the number of an "
            "answer to change (1 to 15)\n");
}

// Changing the advertising to none (0) works the card out again: the
// report anew, then the list and the confirmation. No advertising: 1183 less
// the fliers' pull... the figures are those of a plain run with the answer
// changed (5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 0).
TEST(CardReview, AChangedCountWorksTheCardOutAgain) {
  const Reviewed changed = ReviewWith(std::string(kHouseShow) + "15\n0\nY\n");
  EXPECT_EQ(changed.review, Review::kConfirmed);
  EXPECT_EQ(changed.card.advertising, 0);
  StringSource in("5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 0\n");
  StringSink out;
  Console plain(in, out);
  const CardFigures expected = RunCard(plain);
  EXPECT_EQ(changed.card.newtotal, expected.newtotal);
  const std::string report = out.text().substr(out.text().find("Your attendance"));
  EXPECT_NE(changed.output.find("How much advertising did you do for your event ? (0 for none, "
                                "1 for fliers\n2 for newspaper,3 for radio, 4 for TV, 5 for all\n" +
                                report + "\nThe card's answers"),
            std::string::npos)
      << changed.output;
  EXPECT_NE(changed.output.find("15  Advertising             0 (none)\n"), std::string::npos);
}

// A new card type brings its broadcast questions: a television card asks
// its channel, which joins the list; back to a house show drops it.
TEST(CardReview, ChangingTheTypeAsksItsBroadcastQuestions) {
  const Reviewed reviewed = ReviewWith(std::string(kHouseShow) + "1\n2\n3\nn\n");
  EXPECT_EQ(reviewed.review, Review::kDeclined);
  EXPECT_EQ(reviewed.card.type, 2);
  EXPECT_EQ(reviewed.card.broadcast.station, 3);
  EXPECT_NE(reviewed.output.find("What kind of channel was it on ?\n"), std::string::npos);
  EXPECT_NE(reviewed.output.find("Your TV Revenue was $"), std::string::npos);
  EXPECT_NE(reviewed.output.find("16  Channel                 3 (major cable station)\n"),
            std::string::npos)
      << reviewed.output;
  const Reviewed back = ReviewWith(std::string(kHouseShow) + "1\n2\n3\n1\n3\nN\n");
  EXPECT_EQ(back.card.type, 3);
  EXPECT_EQ(back.card.TVRevenue, 0);
  const std::size_t last_list = back.output.rfind("The card's answers");
  EXPECT_EQ(back.output.find("Channel", last_list), std::string::npos) << back.output;
}

// While a contradiction stands Y is refused, naming it; once the answer is
// changed the card can be confirmed.
TEST(CardReview, ACardThatContradictsItselfIsNotConfirmed) {
  // 3 five-star matches of 2, and 2 titles changed hands with no title match.
  const std::string card = "5000 3 2 3 0 0 0 0 0 0 0 0 N 2 4 1\n";
  const Reviewed refused = ReviewWith(card + "Y\nN\n");
  EXPECT_EQ(refused.review, Review::kDeclined);
  EXPECT_EQ(refused.messages,
            "zalvo-rindel: this card has more five- to one-star matches (3) than matches (2)\n"
            "zalvo-rindel: this card has more titles changed hands (2) than title matches, the "
            "heavyweight one included (0)\n"
            "zalvo-rindel: this card cannot be recorded while it has more five- to one-star "
            "matches (3) than matches (2), and more titles changed hands (2) than title "
            "matches, the heavyweight one included (0): type the number of an answer to change "
            "it, or N\n");
  const Reviewed mended = ReviewWith(card + "3\n2\n13\n0\nY\n");
  EXPECT_EQ(mended.review, Review::kConfirmed);
  EXPECT_EQ(mended.card.five, 2);
  EXPECT_EQ(mended.card.change, 0);
}

TEST(CardReview, TheEndOfTheInputRecordsNothing) {
  EXPECT_EQ(ReviewWith(kHouseShow).review, Review::kDeclined);
  // Ended while an answer is asked again: the card is broken.
  EXPECT_EQ(ReviewWith(std::string(kHouseShow) + "3\n").review, Review::kBroken);
  // A number that is no answer's is asked again with a hint.
  const Reviewed hinted = ReviewWith(std::string(kHouseShow) + "16\nN\n");
  EXPECT_EQ(hinted.review, Review::kDeclined);
  EXPECT_EQ(hinted.messages,
            "zalvo-rindel: \"16\" is not one of the answers; type Y or N, or the number of an "
            "answer to change (0 to 15)\n");
}

}  // namespace
}  // namespace zr
