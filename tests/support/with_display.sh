#!/usr/bin/env bash
# Runs a test program under its own virtual X display (Xvfb) with Mesa's software GL driver:
#   with_display.sh PROGRAM [ARGS...]
# Without Xvfb the program runs as it is: its windows fall back to SDL's display-less EGL
# driver, or the tests that need one skip and say why.
set -uo pipefail
export LIBGL_ALWAYS_SOFTWARE=1
if ! command -v Xvfb >/dev/null; then
  echo "with_display: no Xvfb (scripts/setup installs it); running without a display" >&2
  exec "$@"
fi
work=$(mktemp -d)
# -displayfd picks a free display number and writes it once the server is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ -s "$work/display" ]; then
  export DISPLAY=":$(head -n1 "$work/display")"
else
  echo "with_display: Xvfb did not start; running without a display" >&2
  cat "$work/xvfb.log" >&2
  unset DISPLAY
fi
"$@"
