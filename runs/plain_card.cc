/*
 * Runs the card dialogue over the given streams, says what broke, and returns the exit status the
 * console calls for.
 */
#include "dialogue/card.h"
#include "dialogue/console.h"
#include "runs/runs.h"
#include "runs/say.h"

namespace zr::runs {

int RunPlainCard(StandardInput& in, StandardOutput& out) {
  Console console(in, out);
  RunCard(console);
  Say(WhatBroke(console, out.error()));
  if (console.failed()) in.DiscardTypedAhead();
  return ExitStatus(console);
}

}  // namespace zr::runs
