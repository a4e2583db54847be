#!/usr/bin/env bash
# Starts horde in a window under a virtual X display, waits, and writes a screenshot as PNG.
#   tools/screenshot.sh [BUILD_DIR] [OUT.png] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/window}" && pwd)
out=${2:-$root/screenshot.png}
wait_s=${3:-4}
horde="$build/src/horde"
[ -x "$horde" ] || { echo "screenshot: no $horde (build first)" >&2; exit 1; }
for tool in Xvfb import convert; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool missing (scripts/setup)" >&2; exit 1; }
done

# shellcheck source=virtual_display.sh
source "$root/tools/virtual_display.sh"

program=("$horde" --profile "$work/profile")

DISPLAY=":$display" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 \
  "${program[@]}" >"$work/game.log" 2>&1 &
game_pid=$!
sleep "$wait_s"
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "screenshot: the game exited early:" >&2
  tail -20 "$work/game.log" >&2
  exit 1
fi
DISPLAY=":$display" import -window root "$out"
echo "screenshot: wrote $out" >&2
