#!/usr/bin/env bash
# Plays whole rounds, as a zombie and as a survivor, the way a person does, with real key
# presses and mouse clicks (xdotool) on the window under a virtual X display, online through a
# relay and a nickname registry of its own, and keeps a screenshot of each step:
#   tools/play_check.sh [BUILD_DIR] [OUT_DIR]
# Steps: type a first nickname and confirm, close the welcome box, open the shop and leave it
# with Escape, click Start; then, in each round until the player has been drawn on both sides
# and has healed (at most four rounds): as a survivor, keep away from the zombies seen beside
# it (tools/zombie_side.py) while walking to an item seen on the floor (tools/find_item.py
# looks for it as a player would; a heal kit first) and tap it; once a zombie has hurt the
# avatar, run from it, tap the heal's slot and watch the health rise in the log and on the
# bar; throw a held fire bottle; in every round chat a line with Return and walk on with the
# arrows, drag the on-screen stick, open and cancel the exit box with Escape, and watch the
# round to its end. The last line sums up what was seen (sides, items picked by kind, heals
# with the health before and after). Fails when the game exits, no round reaches its play
# phase or a round does not end.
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
name=Tester7

# shellcheck source=virtual_display.sh
source "$root/tools/virtual_display.sh"
export DISPLAY=":$display"
servers=()
trap 'for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done; cleanup' EXIT

fail() { echo "play_check: FAILED: $*" >&2; exit 1; }
wait_for() {  # FILE TEXT SECONDS
  local end=$((SECONDS + $3))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || { cat "$1" >&2; fail "no \"$2\" in $1"; }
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

alive() { kill -0 "$game_pid" 2>/dev/null || { tail -20 "$out/game.log" >&2; fail "the game exited at $1"; }; }
shot() {  # name: after a pause for the frame to settle
  sleep 0.4
  alive "$1"
  import -window root "$out/$1.png"
}
click() { xdotool mousemove "$1" "$2" click 1; }
hold() { xdotool keydown "$1" sleep "$2" keyup "$1"; }  # KEY SECONDS
logged() { grep -c "$1" "$out/game.log" || true; }      # how often TEXT is in the game's log

# ---- the survivor's view and its item slots ----------------------------------------------------
# The camera follows the survivor 7.1 back and 2.1 above its feet, looking straight along the
# depth with a vertical field of 60 degrees (a focal length of 623.5 px on the 720 rows), and
# keeps it in the middle column once its lead in the walking direction has faded (about a
# second after a stop). A floor item floats 0.5 above the floor, so its row tells its depth.
middle=640
focal=623.5
settle=1.0
# The slots' middles and the box each icon shows in: slot 0 below, slot 1 above it.
slot_x=(990 990)
slot_y=(462 287)
slot_box() { echo "935 $((slot_y[$1] - 55)) 1045 $((slot_y[$1] + 55))"; }
# How far (world units, + to the right) an item seen at X Y lies from the survivor.
item_offset() { awk -v x="$1" -v y="$2" -v m=$middle -v f=$focal \
  'BEGIN { d = y > 400 ? f * 1.6 / (y - 360) : 8; printf "%.2f\n", (x - m) * d / f }'; }
# The item a player makes for on the survivor's own floor (the rows from its waist to its
# feet), "x y kind" or nothing; a heal kit first when WANT_HEAL is 1.
item_on_floor() {  # WANT_HEAL
  import -window root -depth 8 "ppm:$work/look.ppm"
  local prefer=()
  [ "$1" = 1 ] && prefer=(--prefer heal)
  python3 "$root/tools/find_item.py" "$work/look.ppm" 430 560 "${prefer[@]}"
}
# The health bar's fill in a screenshot, in percent: its red part along the bar's middle row.
health_shown() {  # SHOT.ppm
  python3 -c 'import sys
sys.path.insert(0, sys.argv[1])
from find_item import read_ppm
w, _, p = read_ppm(sys.argv[2])
row = 680 * w * 3
print(round(sum(1 for x in range(440, 840) if p[row + 3 * x] > 150 and p[row + 3 * x + 1] < 0.5 * p[row + 3 * x]) / 4))' \
    "$root/tools" "$1"
}
held=()  # the kinds held, slot 0 first, as the inventory keeps them
declare -A picked_kinds=()
heals=()   # each heal used: "kind HP before -> after" or how it ended
thrown=0
dead() { [ "$(logged "round: avatar $name died")" -gt "$deaths" ]; }
hurt() { [ "$(logged "round: grabbed $name by ")" -gt "$grabs" ]; }
want_heal() { hurt || [ -z "$(slot_of heal strong_heal)" ]; }

# In play, runs a second away from a zombie seen beside the survivor; false when there was none.
flee_zombies() {
  [ "$(logged "round: play:")" -ge "$n" ] || return 1
  import -window root -depth 8 "ppm:$work/zombies.ppm"
  case "$(python3 "$root/tools/zombie_side.py" "$work/zombies.ppm")" in
    left) hold Right 1 ;;
    right) hold Left 1 ;;
    *) return 1 ;;
  esac
}
# Whether an item OFFSET units from the survivor lies within its reach for a tap.
at_hand() { awk -v o="$1" 'BEGIN { exit !(o > -0.4 && o < 0.4) }'; }
# Walks to an item on the survivor's floor and taps it, as a player does: looks, walks toward
# it until the avatar stands at it, taps it and sees its icon come into the next free slot.
# False when none was picked up in time, the avatar died or both slots are full.
pick_up() {  # PREFIX
  local tries=0 misses=0 taps=0 way=Right found x y kind off
  [ ${#held[@]} -lt 2 ] || return 1
  while [ $tries -lt 40 ]; do
    tries=$((tries + 1))
    alive "the walk to an item"
    dead && return 1   # a dead survivor's keys pan the spectator's camera instead
    found=$(item_on_floor "$(want_heal && echo 1 || echo 0)")
    off=9
    [ -n "$found" ] && { read -r x y kind <<<"$found"; off=$(item_offset "$x" "$y"); }
    # An item at hand is tapped first; otherwise the zombies beside the survivor come first,
    # and the survivor looks again from where it ran to.
    at_hand "$off" || { flee_zombies && continue; }
    if [ -z "$found" ]; then
      misses=$((misses + 1))
      [ $((misses % 5)) -eq 0 ] && { [ $way = Right ] && way=Left || way=Right; }
      hold "$way" 0.7
      continue
    fi
    if at_hand "$off"; then
      local slot=${#held[@]}
      import -window root -depth 8 "ppm:$work/before.ppm"
      cp "$work/look.ppm" "$work/aimed.ppm"
      click "$x" "$y"
      sleep 0.6
      import -window root -depth 8 "ppm:$work/after.ppm"
      # shellcheck disable=SC2046
      if python3 "$root/tools/find_item.py" --changed "$work/before.ppm" "$work/after.ppm" $(slot_box "$slot"); then
        held+=("$kind")
        picked_kinds[$kind]=$((${picked_kinds[$kind]:-0} + 1))
        convert "$work/aimed.ppm" "$out/$1item-seen-$kind.png" 2>/dev/null || true
        echo "play_check: picked up a $kind at $x,$y (${off} from the avatar) into slot $slot" >&2
        return 0
      fi
      taps=$((taps + 1))
      echo "play_check: the tap on a $kind at $x,$y (${off} from the avatar) picked nothing" >&2
      # Three taps in vain: something that only looks like an item; look elsewhere.
      [ $((taps % 3)) -eq 0 ] && { [ $way = Right ] && way=Left || way=Right; hold "$way" 1.2; }
      continue
    fi
    awk -v o="$off" 'BEGIN { exit !(o > 0) }' && way=Right || way=Left
    # A fifth of a second a unit away: short of the item rather than past it; the next look
    # corrects the rest.
    hold "$way" "$(awk -v o="$off" 'BEGIN { t = (o < 0 ? -o : o) / 5; print (t < 0.08 ? 0.08 : (t > 0.8 ? 0.8 : t)) }')"
    sleep "$settle"
  done
  return 1
}

# The slot of the first held kind among KINDS, or nothing.
slot_of() {
  local i k
  for i in "${!held[@]}"; do
    for k in "$@"; do [ "${held[$i]}" = "$k" ] && { echo "$i"; return; }; done
  done
}
# Taps slot S, once the item cooldown of the last tap on a slot (3 s) is over: the item in it
# is used and the one above moves down.
last_use=-10
use_slot() {  # S
  while [ $((SECONDS - last_use)) -lt 4 ]; do sleep 0.3; done
  click "${slot_x[$1]}" "${slot_y[$1]}"
  last_use=$SECONDS
  held=("${held[@]:0:$1}" "${held[@]:$(($1 + 1))}")
}

# Once a zombie has hurt the survivor, runs away from it for the escape's burst of speed and
# taps the slot of a held heal, and follows the heal in the log to its end: "kind HP before
# -> after". A survivor whom no zombie finds in WAIT seconds heals unhurt.
heal_when_hurt() {  # PREFIX WAIT
  local slot kind end line away
  slot=$(slot_of heal strong_heal)
  [ -n "$slot" ] || return 1
  kind=${held[$slot]}
  # Waits where the zombies roam, wandering a little now and then to meet them.
  local wander=$((SECONDS + 8)) way=Left
  end=$((SECONDS + $2))
  until hurt || dead || [ $SECONDS -ge $end ]; do
    alive "waiting to be hurt"
    if [ $SECONDS -ge $wander ]; then
      hold "$way" 1
      [ $way = Left ] && way=Right || way=Left
      wander=$((SECONDS + 8))
    fi
    sleep 0.3
  done
  dead && { heals+=("$kind not used: the survivor died first"); return 0; }
  if hurt; then
    import -window root -depth 8 "ppm:$work/hurt.ppm"
    convert "$work/hurt.ppm" "$out/${1}09-hurt.png"
    away=Left
    [ "$(python3 "$root/tools/zombie_side.py" "$work/hurt.ppm")" = left ] && away=Right
    hold "$away" 1.3  # the escape's burst of speed
  fi
  local done_text="round: heal of $name: HP " seconds=6 pause=0.15 before_heals
  [ "$kind" = strong_heal ] && { done_text="round: strong heal of $name over: HP "; seconds=26; pause=0.8; }
  before_heals=$(logged "$done_text")
  use_slot "$slot"
  # Frames of the heal, a few a second, to its end in the log and a little after: a zombie
  # may bite again at once, so the frame that shows the health highest is kept.
  local frame=0 after=-1 best=0 fill top=-1
  end=$((SECONDS + seconds))
  while [ $after -lt 3 ] && ! dead && [ $SECONDS -lt $end ]; do
    alive "the heal"
    frame=$((frame + 1))
    import -window root -depth 8 "ppm:$work/heal-$frame.ppm"
    [ $frame -eq 5 ] && convert "$work/heal-$frame.ppm" "$out/${1}10-healing.png"
    if [ $after -ge 0 ] || [ "$(logged "$done_text")" -gt "$before_heals" ]; then after=$((after + 1)); fi
    sleep "$pause"
  done
  for ((f = 1; f <= frame; f++)); do
    fill=$(health_shown "$work/heal-$f.ppm")
    [ "$fill" -ge "$top" ] && { top=$fill; best=$f; }
  done
  line=$(grep "$done_text" "$out/game.log" | tail -1 || true)
  if [ "$(logged "$done_text")" -gt "$before_heals" ]; then
    heals+=("$kind HP ${line##*HP } (the bar at ${top}%)")
    convert "$work/heal-$best.ppm" "$out/${1}11-healed.png"
  elif dead; then
    heals+=("$kind cut short: the survivor died")
  else
    heals+=("$kind with no effect in the log")
  fi
  return 0
}
# True once a heal has raised the health.
healed_up() {
  local h before after
  for h in "${heals[@]}"; do
    [[ $h =~ HP\ (-?[0-9]+)\ -\>\ (-?[0-9]+) ]] || continue
    before=${BASH_REMATCH[1]} after=${BASH_REMATCH[2]}
    [ "$after" -gt "$before" ] && return 0
  done
  return 1
}

# The survivor's round: a heal kit (or any item) fetched in the ready phase, the heal once
# hurt in play, a second item, and whatever else is held thrown.
survivor_round() {  # PREFIX
  local p=$1 slot
  pick_up "$p" || true
  shot "${p}07-item-hunt"
  wait_count "round: play:" "$n" 30 "no round reached its play phase"
  shot "${p}08-play"
  [ -z "$(slot_of heal strong_heal)" ] && pick_up "$p" || true
  heal_when_hurt "$p" 150 || true
  pick_up "$p" || true
  heal_when_hurt "$p" 20 || true
  slot=$(slot_of fire)
  if [ -n "$slot" ] && ! dead; then
    use_slot "$slot"
    thrown=$((thrown + 1))
    sleep 0.8
    shot "${p}12-thrown"
  fi
}

sleep 6
shot 01-nickname
click 640 380; sleep 0.3; xdotool type --delay 60 "$name"
click 640 470; sleep 2
shot 02-welcome
click 640 495; sleep 1
shot 03-lobby
click 270 640; sleep 1          # Shop
shot 04-shop
xdotool key Escape; sleep 0.6
shot 05-shop-left
click 1110 640; sleep 1         # Start

# Waits until TEXT has shown N times in the game's log; fails with WHY (or a plain line).
wait_count() {  # TEXT N SECONDS [WHY]
  local end=$((SECONDS + $3))
  until [ "$(logged "$1")" -ge "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "${4:-"\"$1\" not seen $2 times"} (see $out/game.log)"
    alive "waiting for \"$1\""
    sleep 0.5
  done
}
# The local player's side in round N, as the draw made it.
side_of_round() { sed -n "s/.*round: avatar \([a-z]*\) player $name\$/\1/p" "$out/game.log" | sed -n "$1p"; }

# One round from its ready phase to its end; the screenshots are named with PREFIX.
play_round() {  # PREFIX
  local p=$1
  wait_count "round: ready" "$n" 300 "no round reached its ready phase"
  local end=$((SECONDS + 10))
  until [ "$(logged "round: avatar [a-z]* player $name\$")" -ge "$n" ] || [ $SECONDS -ge $end ]; do sleep 0.3; done
  deaths=$(logged "round: avatar $name died")
  grabs=$(logged "round: grabbed $name by ")
  held=()  # the match reset empties the inventory
  shot "${p}06-ready"
  if [ "$(side_of_round "$n")" = survivor ]; then
    survivor_round "$p"
  else
    wait_count "round: play:" "$n" 30 "no round reached its play phase"
    shot "${p}08-play"
  fi
  click 175 290; sleep 0.3        # the chat line
  xdotool type --delay 50 "hello all"; xdotool key Return; sleep 0.5
  shot "${p}13-chatted"
  hold Right 1.2                  # the keys move the avatar again
  shot "${p}14-walked-on"
  xdotool mousemove 170 550 mousedown 1 mousemove 220 550 sleep 0.1 mousemove 270 550 sleep 1.2
  xdotool mouseup 1
  shot "${p}15-stick"
  xdotool key Escape; sleep 0.6
  shot "${p}16-exit-box"
  xdotool key Escape; sleep 0.6    # closes the box again
  shot "${p}17-exit-box-closed"
  wait_count "round: end" "$n" 260 "round $n did not end"
  sleep 1.5
  shot "${p}18-end"
}

# Rounds until the player has been drawn on both sides and has healed (at most four).
sides=""
for n in 1 2 3 4; do
  prefix=""
  [ "$n" -gt 1 ] && prefix="r$n-"
  play_round "$prefix"
  sides="$sides $(side_of_round "$n")"
  [[ $sides == *zombie* && $sides == *survivor* ]] && healed_up && break
done
items=""
for kind in heal strong_heal fire; do items="$items, $kind ${picked_kinds[$kind]:-0}"; done
used="none"
[ ${#heals[@]} -gt 0 ] && used=$(printf '%s; ' "${heals[@]}") && used=${used%; }
echo "play_check: rounds played as:$sides; items picked:${items#,}; heals used: $used;" \
  "fire thrown: $thrown; screenshots and game.log in $out" >&2
