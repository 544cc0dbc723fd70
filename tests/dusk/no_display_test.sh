#!/usr/bin/env bash
# The game started where there is no display says so in one line that points to the
# headless runner, opens nothing and exits non-zero; and a player's Quit from the menu ends
# the game at once with a clean exit.
set -u
game="$1"
fails=0
check() {  # WHAT CONDITION
  if ! eval "$2"; then echo "FAILED: $1"; fails=1; fi
}
data="$(mktemp -d)"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$data" 2>&1)"; status=$?
check "exits non-zero without a display" '[ "$status" -ne 0 ]'
check "says it in one line" '[ "$(printf "%s\n" "$out" | grep -c .)" -eq 1 ]'
check "points to the headless runner" 'grep -q "./dusk headless" <<< "$out"'
replay="$data/quit.replay"
# Past the consent panel of a first start, then Quit (rows count from the bottom).
printf '3 pointer down 0 640 340\n4 pointer up 0 640 340\n8 pointer down 0 230 214\n9 pointer up 0 230 214\n' > "$replay"
out="$("$game" --headless --level menu --data-dir "$data" --frames 200 --log-frames --replay "$replay" 2>&1)"; status=$?
check "Quit exits with 0" '[ "$status" -eq 0 ]'
check "Quit ends the run at its frame" 'grep -q "^\[frame 9\]" <<< "$out" && ! grep -q "^\[frame 1[0-9]\]" <<< "$out"'
rm -rf "$data"
exit $fails
