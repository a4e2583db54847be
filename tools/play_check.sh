#!/usr/bin/env bash
# Plays whole rounds, as a zombie and as a survivor, the way a person does, with real key
# presses and mouse clicks (xdotool) on the window under a virtual X display, online through a
# relay and a nickname registry of its own, and keeps a screenshot of each step:
#   tools/play_check.sh [BUILD_DIR] [OUT_DIR]
# Steps: type a first nickname and confirm, close the welcome box, open the shop and leave it
# with Escape, click Start; then, in each round until the player has been drawn on both sides
# (at most three), walk to an item seen on the floor (tools/find_item.py looks for it
# as a player would) and tap it, use what was picked (a heal or a throw) and a second one if
# found, chat a line with Return and walk on with the arrows, drag the on-screen stick, open
# and cancel the exit box with Escape, and watch the round to its end. Fails when the game
# exits, no round reaches its play phase or no round ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
out=$(mkdir -p "${2:-$root/play_check}" && cd "${2:-$root/play_check}" && pwd)
horde="$build/src/horde"
relay="$build/src/horde-relay"
nickd="$build/src/horde-nickd"
for program in "$horde" "$relay" "$nickd"; do
  [ -x "$program" ] || { echo "play_check: no $program (build first)" >&2; exit 1; }
done
for tool in Xvfb import xdotool python3; do
  command -v "$tool" >/dev/null || { echo "play_check: $tool missing (scripts/setup)" >&2; exit 1; }
done

# shellcheck source=virtual_display.sh
source "$root/tools/virtual_display.sh"
export DISPLAY=":$display"
servers=()
trap 'for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done; cleanup' EXIT

wait_for() {  # FILE TEXT SECONDS
  local end=$((SECONDS + $3))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || { echo "play_check: no \"$2\" in $1" >&2; cat "$1" >&2; exit 1; }
    sleep 0.2
  done
}
"$relay" --port 0 >"$work/relay.log" 2>&1 &
servers+=($!)
wait_for "$work/relay.log" "listening on" 10
relay_port=$(sed -n 's/.*listening on [^:]*:\([0-9]*\).*/\1/p' "$work/relay.log" | head -1)
"$nickd" --port 0 --db "$work/names.sqlite" >"$work/nickd.log" 2>&1 &
servers+=($!)
wait_for "$work/nickd.log" "listening on" 10
nickd_port=$(sed -n 's/.*listening on [^:]*:\([0-9]*\).*/\1/p' "$work/nickd.log" | head -1)

HORDE_RELAY_BEST=127.0.0.1:$relay_port HORDE_NICKNAME_HOST=http://127.0.0.1:$nickd_port/ \
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} LIBGL_ALWAYS_SOFTWARE=1 \
  "$horde" --lang en --profile "$work/profile" >"$out/game.log" 2>&1 &
game_pid=$!

alive() { kill -0 "$game_pid" 2>/dev/null || { echo "play_check: the game exited at $1" >&2; tail -20 "$out/game.log" >&2; exit 1; }; }
shot() {  # name: after a pause for the frame to settle
  sleep 0.4
  alive "$1"
  import -window root "$out/$1.png"
}
click() { xdotool mousemove "$1" "$2" click 1; }
hold() { xdotool keydown "$1" sleep "$2" keyup "$1"; }  # KEY SECONDS

# The item nearest in kind to what a player looks for, on the avatar's own floor (the band of
# rows from its waist to its feet); "x y" or nothing.
item_on_floor() {
  import -window root -depth 8 "ppm:$work/look.ppm"
  python3 "$root/tools/find_item.py" "$work/look.ppm" 430 560
}
# Walks to an item on the avatar's floor and taps it; false when none was reached in time.
# The side view keeps the avatar a little left of the middle.
pick_up() {
  local tries=0 misses=0 way=Right found x y
  while [ $tries -lt 30 ]; do
    tries=$((tries + 1))
    alive "the walk to an item"
    # A dead survivor's keys pan the spectator's camera instead: the hunt is over.
    [ "$(grep -c "round: avatar Tester7 died" "$out/game.log" || true)" -gt "$deaths" ] && return 1
    found=$(item_on_floor)
    if [ -z "$found" ]; then
      misses=$((misses + 1))
      [ $((misses % 5)) -eq 0 ] && { [ $way = Right ] && way=Left || way=Right; }
      hold "$way" 0.7
      continue
    fi
    read -r x y <<<"$found"
    local dx=$((x - 610))
    if [ ${dx#-} -lt 60 ]; then
      import -window root -depth 8 "ppm:$work/before.ppm"
      click "$x" "$y"
      sleep 0.5
      import -window root -depth 8 "ppm:$work/after.ppm"
      # The icon shows in a slot: the first, or the second when one is held.
      python3 "$root/tools/find_item.py" --changed "$work/before.ppm" "$work/after.ppm" 930 230 1050 520 && return 0
      continue
    fi
    [ $dx -gt 0 ] && way=Right || way=Left
    hold "$way" "$(python3 -c "print(min(0.8, max(0.1, abs($dx) / 320)))")"
    sleep 0.2
  done
  return 1
}

sleep 6
shot 01-nickname
click 640 380; sleep 0.3; xdotool type --delay 60 "Tester7"
click 640 470; sleep 2
shot 02-welcome
click 640 495; sleep 1
shot 03-lobby
click 270 640; sleep 1          # Shop
shot 04-shop
xdotool key Escape; sleep 0.6
shot 05-shop-left
click 1110 640; sleep 1         # Start

# Waits until TEXT has shown N times in the game's log.
wait_count() {  # TEXT N SECONDS
  local end=$((SECONDS + $3))
  until [ "$(grep -c "$1" "$out/game.log" || true)" -ge "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || { echo "play_check: \"$1\" not seen $2 times" >&2; exit 1; }
    alive "waiting for \"$1\""
    sleep 0.5
  done
}
# The local player's side in round N, as the draw made it.
side_of_round() { sed -n 's/.*round: avatar \([a-z]*\) player Tester7$/\1/p' "$out/game.log" | sed -n "$1p"; }

# One round from its ready phase to its end; the screenshots are named with PREFIX.
picked=0
play_round() {  # N PREFIX
  local n=$1 p=$2
  wait_count "round: ready" "$n" 300
  shot "${p}06-ready"
  wait_count "round: play:" "$n" 30
  deaths=$(grep -c "round: avatar Tester7 died" "$out/game.log" || true)
  shot "${p}07-play"
  if pick_up; then picked=$((picked + 1)); fi
  shot "${p}08-picked"
  click 990 460; sleep 0.8        # the first slot: a heal starts or a bottle flies
  shot "${p}09-used"
  if pick_up; then picked=$((picked + 1)); click 990 460; sleep 0.8; fi
  shot "${p}10-second-item"
  click 175 290; sleep 0.3        # the chat line
  xdotool type --delay 50 "hello all"; xdotool key Return; sleep 0.5
  shot "${p}11-chatted"
  hold Right 1.2                  # the keys move the avatar again
  shot "${p}12-walked-on"
  xdotool mousemove 170 550 mousedown 1 mousemove 220 550 sleep 0.1 mousemove 270 550 sleep 1.2
  xdotool mouseup 1
  shot "${p}13-stick"
  xdotool key Escape; sleep 0.6
  shot "${p}14-exit-box"
  xdotool key Escape; sleep 0.6    # closes the box again
  shot "${p}15-exit-box-closed"
  wait_count "round: end" "$n" 260
  sleep 1.5
  shot "${p}16-end"
}

# Rounds until the player has been drawn on both sides (at most three).
sides=""
for n in 1 2 3; do
  prefix=""
  [ "$n" -gt 1 ] && prefix="r$n-"
  play_round "$n" "$prefix"
  sides="$sides $(side_of_round "$n")"
  [[ $sides == *zombie* && $sides == *survivor* ]] && break
done
echo "play_check: rounds played as:$sides; items picked up: $picked; screenshots and game.log in $out" >&2
