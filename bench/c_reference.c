/* The yardstick of the start-up benchmark: a plain C program that makes the
 * same stdio reads and writes as a house-show card (a line-buffered prompt a
 * line, scanf for each answer, printf's %g for the report). Its instruction
 * count is what a C tool pays for the same run. */
#include <math.h>
#include <stdio.h>

/* The prompt goes out with the line feed that puts adds. Text that is no number stays in the input
   for the next read, and the result is then 0, as it is at the end of the input. */
static float ask(const char* prompt) {
  float value = 0;
  puts(prompt);
  if (scanf("%f", &value) != 1) value = 0;
  return value;
}

int main(void) {
  /* Has to come before any output. Without it a pipe or file would be fully buffered and the
     prompts would leave in one large write instead of one a line. */
  setvbuf(stdout, NULL, _IOLBF, 0);
  puts("Welcome to the ZALVO RINDEL 1.0 (A really damn early version of it)");
  puts("If you are starting out try to pick a realistic dollar amount to build your league on.");
  puts("Else enter your current amount");
  puts(
      "And Remember everything costs money so don't go for the TV commercials and Super Arenas "
      "on your first cards\n");
  puts("And REMEMBER ALL NUMBERS are to be typed in without $ and , or any other symbols.");
  puts("Type it in like 5000. Just the number straight out\n\n");
  float current = ask("What is your current total ?");
  /* The result is dropped: the answer is read only to match the card's reads, and the sums below
     are the house show's whatever is typed. */
  ask("What type of card was this ? 1 for PPV\n2 for TV,3 for house, or 4 for Netbroadcast ?");
  ask("How many matches did you have ?");
  float five = ask("How many five star matches did you have ?");
  ask("How many four star matches did you have ?");
  ask("How many three star matches did you have ?");
  ask("How many two star matches did you have ?");
  ask("How many one star matches did you have ?");
  float bad = ask("How many negative matches did you have ?");
  float dud = ask("How many DUD matches did you have ?");
  float gimmick = ask("How many Gimmick Matches did you have ?");
  float title = ask("How many Title Matches did you have ?");
  char world = 0;
  puts("Was there a heavyweight title match (Answer Y or N) ?");
  /* The space in the format skips the line feed left by the last %f, which %c would otherwise take
     as the answer. */
  if (scanf(" %c", &world) != 1) world = 0;
  float worldmatch = world == 'Y' ? 1.0f : 0.0f;
  float change = ask("How many titles changed hands ?");
  puts("Now time to describe your arena!!!");
  float arenasize =
      ask("What was the size ? 1 for bingo hall, 2 for High School Gym,3 for Small Auditorium\n"
          "4 for small local arena, 5 for small sports complex, 6 for normal sized sports complex\n"
          "7 for large sports complex, 8 for massive dome stadium, and 9 for WRESTLESTOCK");
  float capacity = arenasize == 4 ? 5000.0f : 35000.0f;
  float advertising =
      ask("How much advertising did you do for your event ? (0 for none, 1 for fliers\n"
          "2 for newspaper,3 for radio, 4 for TV, 5 for all");
  float advertisingcost = advertising == 1 ? 100.0f : 300.0f;
  double c = capacity;
  /* With arena 4 and one each of five, advertising, gimmick and title, this is 250 + 166.67 + 500
     + 166.67 + 100 = 1183.33, cut to 1183 below. The gate is then 2957.5, the merchandise 709.8
     and housegate 2957.5 + 709.8 - 5000 - 100 = -1432.7. */
  float attendance = (float)(c / 20 + c / 30 * five + c / 10 * advertising + c / 20 * worldmatch +
                             c / 30 * gimmick + c / 50 * title - c / 50 * bad - c / 30 * dud);
  attendance = truncf(attendance);
  float gate = (float)(attendance * 2.5);
  float merchandise =
      (float)(attendance + attendance / 20.0 * worldmatch + attendance / 20.0 * change);
  merchandise = (float)(merchandise * 0.6);
  float housegate = (float)((double)gate + merchandise - capacity - advertisingcost);
  printf("Your attendance was %g\n", attendance);
  printf("Your merchandise earnings were $%g\n", merchandise);
  printf("Your gate for this event was $%g\n", housegate);
  printf("Your current total is $%g\n", (float)((double)current + housegate));
  puts("Remember this number for the next time!!!!");
  return 0;
}
