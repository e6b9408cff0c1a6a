// The console rules: how the dialogue writes lines and reads its answers.
//
// Output is whole lines, each handed to the sink (and so flushed) at its line
// end, which also puts every prompt on the screen before the next read waits.
// Input is scanned a character at a time from a fixed buffer that is refilled
// from an InputSource, so neither a flood of white space nor an endless number
// makes memory grow.
#ifndef ZR_DIALOGUE_CONSOLE_H_
#define ZR_DIALOGUE_CONSOLE_H_

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/answer_codes.h"
#include "io/stream.h"

namespace zr {

// The answers a counted or coded question offers once answers must fit
// (Console::RequireOfferedAnswers): whole numbers written as digits, from
// `low` to `high`, and for a coded question the names of its codes.
struct Offered {
  float low = 0;
  float high = std::numeric_limits<float>::infinity();  // no upper bound
  const AnswerCodes* codes = nullptr;
};

// The codes of a coded question, as the answers it offers.
//   kCardTypes -> {1, 4, &kCardTypes}
constexpr Offered OfferedCodes(const AnswerCodes& codes) {
  return {codes.first, codes.first + static_cast<float>(codes.names.size()) - 1, &codes};
}

// The largest count a card recorded in a journal may hold (of matches, of
// titles): far beyond any card, and every whole number up to it is a float
// exactly.
inline constexpr float kLargestCount = 1000000;

// What `offered` takes, in words: a coded question's codes with their
// names, a count's whole number.
//   OfferedCodes(kCardTypes) -> "1 to 4: 1 PPV, 2 TV, 3 house, 4 internet";
//   {0} -> "a whole number, like 3"; {1, 9} -> "a whole number from 1 to 9"
std::string Describe(const Offered& offered);

// Why the dialogue stopped taking answers, for telling the user afterwards.
struct ReadFailure {
  enum class Kind {
    kNone,        // every read took its answer (or the output was lost first)
    kUnreadable,  // an answer was not a number
    kNotOffered,  // an answer was not one its question offers
    kEnded,       // the input ended before an answer
  };
  Kind kind = Kind::kNone;
  std::string question;  // the first line of the question whose answer failed
  std::string found;     // what stood there, quoted printably, at most a short line
  std::string offered;   // for kNotOffered: what the question takes, in words
};

class Console {
 public:
  Console(InputSource& in, OutputSink& out);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // "text" then a line end.
  void WriteLine(std::string_view text);
  // A line end alone.
  void WriteBlankLine();
  // The label, the number straight after it, then a line end.
  //   WriteLabelled("Your attendance was ", 1183) -> "Your attendance was 1183\n"
  void WriteLabelled(std::string_view label, float value);

  // Reads a number: skips white space (waiting for more input as needed),
  // then takes an optional sign, digits, an optional point and digits and an
  // optional exponent, and stores the value rounded to float; a value beyond
  // the float range stores the largest float of its sign. Without a digit, or
  // with an exponent letter not followed by a digit, the read fails. A failed
  // read, a read that meets the end of the input, and every read after either
  // leaves `field` unchanged.
  //   "  -2.5e3 rest" -> -2500, leaving " rest"
  void ReadNumber(float& field);

  // Reads the next character that is not white space, exactly as typed. Fails
  // like ReadNumber at the end of the input or after an earlier failure.
  //   "\n yes" -> 'y', leaving "es"
  void ReadCharacter(char& field);

  // Writes the prompt lines, then reads the answer with ReadNumber; once
  // answers must fit, it must also be one of those `offered` (when given).
  // In the asking-again mode, an answer that is not a number (or a number
  // run into other characters, such as "5,000"), or not one offered, costs
  // nothing: the rest of its line is dropped, a hint goes to the hint sink,
  // and the prompt is written again. `prompt_shown` tells that the prompt is
  // on the screen already, so that it is written only when asking again.
  //   prompt {"What is your current total ?"}, input "5000\n" -> field 5000
  void AskNumber(std::initializer_list<std::string_view> prompt, float& field,
                 std::optional<Offered> offered = std::nullopt, bool prompt_shown = false);
  // Writes the prompt line, then reads the answer with ReadCharacter; once
  // answers must fit, it reads a word instead, which must be Y, yes, N or
  // no in any case, and stores 'Y' or 'N' (asked again like AskNumber).
  //   strict, input "yes\n" -> 'Y'
  void AskCharacter(std::string_view prompt, char& field);
  // Writes the prompt line, then reads a word that is either a yes/no word
  // ('Y' or 'N' into `field`) or the number of an answer, `first` to `last`
  // (into `number`); asked again like AskCharacter. `field` stays 0 and
  // `number` -1 when neither is read.
  //   (1, 15) input "12\n" -> number 12; input "no\n" -> field 'N'
  void AskYesNoOrNumber(std::string_view prompt, int first, int last, char& field, int& number);

  // Whether the input holds no more answers: skips white space, waiting for
  // more input as needed; true after a failure too. The end of the input
  // found so is no failure.
  //   "  \n" then the end -> true; " 3" -> false, leaving "3"
  bool AtEnd();

  // From now on the coded and counted answers must be those their questions
  // offer, written as digits and compared exactly (a count at most
  // kLargestCount), a yes/no answer a yes/no word, and every number must end
  // at white space or at the end of the input ("1x" or "1,5" is no answer,
  // not 1 and more): the rules of a card that is recorded.
  void RequireOfferedAnswers() {
    strict_ = true;
    whole_ = true;
  }

  // The characters the last answer read took, as typed; empty when they
  // were more than are kept.
  //   after ReadNumber on "  -2.5e3 rest" -> "-2.5e3"
  std::string last_answer() const { return answer_cut_ ? std::string() : answer_; }

  // From now on an answer that is not a number is asked again, with a
  // one-line hint written to `hints` (meant for a person at a terminal).
  void AskAgainOnBadAnswers(OutputSink& hints) { hints_ = &hints; }

  // Drops the input read and not yet taken, so that the next answer is
  // typed after its question is shown; whether any of it was more than
  // blanks.
  //   after ReadNumber on "1 Y\n" -> true, nothing left
  bool DropUntaken();

  // Calls `check` once, right before the first read that waits for input
  // (every line written before it is on the screen then); when it returns
  // false the console stops: nothing more is written or read, and the reads
  // fail. A long season's card run checks its journal so while its first
  // question shows.
  void CheckBeforeReading(std::function<bool()> check) { check_ = std::move(check); }
  // Whether a check before reading stopped the console.
  bool stopped() const { return stopped_; }

  // True once a read has failed; it never clears. A lost output also sets it,
  // so that nothing more waits for answers to questions nobody can see.
  bool failed() const { return failed_; }
  // True once a line could not be written out.
  bool output_failed() const { return output_failed_; }
  // The first read that failed, and the question it answered when it was
  // asked with AskNumber or AskCharacter.
  const ReadFailure& failure() const { return failure_; }

 private:
  // The next input character (0 to 255) without taking it; -1 at the end of
  // the input. Waits for more input only when everything buffered is taken.
  int Peek();
  void Take() { ++pos_; }
  // Skips white space; false if the input ends.
  bool SkipWhiteSpace();
  // Skips to the next answer; false, in the failed state, when none can be
  // read (an earlier failure, a lost output, the end of the input).
  bool AnswerWaiting();
  enum class Scan { kTaken, kNotANumber, kNotOffered, kEnded };
  // Writes the prompt, then takes the answer with `scan`, asking again in
  // the asking-again mode after one that does not fit (`offered` says what
  // fits, in words, for the hint and the failure).
  // (A template on the callables, used only in console.cc: no std::function
  // to allocate on every question of a plain run.)
  template <typename Words, typename Scanner>
  void Ask(std::initializer_list<std::string_view> prompt, bool prompt_shown, const Words& offered,
           const Scanner& scan);
  // A number answer, checked against `offered` once answers must fit.
  Scan ScanAnswer(float& field, const std::optional<Offered>& offered);
  // A yes/no word: 'Y' or 'N' into `field`.
  Scan ScanYesNo(char& field);
  // A number read that sets no state: `whole` asks that the number end at
  // white space or at the end of the input.
  Scan ScanNumber(float& field, bool whole);
  // Takes the character `c` as part of the answer being read.
  void Keep(int c);
  // Enters the failed state and remembers why (`offered`: what the question
  // takes, for an answer not offered).
  void Fail(Scan why, std::string_view offered = {});
  // The answer being read as far as it went, with what is buffered after it
  // to the end of its line (or, for a `word`, to the next white space),
  // quoted printably.
  std::string Found(bool word) const;
  // Takes everything up to and including the next line feed.
  void DropRestOfLine();
  void Emit(std::string_view text);

  InputSource& in_;
  OutputSink& out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
  bool failed_ = false;
  bool output_failed_ = false;
  std::function<bool()> check_;
  bool stopped_ = false;
  std::string answer_;  // the characters the answer being read took (the first kKept)
  bool answer_cut_ = false;
  bool whole_ = false;
  bool strict_ = false;
  std::string question_;  // the first line of the question being asked
  ReadFailure failure_;
  OutputSink* hints_ = nullptr;
  std::string line_;
};

}  // namespace zr

#endif  // ZR_DIALOGUE_CONSOLE_H_
