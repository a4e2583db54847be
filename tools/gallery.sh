#!/usr/bin/env bash
# Renews docs/gallery/ from the interface screenshot tests: runs them (under Xvfb when there
# is no display), then keeps each frame they checked as a compressed PNG.
#   tools/gallery.sh [BUILD_DIR]     (a build with -DHORDE_TESTS=ON; default build/test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
run=("$build/tests/test_app" "--gtest_filter=*InterfaceScreenshot*:*LogoScreenshot*")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then run=(xvfb-run -a "${run[@]}"); fi
HORDE_SCREENSHOT_DIR="$shots" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "${run[@]}" >/dev/null
mkdir -p "$root/docs/gallery"
for shot in "$shots"/ui_*.png; do
  name=$(basename "$shot")
  convert "$shot" -strip -define png:compression-level=9 "$root/docs/gallery/${name#ui_}"
done
echo "gallery: $(ls "$shots" | wc -l) frames in docs/gallery" >&2
