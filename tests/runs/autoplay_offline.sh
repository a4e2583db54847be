#!/usr/bin/env bash
# Two unattended offline runs of the game with one seed: each plays at least four rounds one
# after another, and both print the same round lines.
#   autoplay_offline.sh HORDE [SECONDS]
set -euo pipefail
horde=$1
seconds=${2:-1200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No nickname registry: the name goes in unregistered.
export HORDE_NICKNAME_HOST=http://127.0.0.1:9/

run() {
  "$horde" --headless --autoplay --seconds "$seconds" --seed 42 --lang en --profile "$work/profile$1" \
    >"$work/out$1" 2>&1
}
run 1 & first=$!
run 2 & second=$!
wait "$first"
wait "$second"

# The round's lines without the clock and the world's name in front.
rounds() { sed -n 's/^.*\] round: //p' "$work/out$1"; }
rounds 1 >"$work/rounds1"
rounds 2 >"$work/rounds2"
cat "$work/rounds1"

if ! diff -u "$work/rounds1" "$work/rounds2"; then
  echo "FAIL: two runs with the same seed printed different round lines"
  exit 1
fi
ends=$(grep -c '^end ' "$work/rounds1" || true)
phases=$(grep -cE '^(wait|ready|play: )' "$work/rounds1" || true)
if [ "$ends" -lt 4 ]; then
  echo "FAIL: $ends rounds ended in $seconds s, at least 4 expected"
  exit 1
fi
# The player's own avatar walks with the stick that autoplay holds.
walks=$(sed -n 's/^.*autoplay: the avatar walked \(-\{0,1\}[0-9.]*\) along x.*$/\1/p' "$work/out1" |
  awk '{ d = $1 < 0 ? -$1 : $1 } d >= 1 { n++ } END { print n + 0 }')
if [ "$walks" -lt 1 ]; then
  echo "FAIL: the local avatar never walked a unit with the injected stick"
  grep 'autoplay:' "$work/out1" | head -20
  exit 1
fi
echo "PASS: $ends rounds, $phases phase changes, the same lines twice, $walks walks of the local avatar"
