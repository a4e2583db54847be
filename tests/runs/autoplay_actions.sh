#!/usr/bin/env bash
# One unattended offline run in which the local player is drawn a survivor among bots: with
# the player's own inputs (the stick, taps on the items' screen points, the slot buttons) it
# picks up floor items, throws a fire bottle that burns a zombie bot, and heals.
#   autoplay_actions.sh HORDE [SECONDS] [SEED]
set -euo pipefail
horde=$1
seconds=${2:-40}
seed=${3:-30}  # a seed whose first round draws the player a survivor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HORDE_NICKNAME_HOST=http://127.0.0.1:9/

"$horde" --headless --autoplay --seconds "$seconds" --seed "$seed" --lang en --profile "$work/profile" \
  >"$work/out" 2>&1
log() { sed -n 's/^.*\] \(autoplay\|round\): /\1: /p' "$work/out"; }
fail() {
  echo "FAIL: $1"
  log | grep -vE 'walked|layout' | head -60
  exit 1
}

player=$(log | sed -n 's/^round: avatar survivor player //p' | head -1)
[ -n "$player" ] || fail "the local player was not drawn a survivor with seed $seed"
log | grep -q "^round: draw: zombies \[\], survivors \[$player\], bots [1-9][0-9]* zombies" ||
  fail "not a round of the player among bots"
picked=$(log | grep -m1 '^autoplay: picked up a ') || fail "no floor item picked up by a tap"
threw=$(log | grep -m1 '^autoplay: threw a fire bottle') || fail "no fire bottle thrown with a slot button"
bots=$(log | sed -n 's/^round: avatar zombie bot //p')
burnt=""
while read -r line; do
  victim=$(sed 's/^round: burnt \(.*\) by .*$/\1/' <<<"$line")
  grep -qxF "$victim" <<<"$bots" && { burnt=$line; break; }
done < <(log | grep "^round: burnt .* by $player: ")
[ -n "$burnt" ] || fail "no zombie bot burnt by $player's fire"
healed=$(log | grep -m1 '^autoplay: heal with a ') || fail "no heal started with a slot button"
over=$(log | grep -m1 '^autoplay: heal over, HP ') || fail "the heal never ended"
read -r before after < <(sed 's/^.*HP \([0-9-]*\) -> \([0-9-]*\)$/\1 \2/' <<<"$over")
[ "$after" -gt "$before" ] || fail "the heal gave no health: $over"

printf '%s\n' "$picked" "$threw" "$burnt" "$healed" "$over"
echo "PASS: $player picked up an item, burnt a zombie bot with a thrown fire bottle and healed"
