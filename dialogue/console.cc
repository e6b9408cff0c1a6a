#include "dialogue/console.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dialogue/number_format.h"
#include "io/message.h"

namespace zr {
namespace {

// Bytes fetched from the input at a time. A terminal line (at most 4096 bytes
// in canonical mode) always fits, so a fetch from a terminal returns it whole.
constexpr std::size_t kBufferSize = 64 * 1024;

// Significant digits kept of a typed number. Deciding the rounding of a
// halfway case between two floats can take 113 of them; the margin is cheap.
// Digits beyond these only count into the exponent and into `sticky`.
constexpr std::size_t kKeptDigits = 200;

// Exponents beyond this already overflow or underflow every float, whatever
// the kept digits; the exponent of the text handed to strtof is clamped to it.
constexpr std::int64_t kExponentLimit = 100000;

// Typed exponents and counts of dropped digits stop growing here, far beyond
// any input that can be typed or piped, so that their sum cannot overflow.
constexpr std::int64_t kCountLimit = 100'000'000'000'000'000;

// Characters of a bad answer shown to the user.
constexpr std::size_t kShown = 40;

// Characters of an answer kept as typed (a total with all its digits).
constexpr std::size_t kKept = 1024;

bool IsWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// A typed number as it is scanned: value = digits x 10^exponent, where only
// the first kKeptDigits significant digits are held.
class Decimal {
 public:
  void AddDigit(int c, bool after_point) {
    if (count_ == 0 && c == '0') {  // leading zero: only its place counts
      if (after_point && exponent_ > -kCountLimit) --exponent_;
      return;
    }
    if (count_ < kKeptDigits) {
      digits_[count_++] = static_cast<char>(c);
      if (after_point) --exponent_;  // at most kKeptDigits times
      return;
    }
    if (c != '0') sticky_ = true;
    if (!after_point && exponent_ < kCountLimit) ++exponent_;
  }

  void AddExponent(std::int64_t e) { exponent_ += e; }

  // The value correctly rounded to float; beyond the float range, the largest
  // float of the sign.
  float ToFloat(bool negative) const {
    if (count_ == 0) return negative ? -0.0f : 0.0f;
    // A dropped non-zero digit becomes a final 1, which lies below every
    // digit that can decide the rounding and so breaks a false tie.
    std::int64_t exponent = exponent_;
    char text[kKeptDigits + 32];
    std::size_t n = 0;
    if (negative) text[n++] = '-';
    for (std::size_t i = 0; i < count_; ++i) text[n++] = digits_[i];
    if (sticky_) {
      text[n++] = '1';
      --exponent;
    }
    if (exponent > kExponentLimit) exponent = kExponentLimit;
    if (exponent < -kExponentLimit) exponent = -kExponentLimit;
    std::snprintf(text + n, sizeof text - n, "e%lld", static_cast<long long>(exponent));
    // strtof, not std::from_chars: libstdc++'s from_chars for floats brings
    // a locale of its own into the program, which costs every run's start
    // (measured: 1.30 times the C program's instructions, against 1.18).
    const float value = std::strtof(text, nullptr);
    if (std::isinf(value)) return negative ? -FLT_MAX : FLT_MAX;
    return value;
  }

 private:
  char digits_[kKeptDigits];
  std::size_t count_ = 0;
  bool sticky_ = false;
  // Within kCountLimit + kKeptDigits of zero until the typed exponent, itself
  // below 10 x kCountLimit, is added.
  std::int64_t exponent_ = 0;
};

}  // namespace

Console::Console(InputSource& in, OutputSink& out)
    : in_(in), out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

Console::~Console() = default;

void Console::Emit(std::string_view text) {
  if (output_failed_ || stopped_) return;
  if (!out_.Write(text)) output_failed_ = true;
}

void Console::WriteLine(std::string_view text) {
  line_.assign(text);
  line_ += '\n';
  Emit(line_);
}

void Console::WriteBlankLine() { Emit("\n"); }

void Console::WriteLabelled(std::string_view label, float value) {
  line_.assign(label);
  line_ += FormatNumber(value);
  line_ += '\n';
  Emit(line_);
}

int Console::Peek() {
  if (pos_ == end_) {
    if (input_ended_) return -1;
    if (check_) {
      const std::function<bool()> check = std::move(check_);
      check_ = nullptr;
      if (!check()) {
        stopped_ = true;
        input_ended_ = true;
        return -1;
      }
    }
    bool last = false;
    pos_ = 0;
    end_ = in_.Fetch(buffer_.get(), kBufferSize, last);
    if (end_ == 0 || last) input_ended_ = true;
    if (end_ == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool Console::SkipWhiteSpace() {
  for (;;) {
    // A tight pass over what is buffered: floods of white space cost no more
    // than reading them.
    while (pos_ < end_ && IsWhiteSpace(static_cast<unsigned char>(buffer_[pos_]))) ++pos_;
    if (pos_ < end_) return true;
    if (Peek() < 0) return false;  // refills the buffer, or finds the end of the input
  }
}

Console::Scan Console::ScanNumber(float& field, bool whole) {
  answer_.clear();
  answer_cut_ = false;
  int c = Peek();
  const bool negative = c == '-';
  if (c == '+' || c == '-') {
    Keep(c);
    c = Peek();
  }
  Decimal number;
  bool saw_digit = false;
  for (; IsDigit(c); Keep(c), c = Peek()) {
    number.AddDigit(c, false);
    saw_digit = true;
  }
  if (c == '.') {
    Keep(c);
    for (c = Peek(); IsDigit(c); Keep(c), c = Peek()) {
      number.AddDigit(c, true);
      saw_digit = true;
    }
  }
  if (!saw_digit) return Scan::kNotANumber;
  if (c == 'e' || c == 'E') {
    Keep(c);
    c = Peek();
    const bool exponent_negative = c == '-';
    if (c == '+' || c == '-') {
      Keep(c);
      c = Peek();
    }
    if (!IsDigit(c)) return Scan::kNotANumber;
    std::int64_t exponent = 0;
    for (; IsDigit(c); Keep(c), c = Peek()) {
      if (exponent < kCountLimit) exponent = exponent * 10 + (c - '0');
    }
    number.AddExponent(exponent_negative ? -exponent : exponent);
  }
  if (whole && c >= 0 && !IsWhiteSpace(c)) return Scan::kNotANumber;
  field = number.ToFloat(negative);
  return Scan::kTaken;
}

void Console::Keep(int c) {
  if (answer_.size() < kKept) {
    answer_ += static_cast<char>(c);
  } else {
    answer_cut_ = true;
  }
  Take();
}

std::string Console::Found(bool word) const {
  // What the answer took, then what is buffered after it up to the end of
  // its line (or word); never waits for more input.
  std::string raw = answer_;
  for (std::size_t i = pos_; i < end_ && raw.size() <= kShown; ++i) {
    const auto byte = static_cast<unsigned char>(buffer_[i]);
    if (byte == '\n' || (word && IsWhiteSpace(byte))) break;
    raw += static_cast<char>(byte);
  }
  // Control and non-ASCII bytes are shown as \xNN, so that nothing typed can
  // drive the terminal the message goes to.
  std::string found;
  for (std::size_t i = 0; i < raw.size() && i < kShown; ++i) {
    const auto byte = static_cast<unsigned char>(raw[i]);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      found += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      found += escaped;
    }
  }
  if (raw.size() > kShown) found += "...";
  return found;
}

void Console::Fail(Scan why, std::string_view offered) {
  failed_ = true;
  failure_.question = question_;
  switch (why) {
    case Scan::kEnded:
      failure_.kind = ReadFailure::Kind::kEnded;
      break;
    case Scan::kNotOffered:
      failure_.kind = ReadFailure::Kind::kNotOffered;
      failure_.found = Found(/*word=*/true);
      failure_.offered = offered;
      break;
    case Scan::kNotANumber:
    case Scan::kTaken:
      failure_.kind = ReadFailure::Kind::kUnreadable;
      failure_.found = Found(/*word=*/false);
      break;
  }
}

bool Console::DropUntaken() {
  bool typed = false;
  for (; pos_ < end_; ++pos_) {
    const char c = buffer_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') typed = true;
  }
  return typed;
}

void Console::DropRestOfLine() {
  for (int c = Peek(); c >= 0; c = Peek()) {
    Take();
    if (c == '\n') return;
  }
}

bool Console::AnswerWaiting() {
  if (failed_) return false;
  if (output_failed_) {
    failed_ = true;  // no answer is at fault: the failure stays kNone
    return false;
  }
  if (SkipWhiteSpace()) return true;
  Fail(Scan::kEnded);
  return false;
}

bool Console::AtEnd() {
  if (failed_ || output_failed_) return true;
  return !SkipWhiteSpace();
}

void Console::ReadNumber(float& field) {
  if (!AnswerWaiting()) return;
  const Scan scan = ScanNumber(field, whole_);
  if (scan != Scan::kTaken) Fail(scan);
}

void Console::ReadCharacter(char& field) {
  if (!AnswerWaiting()) return;
  field = static_cast<char>(Peek());
  Take();
}

Console::Scan Console::ScanAnswer(float& field, const std::optional<Offered>& offered) {
  float value = field;
  // Asked again at a terminal, a number must be whole there too.
  const Scan scan = ScanNumber(value, whole_ || hints_ != nullptr);
  if (scan != Scan::kTaken) return scan;
  if (strict_ && offered) {
    // The digits as typed, compared exactly: a count beyond what a float
    // holds whole would be another number once stored.
    const bool digits = !answer_cut_ && !answer_.empty() && answer_.size() <= 12 &&
                        answer_.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return Scan::kNotOffered;
    double exact = 0;
    for (const char c : answer_) exact = exact * 10 + (c - '0');
    if (exact < offered->low || exact > offered->high) return Scan::kNotOffered;
  }
  field = value;
  return Scan::kTaken;
}

Console::Scan Console::ScanYesNo(char& field) {
  answer_.clear();
  answer_cut_ = false;
  for (int c = Peek(); c >= 0 && !IsWhiteSpace(c); c = Peek()) Keep(c);
  std::string word = answer_;
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (answer_cut_) return Scan::kNotOffered;
  if (word == "y" || word == "yes") {
    field = 'Y';
  } else if (word == "n" || word == "no") {
    field = 'N';
  } else {
    return Scan::kNotOffered;
  }
  return Scan::kTaken;
}

template <typename Words, typename Scanner>
void Console::Ask(std::initializer_list<std::string_view> prompt, bool prompt_shown,
                  const Words& offered, const Scanner& scan) {
  question_.assign(prompt.size() == 0 ? std::string_view() : *prompt.begin());
  for (;; prompt_shown = false) {
    if (!prompt_shown) {
      for (const std::string_view line : prompt) WriteLine(line);
    }
    if (!AnswerWaiting()) return;
    const Scan result = scan();
    if (result == Scan::kTaken) return;
    if (hints_ == nullptr) {
      Fail(result, result == Scan::kNotOffered ? offered() : std::string());
      return;
    }
    // The whole mistyped word is shown, then the rest of its line dropped.
    for (int c = Peek(); c >= 0 && !IsWhiteSpace(c); c = Peek()) Keep(c);
    const std::string found = Found(/*word=*/true);
    DropRestOfLine();
    // The hint says what the question takes: its codes, a whole number, Y
    // or N; a question that takes any number (the money) asks it plainly.
    const std::string takes = offered();
    if (result == Scan::kNotOffered) {
      hints_->Write(Message("\"" + found + "\" is not one of the answers; type " + takes));
    } else {
      hints_->Write(Message("\"" + found + "\" is not a number; type " +
                            (takes.empty() ? "it plainly, like 5000" : takes)));
    }
  }
}

void Console::AskNumber(std::initializer_list<std::string_view> prompt, float& field,
                        std::optional<Offered> offered, bool prompt_shown) {
  // Once answers must fit, a count has the bound a card could reach; below
  // it every whole number is a float exactly.
  if (strict_ && offered && offered->high > kLargestCount) offered->high = kLargestCount;
  // Said only when an answer does not fit: a plain run never pays for it.
  Ask(
      prompt, prompt_shown, [&] { return offered ? Describe(*offered) : std::string(); },
      [&] { return ScanAnswer(field, offered); });
}

void Console::AskCharacter(std::string_view prompt, char& field) {
  if (!strict_) {
    question_.assign(prompt);
    WriteLine(prompt);
    ReadCharacter(field);
    return;
  }
  Ask(
      {prompt}, false, [] { return std::string("Y or N"); }, [&] { return ScanYesNo(field); });
}

void Console::AskYesNoOrNumber(std::string_view prompt, int first, int last, char& field,
                               int& number) {
  field = 0;
  number = -1;
  Ask(
      {prompt}, false,
      [first, last] {
        return "Y or N, or the number of an answer to change (" + std::to_string(first) + " to " +
               std::to_string(last) + ")";
      },
      [&] {
        const Scan yes_no = ScanYesNo(field);
        if (yes_no == Scan::kTaken || answer_cut_) return yes_no;
        // The word is a number of an answer, written as digits.
        if (answer_.empty() || answer_.size() > 6 ||
            answer_.find_first_not_of("0123456789") != std::string::npos) {
          return Scan::kNotOffered;
        }
        int value = 0;  // six digits at most: no overflow
        std::from_chars(answer_.data(), answer_.data() + answer_.size(), value);
        if (value < first || value > last) return Scan::kNotOffered;
        number = value;
        return Scan::kTaken;
      });
}

std::string Describe(const Offered& offered) {
  // Whole numbers, written out in full.
  const auto whole = [](float value) {
    return std::to_string(static_cast<long long>(static_cast<double>(value)));
  };
  if (offered.codes != nullptr) {
    std::string text = whole(offered.low) + " to " + whole(offered.high) + ":";
    float code = offered.codes->first;
    for (const std::string_view name : offered.codes->names) {
      text += (code == offered.codes->first ? " " : ", ") + whole(code) + " ";
      text += name;
      code += 1;
    }
    return text;
  }
  // A count: from 0 up (to the largest a card may hold).
  if (offered.high >= kLargestCount) return "a whole number, like 3";
  return "a whole number from " + whole(offered.low) + " to " + whole(offered.high);
}

}  // namespace zr
