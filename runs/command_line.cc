/*
 * Turns the arguments into Options in two stages. The first walks the words from left to right,
 * finds each option in one table and stores its flag or argument through a pointer to a member of
 * Options. The second tests which options may stand together and whether their texts are good; a
 * plan leaves it early, by a shorter set of rules. The first problem met is returned at once, with
 * the options filled only as far as they were read, so they are complete only after an empty
 * return.
 */
#include "runs/command_line.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "runs/runs.h"
#include "season/booker_text.h"

namespace zr::runs {
namespace {

// One option: its long name, its short letter (0 for none), and what its
// argument is (empty when it takes none).
struct Known {
  std::string_view name;
  char letter;
  // Shown in the usage error for a missing argument; its being empty is also what tells that the
  // option takes none.
  std::string_view argument;
  // Where the option puts what it says.
  bool Options::*flag;
  // In each row of kKnown one of the two pointers is set: the flag where the argument is empty,
  // the value where it is not. Take relies on this, since a row with neither would be written
  // through a null member pointer.
  std::optional<std::string> Options::*value;
};

// A new row is enough for an option to be read, but the options it may not stand with are listed
// by hand in ReadCommandLine. A new name can also make a prefix ambiguous that named one option
// alone.
constexpr Known kKnown[] = {
    {"journal", 'j', "a FILE", nullptr, &Options::journal},
    {"history", 0, "", &Options::history, nullptr},
    {"check", 0, "", &Options::check, nullptr},
    {"csv", 0, "", &Options::csv, nullptr},
    {"date", 0, "a date, YYYY-MM-DD", nullptr, &Options::date},
    {"name", 0, "a TEXT", nullptr, &Options::name},
    {"undo", 0, "", &Options::undo, nullptr},
    {"repair", 0, "", &Options::repair, nullptr},
    {"report", 0, "a FILE", nullptr, &Options::report},
    {"plan", 0, "", &Options::plan, nullptr},
    {"title", 0, "a TEXT", nullptr, &Options::title},
    {"note", 0, "a TEXT", nullptr, &Options::note},
    {"amend", 0, "a card's NUMBER", nullptr, &Options::amend},
    {"help", 'h', "", &Options::help, nullptr},
    {"version", 0, "", &Options::version, nullptr},
};

// The option `--NAME` names: the one of that name, else the one alone that
// NAME begins; nullptr, with `problem` saying why, when there is none.
const Known* LongOption(std::string_view name, std::string_view typed, std::string& problem) {
  const Known* found = nullptr;
  std::size_t begun = 0;
  std::string candidates;
  for (const Known& known : kKnown) {
    // A whole name wins at once, whatever rows were already counted as begun by it, so an option
    // whose name begins another's can still be typed.
    if (known.name == name) return &known;
    // An empty name, as in "--=x", would begin every option; passed over here, it ends as an
    // unknown option.
    if (name.empty() || !known.name.starts_with(name)) continue;
    found = &known;
    // The candidates are told in the table's order: "--re" may be '--repair' or '--report'.
    candidates += (begun++ == 0 ? "'--" : " or '--") + std::string(known.name) + "'";
  }
  if (begun == 0) {
    problem = "unknown option '" + std::string(typed) + "'";
    return nullptr;
  }
  if (begun > 1) {
    problem = "option '" + std::string(typed) + "' is ambiguous: it may be " + candidates;
    return nullptr;
  }
  return found;
}

const Known* ShortOption(char letter) {
  for (const Known& known : kKnown) {
    // The test for 0 keeps the rows without a letter from matching a zero character in the
    // argument.
    if (known.letter != 0 && known.letter == letter) return &known;
  }
  return nullptr;
}

void Take(const Known& known, std::string argument, Options& options) {
  // An option given twice is no error: the later argument replaces the earlier. An empty argument
  // still sets the value, so "--title=" counts as given.
  if (known.flag != nullptr) {
    options.*known.flag = true;
  } else {
    options.*known.value = std::move(argument);
  }
}

}  // namespace

std::string ReadCommandLine(const std::vector<std::string>& arguments, Options& options) {
  std::optional<std::string> operand;  // the first, told once the options are good
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& typed = arguments[i];
    // A lone "-" is too short for an option and counts as an operand; after "--report" it is taken
    // as the argument and does not come here.
    if (options_end || typed.size() < 2 || typed.front() != '-') {
      if (!operand) operand = typed;
      continue;
    }
    if (typed == "--") {
      options_end = true;
      continue;
    }
    // Gives `known` its argument: `attached`, when one was written with the
    // option, else the next argument; the usage error when there is none.
    const auto give = [&](const Known& known, std::optional<std::string> attached,
                          const std::string& named) -> std::string {
      // An argument attached but empty, as in "--title=", is present and does not take the next
      // word.
      if (!attached) {
        if (i + 1 == arguments.size()) {
          return "option '" + named + "' needs an argument (" + std::string(known.argument) + ")";
        }
        // The next word is taken whatever it looks like, even "--history" or "--". Moving the
        // loop's own index keeps that word from being read again as an option.
        attached = arguments[++i];
      }
      Take(known, std::move(*attached), options);
      return {};
    };
    if (typed.starts_with("--")) {
      const std::size_t equals = typed.find('=');
      // The first '=' ends the name: in "--journal=a=b" it is at 9, so 7 characters from 2 give
      // "journal", and "a=b" is the argument. Without one, npos - 2 is still far past the end, and
      // substr stops at the end of the word.
      const std::string_view name = std::string_view(typed).substr(2, equals - 2);
      std::string problem;
      const Known* known = LongOption(name, typed, problem);
      if (known == nullptr) return problem;
      if (known->argument.empty()) {
        // Refused even with nothing after the '=', as in "--history=".
        if (equals != std::string::npos) return "option '" + typed + "' takes no argument";
        Take(*known, {}, options);
        continue;
      }
      problem =
          give(*known,
               equals == std::string::npos ? std::nullopt : std::optional(typed.substr(equals + 1)),
               typed);
      if (!problem.empty()) return problem;
      continue;
    }
    // Short options, one or more run together; one that takes an argument
    // takes the rest of the word or the next argument.
    for (std::size_t k = 1; k < typed.size(); ++k) {
      const std::string letter = std::string("-") + typed[k];
      const Known* known = ShortOption(typed[k]);
      if (known == nullptr) return "unknown option '" + letter + "'";
      if (known->argument.empty()) {
        Take(*known, {}, options);
        continue;
      }
      // In "-hjFILE" the h is a flag and the j takes "FILE"; in "-jh" the h is the journal's path,
      // not an option.
      const std::string problem = give(
          *known, k + 1 < typed.size() ? std::optional(typed.substr(k + 1)) : std::nullopt, letter);
      if (!problem.empty()) return problem;
      // The rest of the word was the argument, or the word had ended, so no letters are left to
      // read.
      break;
    }
  }
  if (operand) return "extra operand '" + *operand + "'";

  // A plan asks the card and records nothing; --csv and --report are its
  // views, with or without a season.
  if (options.plan) {
    if (options.history || options.check || options.undo || options.date || options.name) {
      return "option '--plan' records nothing: it takes no '--history', '--check', '--undo', "
             "'--date' or '--name'";
    }
    if (options.csv && options.report) {
      return "option '--plan' writes one view: '--csv' or '--report', not both";
    }
    if (options.title || options.note) {
      return "option '--plan' records nothing: it takes no '--title' or '--note'";
    }
    // Leaves before the rules below, so a plan is not asked for a journal.
    return {};
  }

  // The first of these given, in this order and not in the typed one, is named. --csv is left out
  // because it needs --history or --plan, and --history is itself tested here.
  for (const auto& [given, name] :
       {std::pair{options.history, "--history"}, std::pair{options.check, "--check"},
        std::pair{options.undo, "--undo"}, std::pair{options.repair, "--repair"},
        std::pair{options.date.has_value(), "--date"},
        std::pair{options.name.has_value(), "--name"},
        std::pair{options.report.has_value(), "--report"},
        std::pair{options.title.has_value(), "--title"},
        std::pair{options.note.has_value(), "--note"},
        std::pair{options.amend.has_value(), "--amend"}}) {
    if (given && !options.journal) {
      return std::string("option '") + name + "' needs '--journal FILE'";
    }
  }
  if (options.csv && !options.history) return "option '--csv' needs '--history' or '--plan'";
  if (options.amend) {
    if (options.history || options.check || options.report || options.undo || options.date ||
        options.name || options.plan || options.title || options.note) {
      return "option '--amend' takes no '--history', '--check', '--report', '--undo', '--date', "
             "'--name', '--plan', '--title' or '--note': it corrects a recorded card, which keeps "
             "its date, name and note";
    }
    const std::string& number = *options.amend;
    // Digits alone pass, so "+5" and " 5" are refused, as are "0" and "000", which have no digit
    // but 0. Leading zeros are accepted: "007" is card 7.
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos ||
        number.find_first_not_of('0') == std::string::npos) {
      return "option '--amend': '" + number +
             "' is no card's number (--history shows each card's, from 1)";
    }
    // At most nine digits, checked above: from_chars cannot fail or overflow.
    std::from_chars(number.data(), number.data() + number.size(), options.amend_card);
  }
  if (options.history && (options.undo || options.date || options.name)) {
    return "option '--history' records nothing: it takes no '--undo', '--date' or '--name'";
  }
  // A pair that may not stand together is told by the first rule that lists it: --history with
  // --check passes the rule above and is told here, as a mistake of --check.
  if (options.check && (options.history || options.undo || options.date || options.name)) {
    return "option '--check' asks and records nothing: it takes no '--history', '--undo', "
           "'--date' or '--name'";
  }
  if (options.report &&
      (options.history || options.check || options.undo || options.date || options.name)) {
    return "option '--report' records nothing: it takes no '--history', '--check', '--undo', "
           "'--date' or '--name'";
  }
  if (options.repair &&
      (options.history || options.check || options.undo || options.date || options.name ||
       options.report || options.plan || options.title || options.note || options.amend)) {
    return "option '--repair' only repairs the journal: it takes no other season option";
  }
  // --date is not refused with --undo, so a reversal may be given a date.
  if (options.undo && options.name) {
    return "option '--undo' takes no '--name': a reversal is named after its card";
  }
  // The date's text is looked at only after the rules on what it may stand with, so a misplaced
  // --date is told as misplaced even when its text is bad too.
  if (options.date) {
    if (const std::string problem = CheckCardDate(*options.date); !problem.empty()) {
      return "option '--date': " + problem;
    }
  }
  if (options.name) {
    if (const std::string problem = season::NameProblem(*options.name); !problem.empty()) {
      return "option '--name': " + problem;
    }
  }
  if (options.note) {
    if (options.history || options.check || options.undo || options.report) {
      return "option '--note' goes with a card run: it takes no '--history', '--check', "
             "'--undo' or '--report'";
    }
    if (const std::string problem = season::NoteProblem(*options.note); !problem.empty()) {
      return "option '--note': " + problem;
    }
  }
  if (options.title) {
    // Unlike a note, a title may stand with --report, so that option is not tested here.
    if (options.history || options.check || options.undo) {
      return "option '--title' goes with a card run, alone with '--journal', or with "
             "'--report': it takes no '--history', '--check' or '--undo'";
    }
    if (const std::string problem = season::TitleProblem(*options.title); !problem.empty()) {
      return "option '--title': " + problem;
    }
  }
  return {};
}

}  // namespace zr::runs
