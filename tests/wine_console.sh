#!/usr/bin/env bash
# The Windows program at a wine console in a pseudo-terminal (tmux): the
# first question shows before its read waits, a mistyped answer is asked
# again with its hint, and the card is confirmed and recorded.
#
#   tests/wine_console.sh build/windows/zalvo-rindel.exe
set -euo pipefail
exe=$(realpath "$1")
work=$(mktemp -d)
session=zr-wine-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
tmux new-session -d -s "$session" -x 150 -y 60 \
  "WINEDEBUG=-all wine '$exe' --journal '$work/season.journal'; echo STATUS \$?; sleep 60"

wait_for() {  # wait_for TEXT: until the screen shows TEXT, at most 20 s
  for _ in $(seq 1 200); do
    if tmux capture-pane -pt "$session" -S -200 | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "the wine console never showed: $1" >&2
  tmux capture-pane -pt "$session" -S -200 >&2
  exit 1
}

wait_for "What is your current total ?"
tmux send-keys -t "$session" "5,000" Enter
wait_for 'zalvo-rindel: "5,000" is not a number; type it plainly, like 5000'
tmux send-keys -t "$session" "5000 3 5 1 1 1 1 1 0 0 1 1 N 0 4 22" Enter
wait_for 'zalvo-rindel: "22" is not one of the answers; type 0 to 5: 0 none, 1 fliers,'
tmux send-keys -t "$session" "1" Enter
wait_for "Record this card in"
tmux send-keys -t "$session" "yes" Enter
wait_for 'the total is now $3,567.30'
wait_for "STATUS 0"
grep -qF '$-1432.70 = $3567.30' "$work/season.journal"
echo "wine console: the prompt, asking again, the confirmation and the card recorded"
