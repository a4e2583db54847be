#!/usr/bin/env bash
# Three unattended game clients through one horde-relay play the same rounds: each prints the
# same stage layouts, phases and results. The clients run on the wall clock, so a short run
# sees the first round's layout, wait, ready and play; a run of 500 s or more sees rounds end.
# Given a horde-udp-proxy, each client reaches the relay through a proxy of its own that
# loses HORDE_PROXY_LOSS of the datagrams (0.1) and delays each by HORDE_PROXY_DELAY
# (0.1 s) +- HORDE_PROXY_JITTER (0.05 s), each way.
#   autoplay_relay.sh HORDE HORDE_RELAY [SECONDS] [MIN_ENDS] [HORDE_UDP_PROXY]
set -euo pipefail
horde=$1
relay=$2
seconds=${3:-40}
min_ends=${4:-0}
proxy=${5:-}
work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap 'stop; rm -rf "$work"' EXIT

wait_for() {  # FILE TEXT SECONDS
  local end=$((SECONDS + $3))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || { echo "FAIL: no \"$2\" in $1 within $3 s"; cat "$1"; return 1; }
    sleep 0.2
  done
}

"$relay" --port 0 >"$work/relay" 2>&1 & pids+=($!)
wait_for "$work/relay" "listening on" 10
port=$(sed -n 's/.*listening on [^:]*:\([0-9]*\).*/\1/p' "$work/relay" | head -1)
ports=("$port" "$port" "$port")
if [ -n "$proxy" ]; then
  "$proxy" "$port" 3 "${HORDE_PROXY_LOSS:-0.1}" "${HORDE_PROXY_DELAY:-0.1}" "${HORDE_PROXY_JITTER:-0.05}" >"$work/proxy" 2>&1 &
  pids+=($!)
  wait_for "$work/proxy" "proxy ports:" 10
  read -r -a ports <<<"$(sed -n 's/^proxy ports: //p' "$work/proxy")"
fi
export HORDE_NICKNAME_HOST=http://127.0.0.1:9/

client() {
  HORDE_RELAY_BEST=127.0.0.1:${ports[$1 - 1]} \
    "$horde" --headless --autoplay --lang en --seed "$1" --profile "$work/profile$1" >"$work/out$1" 2>&1 &
  pids+=($!)
}
# The first client makes the room and is its master; the others join it.
client 1
wait_for "$work/out1" "round: layout" 20
client 2
client 3
sleep "$seconds"
stop
pids=()

# Links that dropped under way, per client: each drop is logged with its cause.
drops=""
for i in 1 2 3; do drops="$drops $(grep -c 'network: disconnected: ' "$work/out$i" || true)"; done
echo "drops per client:$drops"
grep -h 'network: disconnected: \|network: the link\|network: nothing heard' "$work"/out[123] | head -20 || true

# Layouts, phases and results, without the clock and the world's name in front.
rounds() { sed -n 's/^.*\] round: \(layout .*\|wait\|ready\|play: .*\|end .*\)$/\1/p' "$work/out$1"; }
for i in 1 2 3; do rounds "$i" >"$work/rounds$i"; done
shortest=$(wc -l <"$work/rounds1")
for i in 2 3; do
  n=$(wc -l <"$work/rounds$i")
  [ "$n" -lt "$shortest" ] && shortest=$n
done
cat "$work/rounds1"
# The clients stop a moment apart: what the slowest saw, all saw alike.
for i in 2 3; do
  if ! diff -u <(head -n "$shortest" "$work/rounds1") <(head -n "$shortest" "$work/rounds$i"); then
    echo "FAIL: client $i saw other rounds than the master"
    exit 1
  fi
done
for want in '^layout ' '^wait$' '^ready$' '^play: users 3,'; do
  if ! head -n "$shortest" "$work/rounds1" | grep -q "$want"; then
    echo "FAIL: no line matching $want on every client"
    for i in 1 2 3; do echo "--- client $i"; cat "$work/out$i" | tail -40; done
    exit 1
  fi
done
ends=$(head -n "$shortest" "$work/rounds1" | grep -c '^end ' || true)
if [ "$ends" -lt "$min_ends" ]; then
  echo "FAIL: $ends rounds ended on every client, $min_ends expected"
  exit 1
fi
if [ -n "$proxy" ]; then
  cat "$work/proxy"
  dropped=$(sed -n 's/^proxy: forwarded [0-9]*, dropped \([0-9]*\)$/\1/p' "$work/proxy")
  if [ "${dropped:-0}" -eq 0 ]; then
    echo "FAIL: the proxy dropped nothing: the clients did not go through it"
    exit 1
  fi
fi
echo "PASS: three clients, $shortest lines alike, $ends rounds ended, drops per client:$drops"
