#!/usr/bin/env python3
"""The season journal read as hledger reads it, held against hledger itself.

The forms drawn are those doc/bookkeeping.md lists as read and as refused
(under "Your own entries in the season's file"), each named in the log by
its family and form.

Generates random hand-kept season journals from seeds (every form those lists
name as read or refused, and the near misses around them: spaces, tabs and
Unicode spaces around every token, comment lines and blocks and their ends,
codes, marks and `;` glued or spaced, parentheses and brackets, directives
with and without their indented lines, no final line feed, CRLF, a byte-order
mark), with the program's own cards before, between and after the hand
entries: each card is recorded by running the program on the journal written
so far, or, where the program refuses that, spliced in from a card it
recorded earlier with its assertion made to fit. Then, for every journal:

- hledger's reading: `hledger -f F check` and
  `LANG=C.UTF-8 hledger -f F balance '^assets:cash$'`, shown to 40 decimals
  whatever the journal's own display directives say;
- the program's reading: the balance a card run on F starts from (the change
  of assets:cash its card posts, taken from the balance that card asserts, to
  every decimal), the balance `--check` says, and the total of `--history`;
- what the program then wrote: `hledger check` and hledger's balance of the
  journal with the card, against the total the program says, and the same
  after `--undo` of that card on every third journal.

- the plain reader's (`--reader`, tests/read_journal.cc): the journal read
  by the plain reader and the fast one, which must agree entry for entry,
  and the plain reading alone held against hledger as the program's is.

A journal the program reads must be one hledger reads, to the same balance; a
refusal must name its line; nothing may crash. Any difference fails the run
and prints the journal. The log counts each form drawn, so that a generator
of mostly broken journals cannot pass by refusal: at least half the journals
must be ones hledger accepts.

  tests/journal_differential.py --program build/release/zalvo-rindel \\
      --reader build/release/tests/read_journal --fixed 1500 --random 500

Seeds: journal i of seed S is generated from the string "S/i" alone, so a
journal that fails is generated again by `--seed S --first i --count 1`.
"""

import argparse
import collections
import concurrent.futures
import datetime
import decimal
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

D = decimal.Decimal
decimal.getcontext().prec = 300

# Shown to this many decimals, hledger's balance cannot round away a
# difference: the generator writes no amount with more than 30.
PINNED = "$1." + "0" * 40

# What Haskell's isSpace takes as a space besides the space and the tab (the
# Unicode space separators), and look-alikes that are no space to it.
UNICODE_SPACES = ["\u00a0", "\u2002", "\u2003", "\u2009", "\u202f", "\u3000", "\u1680",
                  "\u2000", "\u205f"]
NOT_SPACES = ["\u200b", "\u2060", "\ufeff"]

# Piped answers of one card of each type, after the total.
CARD_ANSWERS = {
    "house": "3 5 1 1 1 1 1 0 0 1 1 N 0 4 1",
    "tv": "2 6 2 1 1 0 0 0 1 0 0 Y 1 5 4 3",
    "ppv": "1 5 1 1 1 1 1 0 0 1 1 N 0 4 1 2 Y N",
    "internet": "4 3 0 0 1 1 1 0 0 0 0 N 0 2 0",
}

# The families of forms whose near misses a journal draws most.
FAMILIES = ["date", "date order", "gap", "separator", "indent", "comment", "comment lead", "amount", "assertion",
            "between", "header", "description", "account", "blank", "virtual", "commodity",
            "comment line", "block", "directive", "file"]

BASE_DATE = datetime.date(2024, 1, 2)

PLAIN_ACCOUNTS = ["expenses:wrestlers", "expenses:fuel", "income:sponsor", "liabilities:loan",
                  "assets:bank", "expenses:wrestlers pay", "income:merchandise", "equity:owner",
                  "expenses:arena", "Expenses:Ring Crew"]


def money_cents(value):
    """A value rounded to the cent as the program writes money: $1,234.50."""
    cents = value.quantize(D("0.01"), rounding=decimal.ROUND_HALF_EVEN)
    sign = "-" if cents < 0 else ""
    whole, fraction = f"{abs(cents):.2f}".split(".")
    return f"{sign}${int(whole):,}.{fraction}"


def shortened(value):
    """Money too long for its column, as the history shortens it: $10.0M."""
    magnitude = abs(float(value))
    for unit, suffix in ((1e12, "T"), (1e9, "B"), (1e6, "M"), (1e3, "K")):
        if unit <= magnitude < unit * 1000:
            return f"{'-' if value < 0 else ''}${magnitude / unit:.1f}{suffix}"
    return None


def plain(value):
    """A decimal's digits without an exponent or trailing zeros: 12.5, -3, 0."""
    text = format(value.normalize(), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def read_dollars(text):
    """$-1,432.70, -$5, $3567.300048828125 -> Decimal."""
    text = text.strip().replace(",", "")
    sign = 1
    if text.startswith("-"):
        sign, text = -sign, text[1:]
    text = text.removeprefix("$")
    if text.startswith("-"):
        sign, text = -sign, text[1:]
    return sign * D(text)


class Generator:
    """One hand-kept journal, drawn from `rng`; `program` records its cards."""

    def __init__(self, rng, program, workdir, long=False):
        self.rng = rng
        self.long = long  # a long season before the drawn entries
        self.program = program
        self.workdir = workdir
        # How often a near miss is drawn where one can be: none in three
        # journals of seven.
        self.tricky = rng.choice([0, 0, 0, 0.1, 0.2, 0.35, 0.5])
        # Near misses come mostly from one family of forms, so that one is
        # seen alone in journals hledger reads, not under another's error.
        self.focus = rng.choice(FAMILIES)
        self.forms = collections.Counter()
        self.text = ""
        self.balances = collections.defaultdict(D)  # as the journal means them
        self.date = BASE_DATE + datetime.timedelta(days=rng.randrange(200))
        self.latest = self.date
        self.point = False  # a point is declared the decimal mark of $
        self.year = None  # the year of a Y directive
        self.pool = []  # cards the program recorded, to splice
        self.ends_open = False  # the text ends inside a comment block

    # -- drawing -------------------------------------------------------------

    def form(self, name):
        self.forms[name] += 1

    def near(self, scale=1.0, family=None):
        if family != self.focus:
            scale *= 0.05
        return self.rng.random() < self.tricky * scale

    def pick(self, plain_forms, tricky_forms=(), scale=1.0):
        """(name, value) from the plain forms, or now and then a near miss."""
        family = plain_forms[0][0].split(":")[0]
        forms = tricky_forms if tricky_forms and self.near(scale, family) else plain_forms
        name, value = self.rng.choice(forms)
        self.form(name)
        return value

    def uspace(self):
        return self.rng.choice(UNICODE_SPACES)

    # -- tokens --------------------------------------------------------------

    def next_date(self):
        r = self.rng.random()
        if self.near(1.5, "date order"):
            self.form("date order: an entry dated before others above it")
            self.date -= datetime.timedelta(days=self.rng.randrange(1, 20))
        elif r < 0.3:
            pass  # the same day
        else:
            self.date += datetime.timedelta(days=self.rng.randrange(1, 6))
        self.latest = max(self.latest, self.date)
        return self.date

    def date_text(self, day):
        y, m, d = day.year, day.month, day.day
        if self.year == y and self.rng.random() < 0.6:
            return self.pick([("date: yearless after Y", f"{m:02d}/{d:02d}"),
                              ("date: yearless after Y", f"{m}-{d}")])
        return self.pick(
            [("date: YYYY-MM-DD", f"{y}-{m:02d}-{d:02d}"), ("date: YYYY/MM/DD", f"{y}/{m:02d}/{d:02d}"),
             ("date: YYYY.MM.DD", f"{y}.{m:02d}.{d:02d}"), ("date: one-digit month and day", f"{y}-{m}-{d}")],
            [("date: yearless without Y", f"{m:02d}/{d:02d}"), ("date: no day", f"{y}-02-30"),
             ("date: no month", f"{y}-13-{d:02d}"), ("date: two-digit year", f"{y % 100}-{m:02d}-{d:02d}"),
             ("date: mixed separators", f"{y}-{m:02d}/{d:02d}")], 0.3)

    def gap(self):
        """The blanks between two tokens of a line."""
        return self.pick([("gap: one space", " "), ("gap: spaces", "   "), ("gap: tab", "\t")],
                         [("gap: Unicode space", self.uspace()),
                          ("gap: space and Unicode space", " " + self.uspace())], 0.5)

    def separator(self):
        """Between an account and its amount."""
        return self.pick(
            [("separator: two spaces", "  "), ("separator: many spaces", " " * self.rng.randrange(3, 30)),
             ("separator: space and tab", " \t"), ("separator: two tabs", "\t\t")],
            [("separator: one space", " "), ("separator: one tab", "\t"), ("separator: two Unicode spaces", self.uspace() * 2),
             ("separator: space and Unicode space", " " + self.uspace()),
             ("separator: Unicode space and space", self.uspace() + " "),
             ("separator: zero-width space", "\u200b\u200b")])

    def indent(self):
        return self.pick(
            [("indent: four spaces", "    "), ("indent: two spaces", "  "), ("indent: one space", " "),
             ("indent: tab", "\t"), ("indent: space and tab", " \t")],
            [("indent: Unicode space", self.uspace()), ("indent: space and Unicode space", " " + self.uspace()),
             ("indent: none", "")], 0.5)

    def comment_text(self):
        return self.pick(
            [("comment: words", "paid in cash"), ("comment: tags", "who:all, paid:yes"),
             ("comment: empty", ""), ("comment: date-like tag", "mydate:2024-05-01"),
             ("comment: Unicode", "caf\u00e9 \u2014 ok")],
            [("comment: posting date tag", f"date:{self.date + datetime.timedelta(days=3)}"),
             ("comment: posting date2 tag", f"date2:{self.date + datetime.timedelta(days=3)}"),
             ("comment: bracketed date", f"[{self.date + datetime.timedelta(days=3)}]"),
             ("comment: date tag after Unicode space",
              "paid" + self.uspace() + f"date:{self.date + datetime.timedelta(days=3)}"),
             ("comment: Unicode spaces", "a" + self.uspace() + "b")], 0.5)

    def trailing_comment(self):
        """A comment after a header or a posting, or nothing."""
        if self.rng.random() < 0.7:
            return ""
        lead = self.pick([("comment lead: two spaces", "  ;"), ("comment lead: tab", "\t;"),
                          ("comment lead: spaces, no space after", "   ;")],
                         [("comment lead: one space", " ;"), ("comment lead: glued", ";"),
                          ("comment lead: Unicode space", self.uspace() * 2 + ";"),
                          ("comment lead: hash", "  #")])
        return lead + " " + self.comment_text()

    def amount_text(self, value, account):
        """A $ amount written as people write it, or a near miss."""
        negative = value < 0
        magnitude = abs(value)
        digits = plain(magnitude)
        whole, _, fraction = digits.partition(".")
        grouped = f"{int(whole):,}"
        cents = f"{magnitude:.2f}" if magnitude == magnitude.quantize(D("0.01")) else digits
        sign = "-" if negative else ""
        forms = [("amount: $-N", f"${sign}{digits}"), ("amount: two decimals", f"${sign}{cents}"),
                 ("amount: -$N", f"{sign}${digits}"), ("amount: $ N", f"$ {sign}{digits}"),
                 ("amount: thousands", f"${sign}{grouped}" + (f".{fraction}" if fraction else ".00"))]
        if negative:
            forms.append(("amount: - $N", f"- ${digits}"))
        else:
            forms.append(("amount: $+N", f"$+{digits}"))
        if whole == "0" and fraction:
            forms.append(("amount: $.N", f"${sign}.{fraction}"))
        if not fraction:
            forms.append(("amount: $N.", f"${sign}{digits}."))
            if magnitude >= 1000000:
                forms.append(("amount: $N,NNN,NNN", f"${sign}{grouped}"))
            if self.point and 1000 <= magnitude < 1000000:
                forms.append(("amount: $N,NNN after a declared point", f"${sign}{grouped}"))
        tricky = [("amount: $N,NNN undeclared", f"${sign}{grouped}") if 1000 <= magnitude < 1000000 and not fraction
                  else ("amount: no symbol", f"{sign}{digits}"),
                  ("amount: no symbol", f"{sign}{digits}"), ("amount: N $", f"{sign}{digits} $"),
                  ("amount: exponent", f"${sign}{digits}e0"),
                  ("amount: decimal comma", f"${sign}{whole},{fraction or '00'}"),
                  ("amount: price", f"${sign}{digits} @ 2 EUR"), ("amount: total price", f"${sign}{digits} @@ 1 EUR"),
                  ("amount: two signs", f"-${sign or '-'}{digits}"),
                  ("amount: space in the digits", f"${sign}1 {digits}"),
                  ("amount: lot", f"${sign}{digits} {{EUR 1}}"),
                  ("amount: Unicode space after $", f"${self.uspace()}{sign}{digits}")]
        return self.pick(forms, tricky, 0.6)

    def assertion_text(self, balance):
        op = self.pick([("assertion: =", " = "), ("assertion: ==", " == "), ("assertion: =*", " =* "),
                        ("assertion: glued", "=")],
                       [("assertion: ==*", " ==* "), ("assertion: Unicode space", self.uspace() + "= ")], 0.3)
        if self.near(0.3, "assertion"):
            self.form("assertion: does not hold")
            balance += D("0.01")
        return op + self.amount_text(balance, None)

    # -- entries -------------------------------------------------------------

    def emit(self, text):
        self.text += text

    def blank_lines(self):
        self.emit(self.pick([("between: blank line", "\n"), ("between: nothing", ""),
                             ("between: two blank lines", "\n\n"), ("between: line of spaces", "   \n")],
                            [("between: line of Unicode spaces", self.uspace() + "\n")], 0.3))

    def header(self):
        day = self.next_date()
        line = self.date_text(day)
        if self.rng.random() < 0.08:
            self.form("header: secondary date")
            line += "=" + self.date_text(day + datetime.timedelta(days=2)) if not self.near(1, "date") else "=2024-02-31"
        if self.near(0.2, "header"):
            line += self.pick([("header: ; glued to the date", ";paid late")])
            return line
        if self.rng.random() < 0.3:
            mark = self.pick([("header: status *", "*"), ("header: status !", "!")])
            line += self.gap() + mark
        if self.rng.random() < 0.2:
            code = self.pick([("header: code", "(1001)")], [("header: code not closed", "(1001")], 0.5)
            line += self.gap() + code
        line += self.gap() + self.pick(
            [("description: words", "wrestlers' pay"), ("description: sponsor", "sponsor"),
             ("description: Unicode", "caf\u00e9 cr\u00e8me"), ("description: empty", "")],
            [("description: Unicode space", "paid" + self.uspace() + "late")], 0.3)
        return line + self.trailing_comment()

    def account(self):
        if self.rng.random() < 0.45:
            return "assets:cash"
        return self.pick([("account: " + a, a) for a in PLAIN_ACCOUNTS],
                         [("account: sub-account of assets:cash", "assets:cash:petty"),
                          ("account: Unicode space inside", "expenses:wrestlers" + self.uspace() + "pay"),
                          ("account: two spaces inside", "expenses:wrestlers  pay"),
                          ("account: Assets:Cash", "Assets:Cash")], 0.3)

    def transaction(self):
        """A transaction of the journal's own, its assertions as it means them."""
        header = self.header()
        lines = [header]
        if self.rng.random() < 0.1:
            lines.append(self.indent() + ";" + " " + self.comment_text())
        count = self.rng.choice([2, 2, 2, 3, 3, 4])
        accounts = [self.account() for _ in range(count)]
        amounts = [D(self.rng.randrange(-500000, 500000)) / 100 for _ in range(count - 1)]
        if self.rng.random() < 0.05:
            self.form("amount: many decimals")
            amounts[0] = D(self.rng.randrange(1, 10 ** 12)) / D(10 ** self.rng.randrange(3, 13))
        amounts.append(-sum(amounts))
        blank = self.rng.randrange(count) if self.rng.random() < 0.5 else None
        assign = None
        if blank is not None and self.rng.random() < 0.15:
            # A balance assignment: one posting states the balance after it.
            choices = [i for i in range(count) if i != blank]
            assign = self.rng.choice(choices)
        running = dict(self.balances)
        for i in range(count):
            account = accounts[i]
            running[account] = running.get(account, D(0)) + amounts[i]
            status = ""
            if self.rng.random() < 0.1:
                status = self.pick([("posting: status *", "* "), ("posting: status !", "! "),
                                    ("posting: status glued", "*")])
            line = self.indent() + status + account
            if i == blank:
                self.form("posting: blank amount")
                line += self.pick([("blank: nothing after", ""), ("blank: spaces after", "   "),
                                   ("blank: tab after", "\t")],
                                  [("blank: Unicode spaces after", self.uspace() * 2)], 0.3)
            elif i == assign:
                self.form("posting: balance assignment")
                line += self.separator() + "= " + self.amount_text(running[account], account)
            else:
                line += self.separator() + self.amount_text(amounts[i], account)
                wants = 0.35 if account == "assets:cash" else 0.08
                if self.rng.random() < wants and blank is None:
                    line += self.assertion_text(self.inclusive(running, account))
            line += self.trailing_comment()
            lines.append(line)
            if self.rng.random() < 0.05:
                lines.append(self.indent() + "; " + self.comment_text())
        # Virtual postings now and then.
        if self.rng.random() < 0.12:
            kind = self.pick([("virtual: (account)", "()"), ("virtual: [account] pair", "[]")],
                             [("virtual: (assets:cash)", "(cash)"), ("virtual: [assets:cash]", "[cash]"),
                              ("virtual: two spaces inside", "( )"),
                              ("virtual: [account] tab comment", "[\t]")], 2)
            value = D(self.rng.randrange(1, 10000)) / 100
            if kind == "()":
                lines.append(self.indent() + "(budget:fuel)" + self.separator() + self.amount_text(-value, None))
            elif kind == "[]":
                lines.append(self.indent() + "[saving]" + self.separator() + self.amount_text(value, None))
                lines.append(self.indent() + "[checking]")
            elif kind == "(cash)":
                lines.append(self.indent() + "(assets:cash)" + self.separator() + self.amount_text(value, None))
            elif kind == "[cash]":
                lines.append(self.indent() + "[assets:cash]" + self.separator() + self.amount_text(value, None))
                lines.append(self.indent() + "[saving]")
            elif kind == "( )":
                lines.append(self.indent() + "(budget  fuel)" + self.separator() + self.amount_text(value, None))
            else:
                lines.append(self.indent() + "[saving]" + self.separator() + self.amount_text(value, None))
                lines.append(self.indent() + "[checking]\t; note")
        self.balances = collections.defaultdict(D, running)
        self.emit("\n".join(lines) + "\n")

    def inclusive(self, balances, account):
        return sum((v for a, v in balances.items() if a == account or a.startswith(account + ":")), D(0))

    def header_alone(self):
        """A transaction cut short: its date line and no posting."""
        self.form("entry: a header without postings")
        self.emit(self.header() + "\n")

    def check_transaction(self):
        """An assertion-only transaction on assets:cash."""
        self.form("entry: assertion-only")
        lines = [self.header(),
                 self.indent() + "assets:cash" + self.separator() + "$0" + self.assertion_text(
                     self.inclusive(self.balances, "assets:cash"))]
        self.emit("\n".join(lines) + "\n")

    def other_commodity(self):
        """Amounts of another commodity, or with no symbol, on other accounts."""
        value = D(self.rng.randrange(1, 100000)) / 100
        unit = self.pick([("commodity: EUR after", "{} EUR"), ("commodity: EUR before", "EUR {}"),
                          ("commodity: no symbol", "{}"), ("commodity: quoted", '{} "ring ropes"'),
                          ("commodity: EUR glued", "{}EUR")],
                         [("commodity: exponent", "{}E3"), ("commodity: price", "{} EUR @ $2"),
                          ("commodity: assertion", "{} EUR = {} EUR"), ("commodity: with $", "{} EUR $")])
        if self.near(0.5, "commodity"):
            value = D(self.rng.randrange(100000, 10000000)) / 100
            self.form("commodity: thousands comma")
            unit = unit.replace("{}", "{:,}")
        lines = [self.header(),
                 self.indent() + "assets:bank" + self.separator() + unit.format(value, value),
                 self.indent() + "equity:owner" + self.separator() + unit.format(-value, -value)]
        if self.near(1, "commodity"):
            self.form("commodity: on assets:cash")
            lines[1] = self.indent() + "assets:cash" + self.separator() + unit.format(value, value)
        elif self.near(0.5, "commodity"):
            self.form("commodity: blank assets:cash takes it")
            lines[2] = self.indent() + "assets:cash"
        elif self.rng.random() < 0.3:
            lines[2] = self.indent() + "equity:owner"
        self.emit("\n".join(lines) + "\n")

    def comment_lines(self):
        self.emit(self.pick(
            [("comment line: ;", "; a note\n"), ("comment line: #", "# a note\n"),
             ("comment line: *", "* a note\n"), ("comment line: indented ;", "  ; a note\n"),
             ("comment line: indented ; tab", "\t; a note\n")],
            [("comment line: %", "% a note\n"), ("comment line: indented #", "  # a note\n"),
             ("comment line: Unicode-indented ;", self.uspace() + "; a note\n")], 0.5))

    def comment_block(self):
        start = self.pick([("block: comment", "comment\n")],
                          [("block: comment with trailing spaces", "comment   \n"),
                           ("block: comment ; note", "comment  ; note\n")], 0.5)
        body = self.pick([("block: body", "anything at all\n$1,200\n2024-01-01 not read\n    assets:cash  $5\n"),
                          ("block: empty body", "")])
        if self.near(0.5, "block"):
            self.form("block: no end")
            self.emit(start + body)
            self.ends_open = True
            return
        end = self.pick([("block: end comment", "end comment\n")],
                        [("block: indented end", "  end comment\n"),
                         ("block: end with trailing spaces", "end comment  \n"),
                         ("block: end with trailing Unicode space", "end comment" + self.uspace() + "\n"),
                         ("block: end commentary", "end commentary\n"),
                         ("block: END COMMENT", "END COMMENT\n"),
                         ("block: end  comment", "end  comment\n")], 0.6)
        self.emit(start + body + end)
        if end.strip() != "end comment" or end.startswith(" "):
            self.ends_open = True  # for hledger the block may go on

    def directive(self):
        year = self.date.year
        choice = self.pick(
            [("directive: account", "account assets:cash\n"),
             ("directive: account with comment line", "account income:sponsor\n  ; who pays\n"),
             ("directive: account with comment", "account expenses:fuel  ; gas\n"),
             ("directive: payee", "payee The Armory\n"), ("directive: tag", "tag type\n"),
             ("directive: commodity $1,000.00", "commodity $1,000.00\n"),
             ("directive: commodity $ and format", "commodity $\n  format $1,000.00\n"),
             ("directive: commodity EUR", "commodity EUR\n"),
             ("directive: commodity 1.000,00 EUR", "commodity 1.000,00 EUR\n"),
             ("directive: decimal-mark .", "decimal-mark .\n"),
             ("directive: Y", f"Y {year}\n")],
            [("directive: include", "include other.journal\n"),
             ("directive: P", f"P {self.date} EUR $1.10\n"),
             ("directive: year", f"year {year}\n"),
             ("directive: Y of another year", f"Y {year + 1}\n"),
             ("directive: D", "D $1,000.00\n"),
             ("directive: alias", "alias cash=assets:cash\n"),
             ("directive: apply account", "apply account trip\n"),
             ("directive: decimal-mark ,", "decimal-mark ,\n"),
             ("directive: commodity $ and blank line", "commodity $\n   \n"),
             ("directive: commodity $1.000.000", "commodity $1.000.000\n"),
             ("directive: commodity $ and other subline", "commodity $\n  note money\n"),
             ("directive: account with indented posting", "account assets:cash\n    assets:cash  $5\n"),
             ("directive: periodic", "~ monthly\n    assets:cash  $5\n    income:sponsor\n"),
             ("directive: automated", "= expenses\n    (budget)  $1\n"),
             ("directive: Unicode space after the word", "account" + self.uspace() + "x\n")], 0.8)
        if choice.startswith(("commodity $1,000.00", "commodity $\n  format", "decimal-mark .")):
            self.point = True
        if choice.startswith("Y "):
            self.year = int(choice.split()[1])
        self.emit(choice)

    # -- cards ---------------------------------------------------------------

    def card_kind(self):
        return self.rng.choice(sorted(CARD_ANSWERS))

    def run_card(self, text, kind, total=None):
        """The journal after the program records a card of `kind` on `text`,
        or None when it does not."""
        path = os.path.join(self.workdir, "prefix.journal")
        if text is not None:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
        elif os.path.exists(path):
            os.unlink(path)
        answers = (f"{total} " if total is not None else "") + CARD_ANSWERS[kind] + "\n"
        result = run([self.program, "--journal", path, "--date", str(self.latest)], answers)
        if result.returncode != 0:
            return None
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()

    def take_card(self, before, after):
        """Counts the card the program appended in the journal's own terms."""
        card = after[len(before):]
        for account, amount in re.findall(r"^    (\S[^$\n]*?)\s{2,}(\$\S+)", card, re.M):
            self.balances[account] += read_dollars(amount)
        # The card alone, without an opening balance before it.
        self.pool.append(card[[m.start() for m in re.finditer(r"^\d", card, re.M)][-1]:])

    def card(self):
        kind = self.card_kind()
        recorded = None if self.ends_open else self.run_card(self.text, kind)
        if recorded is not None:
            self.form("card: recorded between entries")
            self.take_card(self.text, recorded)
            self.text = recorded
            return
        if not self.pool:
            return
        # Spliced from a card recorded before, its assertion made to fit.
        self.form("card: spliced")
        card = self.rng.choice(self.pool).lstrip("\n")
        day = self.next_date()
        card = re.sub(r"^\d{4}-\d\d-\d\d", str(day), card)
        change = D(0)
        for account, amount in re.findall(r"^    (\S[^$\n]*?)\s{2,}(\$\S+)", card, re.M):
            self.balances[account] += read_dollars(amount)
            if account == "assets:cash":
                change += read_dollars(amount)
        card = re.sub(r"= \$\S+", "= " + f"${plain(self.balances['assets:cash'])}", card)
        if not self.text.endswith("\n") and self.text:
            self.text += "\n"
        self.emit(card)

    def new_season(self):
        """The season opened by the program: its opening balance and a card."""
        self.form("start: a new season recorded by the program")
        total = self.rng.choice(["5000", "10000000.37", "250.5", "0", "1e3", "99999.995"])
        recorded = self.run_card(None, self.card_kind(), total)
        if recorded is None:
            raise RuntimeError("the program did not open a new season")
        self.take_card("", recorded)
        self.text = recorded

    def old_season(self):
        """A season as version 1.0.0 wrote it: floats' exact decimals."""
        self.form("start: a season of version 1.0.0")

        def exact(value):
            return D(struct.unpack("f", struct.pack("f", value))[0])

        total = exact(float(self.rng.choice(["5000", "3567.3", "12345.67"])))
        lines = [f"{self.date} opening balance", f"    equity:opening balances  ${plain(-total)}",
                 f"    assets:cash  ${plain(total)} = ${plain(total)}", ""]
        figures = {"income:gate": -exact(2957.5), "income:merchandise": -exact(709.8),
                   "expenses:arena": exact(5000.0), "expenses:advertising": exact(100.0)}
        change = -sum(figures.values())
        after = exact(float(total + change))
        rounding = after - total - change
        lines.append(f"{self.date} house show")
        lines.append("    ; type:house, matches:5, five:1, four:1, three:1, two:1, one:1, bad:0, dud:0, "
                     "gimmick:1, title:1, worldmatch:0, change:0, arenasize:4, advertising:1, attendance:1183")
        for account, value in figures.items():
            lines.append(f"    {account}  ${plain(value)}")
        lines.append(f"    income:rounding  ${plain(-rounding)}")
        lines.append(f"    assets:cash  ${plain(after - total)} = ${plain(after)}")
        self.balances["equity:opening balances"] -= total
        for account, value in figures.items():
            self.balances[account] += value
        self.balances["income:rounding"] -= rounding
        self.balances["assets:cash"] = after
        self.emit("\n".join(lines) + "\n")

    def long_season(self):
        """A long run of entries before the drawn ones: past the entries the
        book keeps for a check in date order (1,024), across many of the
        reader's batches. Drawn from no random number, so that the journals
        of a seed are the same with them or without."""
        self.form("start: a long season of 2,200 entries")
        lines = []
        for _ in range(2200):
            self.balances["assets:cash"] += D("1.25")
            self.balances["income:gate"] -= D("1.25")
            lines.append(f"{self.date} gate\n    assets:cash  $1.25 = ${plain(self.balances['assets:cash'])}\n"
                         "    income:gate\n")
        self.emit("\n".join(lines) + "\n")

    # -- the whole -----------------------------------------------------------

    def journal(self):
        start = self.rng.random()
        if start < 0.35:
            self.new_season()
        elif start < 0.45:
            self.old_season()
        else:
            self.form("start: hand entries")
        if self.long:
            self.long_season()
        for _ in range(self.rng.randrange(1, 9)):
            r = self.rng.random()
            if r < 0.45:
                self.transaction()
            elif r < 0.52:
                self.check_transaction()
            elif r < 0.6:
                self.comment_lines()
            elif r < 0.66:
                self.comment_block()
            elif r < 0.76:
                self.directive()
            elif r < 0.79:
                self.other_commodity()
            elif r < 0.8:
                self.header_alone()
            else:
                self.card()
            self.blank_lines()
        if self.rng.random() < 0.3:
            self.card()
        text = self.text
        if self.rng.random() < 0.06:
            self.form("file: CRLF line ends")
            text = text.replace("\n", "\r\n")
        if self.rng.random() < 0.05:
            self.form("file: byte-order mark")
            text = "\ufeff" + text
        if self.rng.random() < 0.1 and text.endswith("\n"):
            self.form("file: no final line feed")
            text = text.rstrip("\r\n")
        if self.near(0.1, "file"):
            self.form("file: non-space look-alike")
            text = text.replace("  ", " " + self.rng.choice(NOT_SPACES), 1)
        return text


def run(command, stdin="", env=None, timeout=30):
    return subprocess.run(command, input=stdin.encode(), capture_output=True, timeout=timeout,
                          env=env)


HLEDGER_ENV = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")


def hledger_balance(path):
    """(accepted, balance, output): hledger's balance of exactly assets:cash,
    a dict of commodity -> amount, every decimal pinned."""
    result = run(["hledger", "-f", path, "balance", "^assets:cash$", "-N", "-c", PINNED], env=HLEDGER_ENV)
    out = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        return False, None, out + result.stderr.decode("utf-8", "replace")
    amounts = {}
    for line in out.splitlines():
        # The query knows no case: Assets:Cash is another account, shown too.
        if not line.endswith("  assets:cash"):
            continue
        body = line.removesuffix("assets:cash").strip()
        if not body or body == "0":
            continue
        match = re.fullmatch(r"(-?)\$(-?[\d,]*\.?\d*)", body)
        if match:
            value = D(match.group(2).replace(",", "") or "0")
            amounts["$"] = amounts.get("$", D(0)) + (-value if match.group(1) else value)
        else:
            amounts[body] = amounts.get(body, D(0)) + 1
    return True, amounts, out


def hledger_check(path):
    result = run(["hledger", "-f", path, "check"], env=HLEDGER_ENV)
    return result.returncode == 0, result.stderr.decode("utf-8", "replace")


def cash_of(amounts):
    """The $ balance when hledger's balance holds no other commodity."""
    if any(key != "$" for key in amounts):
        return None
    return amounts.get("$", D(0))


LINE_NAMED = re.compile(r", line \d+: ")
ENDED = re.compile(r"the total is now (-?\$[\d,]+\.\d\d)")
ASSERTED = re.compile(r"^    assets:cash\s+(\S+) = (\S+)$", re.M)


def card_reading(program, path, latest, kind="house"):
    """The program's card run on `path`: (status, stdout, stderr, balance read,
    total said, whether it asked for the total)."""
    answers = CARD_ANSWERS[kind]
    result = run([program, "--journal", path, "--date", str(latest)], answers + "\n")
    out = result.stdout.decode("utf-8", "replace")
    asked = "(the balance of assets:cash in" not in out
    if asked and result.returncode != 0 and "What is your current total ?" in out:
        result = run([program, "--journal", path, "--date", str(latest)], "5000 " + answers + "\n")
        out = result.stdout.decode("utf-8", "replace")
    return result, out, asked


PLAIN_GOOD = re.compile(r"good cash (-?[\d.]+) (?:seen|unseen) last ")


def plain_reading(reader, path, accepted, theirs, fail, outcome):
    """Holds the plain reader's reading of `path` against the fast reader's
    and against hledger's (`accepted`, `theirs`)."""
    result = run([reader, path])
    out = result.stdout.decode("utf-8", "replace")
    lines = out.splitlines()
    if result.returncode != 0 or len(lines) < 2:
        fail("the plain reader fails", out + result.stderr.decode("utf-8", "replace"))
        return
    outcome["plain"] = lines[0].startswith("good ")
    outcome["agree"] = lines[1] == "agree"
    if not outcome["agree"]:
        fail("the plain and fast readers differ", out)
        return
    good = PLAIN_GOOD.match(lines[0])
    if outcome["plain"] and not accepted:
        fail("the plain reader reads what hledger rejects", lines[0])
    elif good and D(good.group(1)) != (theirs if theirs is not None else D("NaN")):
        fail("the plain reader reads another balance", f"{lines[0]}; hledger {theirs}")
    elif not outcome["plain"] and not re.match(r"refused line [1-9]\d*: ", lines[0]):
        fail("the plain reader refuses without a line", lines[0])


def check_journal(program, seed, index, keep, reader=None):
    """Generates journal `index` of `seed` and compares the readings: a dict
    of what was seen, with `failure` set on a difference."""
    rng = random.Random(f"{seed}/{index}")
    work = tempfile.mkdtemp(prefix="zr-diff-")
    try:
        # One journal in 25 is long.
        generator = Generator(rng, program, work, long=index % 25 == 12)
        text = generator.journal()
        path = os.path.join(work, "season.journal")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        outcome = {"seed": seed, "index": index, "forms": generator.forms, "text": text, "failure": None,
                   "hledger": None, "program": None, "plain": None, "agree": None, "notes": []}

        def fail(kind, detail):
            outcome["failure"] = kind
            outcome["notes"].append(detail)

        checked, check_error = hledger_check(path)
        accepted, amounts, hledger_out = hledger_balance(path)
        outcome["hledger"] = accepted
        if checked != accepted:
            fail("hledger's check and balance disagree", check_error + hledger_out)
            return outcome
        if not accepted:
            reason = [line for line in hledger_out.splitlines() if line.strip() and "|" not in line and "^" not in line]
            outcome["rejection"] = re.sub(r"[\d:]+|\(.*?\)|\"[^\"]*\"", "", " ".join(reason[1:3] or reason[:1]))[:70]
        theirs = cash_of(amounts) if accepted else None
        if reader is not None:
            plain_reading(reader, path, accepted, theirs, fail, outcome)

        # --check reads the journal as a card run does, and says its balance.
        check = run([program, "--journal", path, "--check"])
        check_out = check.stdout.decode("utf-8", "replace")
        shutil.copy(path, path + ".card")
        card_path = path + ".card"
        result, out, asked = card_reading(program, card_path, generator.latest)
        err = result.stderr.decode("utf-8", "replace")
        if result.returncode not in (0, 1):
            fail("crash", f"status {result.returncode}\n{err}")
            return outcome
        if check.returncode != result.returncode and "ends with a transaction dated" not in err:
            fail("--check and the card run disagree", check_out + check.stderr.decode("utf-8", "replace") + err)
            return outcome
        if result.returncode == 1:
            outcome["program"] = False
            if not LINE_NAMED.search(err) and "ends with a transaction dated" not in err:
                fail("refused without a line", err)
            else:
                first = re.sub(r".*line \d+: ", "", err.splitlines()[0])
                outcome["refusal"] = re.sub(r"\$?[\d.,:-]+|\(.*?\)|\"[^\"]*\"", "", first)[:70]
            return outcome
        outcome["program"] = True
        if not accepted:
            fail("read although hledger rejects it", "hledger:\n" + hledger_out)
            return outcome
        with open(card_path, encoding="utf-8", newline="") as f:
            written = f.read()
        said = ENDED.search(out)
        cards = ASSERTED.findall(written[len(text) - 1:] if text else written)
        if not said or not cards:
            fail("no card written", out + err)
            return outcome
        change, after = (read_dollars(x) for x in cards[-1])
        if asked:
            ours = None
            if theirs not in (None, D(0)):
                fail("read to a different balance", f"the program found no balance; hledger {amounts}")
        else:
            ours = after - change
            if theirs is None or ours != theirs:
                fail("read to a different balance", f"program {ours}, hledger {amounts}")
        # --check says every decimal, as hledger does when asked for all.
        checked_cash = re.search(r"assets:cash (-?\$[\d,]+\.\d+)$", check_out.strip())
        checked = read_dollars(checked_cash.group(1)) if checked_cash else None
        if checked != (theirs if not asked else None):
            if not (asked and "no assets:cash posting yet" in check_out):
                fail("--check says another balance", f"{check_out.strip()}; hledger {amounts}")
        if read_dollars(said.group(1)) != after:
            fail("the total said is not the total asserted", f"{said.group(1)} against {after}")
        if not asked:
            history = run([program, "--journal", path, "--history"], env=dict(os.environ, COLUMNS="200"))
            rows = history.stdout.decode("utf-8", "replace").split("\n\n")[0].splitlines()
            total = rows[-1].split()[-1] if history.returncode == 0 and len(rows) > 1 else None
            if total not in (money_cents(theirs), shortened(theirs)):
                fail("history's total differs", f"history {total}, hledger {money_cents(theirs)}\n"
                     + history.stderr.decode("utf-8", "replace"))
        accepted_after, amounts_after, out_after = hledger_balance(card_path)
        if not accepted_after or cash_of(amounts_after) != after:
            fail("the card written does not hold in hledger", f"said {after}; hledger:\n{out_after}")
            return outcome
        if index % 3 == 0:
            undo = run([program, "--journal", card_path, "--undo", "--date", str(generator.latest)])
            undone = ENDED.search(undo.stdout.decode("utf-8", "replace"))
            if undo.returncode != 0 or not undone:
                fail("the card cannot be undone", undo.stderr.decode("utf-8", "replace"))
                return outcome
            accepted_undo, amounts_undo, out_undo = hledger_balance(card_path)
            with open(card_path, encoding="utf-8", newline="") as f:
                reversal = ASSERTED.findall(f.read()[len(written):])
            undone_cash = cash_of(amounts_undo) if accepted_undo else None
            if (not reversal or undone_cash is None or undone_cash != read_dollars(reversal[-1][1])
                    or money_cents(undone_cash) != undone.group(1)):
                fail("the reversal written does not hold in hledger", f"said {undone.group(1)}; hledger:\n{out_undo}")
        return outcome
    finally:
        if keep is None:
            shutil.rmtree(work, ignore_errors=True)
        else:
            os.makedirs(keep, exist_ok=True)
            shutil.move(work, os.path.join(keep, f"{seed}-{index}"))


def visible(text):
    """The journal with its invisible characters named: tabs, CR, Unicode."""
    out = []
    for line in text.split("\n"):
        shown = ""
        for c in line:
            if c == "\t":
                shown += "<TAB>"
            elif c == "\r":
                shown += "<CR>"
            elif ord(c) > 126 and (c in UNICODE_SPACES or c in NOT_SPACES):
                shown += f"<U+{ord(c):04X}>"
            else:
                shown += c
        out.append(shown)
    return "\n".join(f"{n:4} | {line}" for n, line in enumerate(out, 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--reader", help="tests/read_journal as built (by default beside the program)")
    parser.add_argument("--fixed", type=int, default=0, help="journals from the fixed seed 1")
    parser.add_argument("--random", type=int, default=0, help="journals from a seed chosen now")
    parser.add_argument("--seed", help="with --count: journals from this seed")
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--count", type=int, default=0)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--keep", help="keep every journal's files under this folder")
    parser.add_argument("--list", action="store_true", help="a line for each journal")
    parser.add_argument("--show", type=int, default=5, help="failures printed in full")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    reader = args.reader or os.path.join(os.path.dirname(program), "tests", "read_journal")
    if not os.path.exists(reader):
        if args.reader:
            print(f"no plain reader at {reader}")
            return 1
        print(f"THE PLAIN READER IS NOT HELD: no {reader} (build the tests, or give --reader)")
        reader = None
    else:
        reader = os.path.abspath(reader)
    work = [("1", i) for i in range(args.fixed)]
    if args.random:
        chosen = str(random.SystemRandom().randrange(10 ** 9))
        print(f"per-run seed: {chosen} (again: --seed {chosen} --count {args.random})", flush=True)
        work += [(chosen, i) for i in range(args.random)]
    if args.seed is not None:
        work += [(args.seed, i) for i in range(args.first, args.first + args.count)]
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        outcomes = list(pool.map(lambda job: check_journal(program, job[0], job[1], args.keep, reader), work))
    elapsed = time.monotonic() - started

    drawn = collections.Counter()
    journals = collections.Counter()
    accepted_with = collections.Counter()
    for outcome in outcomes:
        drawn.update(outcome["forms"])
        journals.update(outcome["forms"].keys())
        if outcome["hledger"]:
            accepted_with.update(outcome["forms"].keys())
    print(f"{'form':58} {'drawn':>6} {'journals':>8} {'hledger reads':>13}")
    for name in sorted(drawn):
        print(f"{name:58} {drawn[name]:6} {journals[name]:8} {accepted_with[name]:13}")
    total = len(outcomes)
    hledger = sum(1 for o in outcomes if o["hledger"])
    ours = sum(1 for o in outcomes if o["program"])
    both = sum(1 for o in outcomes if o["program"] and o["hledger"])
    print(f"\n{total} journals in {elapsed:.1f} s: hledger reads {hledger}, the program reads {ours} "
          f"(both {both}); the program refuses {hledger - both} that hledger reads:")
    if reader is not None:
        plain = sum(1 for o in outcomes if o["plain"])
        agreed = sum(1 for o in outcomes if o["agree"])
        print(f"  the plain reader reads {plain} (hledger reads {sum(1 for o in outcomes if o['plain'] and o['hledger'])} "
              f"of them); it and the fast reader agree on {agreed} of {total}")
    refusals = collections.Counter(o.get("refusal", "") for o in outcomes if o["hledger"] and not o["program"])
    for refusal, count in refusals.most_common(15):
        print(f"  {count:5}  {refusal}")
    print("hledger rejects:")
    rejections = collections.Counter(o.get("rejection", "") for o in outcomes if not o["hledger"])
    for rejection, count in rejections.most_common(12):
        print(f"  {count:5}  {rejection}")
    if args.list:
        for o in outcomes:
            print(f"{o['seed']}/{o['index']}: hledger {o['hledger']} program {o['program']} "
                  f"{o.get('refusal', '')}{o.get('rejection', '')}")
    failures = [o for o in outcomes if o["failure"]]
    kinds = collections.Counter(o["failure"] for o in failures)
    for kind in ["read to a different balance", "read although hledger rejects it", "refused without a line",
                 "crash"]:
        print(f"{kind}: {kinds.pop(kind, 0)}")
    for kind, count in kinds.items():
        print(f"{kind}: {count}")
    for outcome in failures[:args.show]:
        print(f"\n== {outcome['failure']}: --seed {outcome['seed']} --first {outcome['index']} --count 1")
        for note in outcome["notes"]:
            print(note.rstrip())
        print(visible(outcome["text"]))
    if len(failures) > args.show:
        print(f"\n... and {len(failures) - args.show} more")
    good = not failures and 2 * hledger >= total
    if 2 * hledger < total:
        print("fewer than half the journals are ones hledger reads")
    print("\n" + ("no differences" if good else "DIFFERENCES FOUND"))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
