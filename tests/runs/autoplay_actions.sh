#!/usr/bin/env bash
# Unattended offline play in which the local player, drawn a survivor among bots, uses the
# player's own inputs (the stick, taps on the items' screen points, the slot buttons) to pick
# up floor items, throw a fire bottle that burns a zombie bot, and heal.
#   autoplay_actions.sh HORDE [SECONDS] [SEED...]
# Whether a run gets to all of it depends on how its rounds play out (the draw of sides, the
# items, the bots' chase), so each seed is a separate run and the first that shows everything
# passes; a run is repeatable from its seed.
set -euo pipefail
horde=$1
seconds=${2:-460}
shift $(($# < 2 ? $# : 2))
seeds=(32 8)
[ $# -eq 0 ] || seeds=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HORDE_NICKNAME_HOST=http://127.0.0.1:9/

# Checks one run's lines; prints what is missing and returns 1, or prints the lines that show it.
check() {
  local lines=$1 player picked threw bots burnt healed over line victim before after
  missing() { echo "  missing: $1"; return 1; }
  player=$(sed -n '/^round: avatar survivor player /{s///;p;q}' "$lines")
  [ -n "$player" ] || missing "a round with the local player as a survivor" || return 1
  grep -q "^round: draw: zombies \[\], survivors \[$player\], bots [1-9][0-9]* zombies" "$lines" ||
    missing "a round of the player among bots" || return 1
  picked=$(grep -m1 '^autoplay: picked up a ' "$lines") || missing "a floor item picked up by a tap" || return 1
  threw=$(grep -m1 '^autoplay: threw a fire bottle' "$lines") || missing "a fire bottle thrown with a slot button" || return 1
  bots=$(sed -n 's/^round: avatar zombie bot //p' "$lines")
  burnt=""
  while read -r line; do
    victim=$(sed 's/^round: burnt \(.*\) by .*$/\1/' <<<"$line")
    grep -qxF "$victim" <<<"$bots" && { burnt=$line; break; }
  done < <(grep "^round: burnt .* by $player: " "$lines")
  [ -n "$burnt" ] || missing "a zombie bot burnt by $player's fire" || return 1
  healed=$(grep -m1 '^autoplay: heal with a ' "$lines") || missing "a heal started with a slot button" || return 1
  # A heal can end below where it began when a zombie bites meanwhile: one must have raised HP.
  over=""
  while read -r line; do
    read -r before after < <(sed 's/^.*HP \([0-9-]*\) -> \([0-9-]*\)$/\1 \2/' <<<"$line")
    [ "$after" -gt "$before" ] && { over=$line; break; }
  done < <(grep '^autoplay: heal over, HP ' "$lines")
  [ -n "$over" ] || missing "a heal that ended with more health than it began with" || return 1
  printf '  %s\n' "$picked" "$threw" "$burnt" "$healed" "$over"
  echo "PASS: $player picked up an item, burnt a zombie bot with a thrown fire bottle and healed"
}

for seed in "${seeds[@]}"; do
  echo "seed $seed, $seconds s:"
  "$horde" --headless --autoplay --seconds "$seconds" --seed "$seed" --lang en --profile "$work/profile-$seed" \
    >"$work/out" 2>&1
  # The game's own lines, read from a file: a reader that stops at its first match must not
  # cut a pipe short (with pipefail that would count as a failure).
  sed -n 's/^.*\] \(autoplay\|round\): /\1: /p' "$work/out" >"$work/lines"
  check "$work/lines" && exit 0
done
echo "FAIL: no seed showed every action"
exit 1
