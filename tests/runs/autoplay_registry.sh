#!/usr/bin/env bash
# Two unattended runs of one seed on the simulated clock, each against a new nickname registry
# of its own: the web answers land on frames the simulation decides, so both print the same
# lines.
#   autoplay_registry.sh HORDE HORDE_NICKD [SECONDS]
set -euo pipefail
horde=$1
nickd=$2
seconds=${3:-1200}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

run() {
  "$nickd" --port 0 --db "$work/names$1.sqlite" >"$work/nickd$1" 2>&1 &
  pids+=($!)
  local port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^horde-nickd: listening on [^:]*:\([0-9]*\).*/\1/p' "$work/nickd$1")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "FAIL: horde-nickd did not start"; cat "$work/nickd$1"; exit 1; }
  HORDE_NICKNAME_HOST="http://127.0.0.1:$port/" "$horde" --headless --autoplay --seconds "$seconds" --seed 5 \
    --lang en --profile "$work/profile$1" >"$work/out$1" 2>&1
}
run 1 & first=$!
run 2 & second=$!
wait "$first"
wait "$second"

# Every line without the clock and the world's name in front.
lines() { sed 's/^[^]]*\] //' "$work/out$1"; }
lines 1 >"$work/lines1"
lines 2 >"$work/lines2"
if ! diff -u "$work/lines1" "$work/lines2"; then
  echo "FAIL: two runs of one seed, each against its own registry, printed different lines"
  exit 1
fi
if ! grep -q 'nickname\|Welcome' "$work/lines1"; then
  echo "FAIL: the run never chose a nickname"
  exit 1
fi
echo "PASS: $(wc -l <"$work/lines1") lines alike in two runs of $seconds s against a registry each"
