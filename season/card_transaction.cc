/*
 * Turns a card's computed figures into the text of one balanced journal transaction.
 * CardTransaction refuses figures that are not finite, writes the tag line from the table in
 * card_tags.h with TagNumber, takes the rounded amounts from CardMoneyOf and lays each out with
 * PostingText. The cash posting comes last, because it offsets all the others and asserts the new
 * balance. Nothing is kept between calls: the balance comes in as `before` and goes out as
 * `after`.
 */
#include "season/card_transaction.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "card/kinds.h"
#include "season/card_tags.h"
#include "season/money.h"
#include "season/seal.h"
#include "season/syntax.h"

namespace zr::season {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The kind of `card`'s type; nullptr for a type that calls no broadcast
// computation.
const CardKind* KindOf(const CardFigures& card) {
  // The match is exact, so a type that is NaN or lies between two codes finds no kind and leaves
  // nullptr.
  const CardKind* kind = nullptr;
  for (const CardKind& known : kCardKinds) {
    if (card.type == known.code) kind = &known;
  }
  return kind;
}

}  // namespace

std::string TagNumber(float value) {
  if (!std::isfinite(value)) return "?";
  char scientific[32];
  // Tries ever more digits until the text reads back as the same float: 0.478f stops at three,
  // "4.78e-01". Nine digits are enough for any finite float, so the last try needs no check.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(scientific, nullptr) == value) break;
  }
  // "-d.ddde±x" to plain notation.
  const std::string_view text = scientific;
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (IsDigit(c)) digits += c;
  }
  int exponent = 0;
  // from_chars takes a minus sign but rejects a plus, so "+03" is read from its first digit and
  // "-01" from its sign.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  std::string plain = negative ? "-" : "";
  // Places the point among the bare digits: "4.78e-01" gives point 0 and "0.478"; "1.25e+01" gives
  // point 2 and "12.5"; "1e+03" gives point 4 and three zeros after the 1.
  const int point = exponent + 1;  // digits before the point
  if (point <= 0) {
    plain += "0.";
    plain.append(static_cast<std::size_t>(-point), '0');
    plain += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    plain += digits;
    plain.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    plain.append(digits, 0, static_cast<std::size_t>(point));
    plain += '.';
    plain.append(digits, static_cast<std::size_t>(point));
  }
  if (digits == "0") plain = negative ? "-0" : "0";
  return plain;
}

std::string PostingText(std::string_view account, std::string_view amount, std::string_view rest) {
  constexpr std::size_t kColumn = 28;
  std::string line = "    ";
  line += account;
  // A longer account gets no padding, which also keeps the unsigned subtraction from wrapping. The
  // two blanks after it must stay: hledger needs them to tell the account from the amount.
  line.append(account.size() < kColumn ? kColumn - account.size() : 0, ' ');
  line += "  ";
  line += amount;
  line += rest;
  return line + "\n";
}

CardMoney CardMoneyOf(const CardFigures& card) {
  const CardKind* kind = KindOf(card);
  CardMoney money;
  money.gate = RoundToCents(Decimal::FromFloat(card.gate));
  money.merchandise = RoundToCents(Decimal::FromFloat(card.merchandise));
  money.arena = RoundToCents(Decimal::FromFloat(card.capacity));
  money.advertising = RoundToCents(Decimal::FromFloat(card.advertisingcost));
  // A kind without a revenue member posts 0, as does an unknown type.
  const float revenue = kind != nullptr && kind->revenue != nullptr ? card.*kind->revenue : 0;
  money.revenue = RoundToCents(Decimal::FromFloat(revenue));
  money.change = money.gate + money.merchandise - money.arena - money.advertising + money.revenue;
  return money;
}

std::optional<CardRecord> CardTransaction(const CardFigures& card, const Decimal& before,
                                          std::string_view date, std::string_view name,
                                          std::size_t number, std::string_view note) {
  // Only these figures turn a card down; another that is not finite is written as "?" in its tag.
  for (const float figure :
       {card.gate, card.merchandise, card.capacity, card.advertisingcost, card.housegate,
        card.TVRevenue, card.PPVRevenue, card.NetRevenue, card.newtotal, card.attendance}) {
    if (!std::isfinite(figure)) return std::nullopt;
  }
  const CardKind* kind = KindOf(card);  // none for a type that calls no broadcast computation
  std::string description =
      kind != nullptr ? std::string(kind->description) : "card of type " + TagNumber(card.type);
  if (!name.empty()) description = name;

  // The type tag goes first, so each later one can bring its own comma and blank, which
  // CardTagValuesOf needs to end one value and start the next name.
  std::string tags(kCardTagNames[kTypeTag]);
  tags += ':';
  tags += kind != nullptr ? kind->tag : kOtherCardType;
  const auto tag_text = [&tags](std::string_view tag_name, std::string_view value) {
    tags += ", ";
    tags += tag_name;
    tags += ':';
    tags += value;
  };
  for (const CardFigureTag& figure_tag : kCardFigureTags) {
    if (WrittenFor(figure_tag, card.type)) {
      tag_text(figure_tag.name, TagNumber(figure_tag.figure.In(card)));
    }
  }
  if (number != 0) tag_text(kCardTagNames[kCardTag], std::to_string(number));

  // Income is posted negative and costs positive; assets:cash takes the
  // opposite of their sum, so the transaction balances exactly.
  const auto [gate, merchandise, arena, advertising, revenue, card_change] = CardMoneyOf(card);
  // With 5000.004 before and a card change of -1432.70, rounding is -0.004, change -1432.704 and
  // after 3567.30.
  const Decimal rounding = RoundToCents(before) - before;
  const Decimal change = card_change + rounding;
  const Decimal after = before + change;

  std::string text = std::string(date) + " " + description + "\n    ; " + tags + "\n";
  if (!note.empty()) text += std::string(kNoteStart) + std::string(note) + "\n";
  text += PostingText("income:gate", Dollars(-gate));
  text += PostingText("income:merchandise", Dollars(-merchandise));
  text += PostingText("expenses:arena", Dollars(arena));
  text += PostingText("expenses:advertising", Dollars(advertising));
  // The revenue is already in the cash change, so a kind with a revenue member needs an account
  // too, or the postings would not sum to zero.
  if (kind != nullptr && !kind->account.empty())
    text += PostingText(kind->account, Dollars(-revenue));
  if (rounding.IsZero()) {
    text += PostingText(kCash, Dollars(change), " = " + Dollars(after));
  } else {
    // Only here does an amount keep more decimals than cents: the fraction
    // that brings an earlier version's balance to whole cents, and the
    // change that includes it. The balance after is whole cents.
    text += PostingText("income:rounding", ExactDollars(-rounding),
                        "  ; rounding:the balance of an earlier version, to whole cents");
    text += PostingText(kCash, ExactDollars(change), " = " + Dollars(after));
  }
  // Sealed gets the finished text, so any new line must be added above. The house gate leaves out
  // broadcast revenue and the rounding.
  return CardRecord{
      .text = Sealed(text), .after = after, .house_gate = gate + merchandise - arena - advertising};
}

}  // namespace zr::season
