#!/usr/bin/env bash
# Plays the start of a round the way a person does, with real key presses and mouse clicks
# (xdotool) on the window under a virtual X display, and keeps a screenshot of each step:
#   tools/play_check.sh [BUILD_DIR] [OUT_DIR]
# Steps: type a first nickname and confirm, close the welcome box, click Start, run right with
# the arrow key, left with A, jump with Space, drag the on-screen stick, open and cancel the
# exit box with Escape. Fails when the game exits or no round reaches its play phase.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
out=$(mkdir -p "${2:-$root/play_check}" && cd "${2:-$root/play_check}" && pwd)
horde="$build/src/horde"
[ -x "$horde" ] || { echo "play_check: no $horde (build first)" >&2; exit 1; }
for tool in Xvfb import xdotool; do
  command -v "$tool" >/dev/null || { echo "play_check: $tool missing (scripts/setup)" >&2; exit 1; }
done

# shellcheck source=virtual_display.sh
source "$root/tools/virtual_display.sh"
export DISPLAY=":$display"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} LIBGL_ALWAYS_SOFTWARE=1 "$horde" --profile "$work/profile" >"$out/game.log" 2>&1 &
game_pid=$!

shot() {  # name: after a pause for the frame to settle
  sleep 0.4
  kill -0 "$game_pid" 2>/dev/null || { echo "play_check: the game exited at $1" >&2; tail -20 "$out/game.log" >&2; exit 1; }
  import -window root "$out/$1.png"
}
sleep 6
shot 1-nickname
xdotool mousemove 640 380 click 1 sleep 0.3 type --delay 60 "Tester7"
xdotool mousemove 640 470 click 1 sleep 1.5
shot 2-welcome
xdotool mousemove 640 495 click 1 sleep 1
shot 3-lobby
xdotool mousemove 1110 640 click 1 sleep 5
shot 4-match
xdotool keydown Right sleep 1.5 keyup Right
shot 5-ran-right
xdotool keydown a sleep 1 keyup a key space sleep 0.2
shot 6-jumped
xdotool mousemove 170 550 mousedown 1 mousemove 220 550 sleep 0.1 mousemove 270 550 sleep 1.5
shot 7-stick
xdotool mouseup 1 key Escape sleep 0.6
shot 8-exit-box
xdotool mousemove 730 487 click 1 sleep 20
shot 9-later
grep -q "round: play:" "$out/game.log" || { echo "play_check: no round reached its play phase" >&2; exit 1; }
echo "play_check: screenshots and game.log in $out" >&2
