/* The yardstick of the season benchmark: the least a program must do to
 * check a season journal's balances, written plainly in C. It reads the
 * file in pieces, finds each line end with memchr, splits each posting's
 * account at two spaces, reads its $ amount as whole cents, adds it to the
 * account's balance in a small hash table and compares each "= $X"
 * assertion. It reads nothing else (no dates, no directives, no blank
 * amounts), so the calculator's own check, which reads everything, is timed
 * against it.
 *
 *   reference_pass FILE  -> "N postings, M assertions, assets:cash $C" on
 *                           the standard output; status 1 on a failed
 *                           assertion or an unreadable file. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kPiece = 64 * 1024, kLongest = 4096, kSlots = 1024 };

struct Account {
  char name[64];
  size_t length;
  int64_t cents;
};

static struct Account accounts[kSlots];

static struct Account* Find(const char* name, size_t length) {
  uint64_t hash = 1469598103934665603u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ (unsigned char)name[i]) * 1099511628211u;
  if (length >= sizeof accounts[0].name) length = sizeof accounts[0].name - 1;
  for (size_t slot = hash % kSlots;; slot = (slot + 1) % kSlots) {
    struct Account* account = &accounts[slot];
    if (account->length == 0) {
      memcpy(account->name, name, length);
      account->length = length;
      return account;
    }
    if (account->length == length && memcmp(account->name, name, length) == 0) return account;
  }
}

/* "$-1432.70", "-$5", "$5000.5" as cents; the end of what it read in *end. */
static int64_t Cents(const char* at, const char* line_end, const char** end) {
  int negative = 0;
  if (at < line_end && *at == '-') negative = 1, ++at;
  if (at < line_end && *at == '$') ++at;
  if (at < line_end && *at == '-') negative = 1, ++at;
  int64_t cents = 0;
  while (at < line_end && *at >= '0' && *at <= '9') cents = cents * 10 + (*at++ - '0');
  int decimals = 0;
  if (at < line_end && *at == '.') {
    ++at;
    while (at < line_end && *at >= '0' && *at <= '9') {
      if (decimals < 2) cents = cents * 10 + (*at - '0');
      ++decimals, ++at;
    }
  }
  for (; decimals < 2; ++decimals) cents *= 10;
  *end = at;
  return negative ? -cents : cents;
}

static long postings, assertions;

/* One line; 0 when an assertion fails. */
static int Line(const char* line, const char* end) {
  if (line == end || (*line != ' ' && *line != '\t')) return 1;
  while (line < end && (*line == ' ' || *line == '\t')) ++line;
  if (line == end || *line == ';') return 1;
  const char* account = line;
  while (line + 1 < end && !(line[0] == ' ' && line[1] == ' ')) ++line;
  if (line + 1 >= end) return 1; /* no amount */
  const size_t length = (size_t)(line - account);
  while (line < end && *line == ' ') ++line;
  struct Account* balance = Find(account, length);
  balance->cents += Cents(line, end, &line);
  ++postings;
  while (line < end && *line == ' ') ++line;
  if (line < end && *line == '=') {
    ++line;
    while (line < end && *line == ' ') ++line;
    ++assertions;
    if (Cents(line, end, &line) != balance->cents) return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: reference_pass FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    perror(argv[1]);
    return 1;
  }
  static char buffer[kLongest + kPiece];
  size_t held = 0; /* the start of a line cut by the end of a piece */
  long line_number = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer + held, kPiece);
    if (n < 0) {
      perror(argv[1]);
      return 1;
    }
    const char* at = buffer;
    const char* end = buffer + held + (size_t)n;
    if (n == 0 && held > 0) buffer[held++] = '\n', ++end; /* the last line, unended */
    const char* newline;
    while ((newline = memchr(at, '\n', (size_t)(end - at))) != NULL) {
      ++line_number;
      if (!Line(at, newline)) {
        fprintf(stderr, "%s, line %ld: the balance assertion fails\n", argv[1], line_number);
        return 1;
      }
      at = newline + 1;
    }
    if (n == 0) break;
    held = (size_t)(end - at);
    if (held > kLongest) {
      fprintf(stderr, "%s, line %ld: too long a line\n", argv[1], line_number + 1);
      return 1;
    }
    memmove(buffer, at, held);
  }
  close(fd);
  const struct Account* cash = Find("assets:cash", 11);
  const int64_t whole = cash->cents / 100, part = cash->cents % 100;
  printf("%ld postings, %ld assertions, assets:cash $%s%lld.%02lld\n", postings, assertions,
         cash->cents < 0 && whole == 0 ? "-" : "", (long long)whole,
         (long long)(part < 0 ? -part : part));
  return 0;
}
