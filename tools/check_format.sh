#!/usr/bin/env bash
# Checks that every C++ source of the tree is as clang-format (with the tree's .clang-format)
# writes it. Prints the files that differ and exits 1 if any does. The include checks' fixture
# trees (tests/includes) are left as written: their odd spacing is what they test.
#   tools/check_format.sh [ROOT]      (tools/check_format.sh --fix [ROOT] rewrites them)
set -euo pipefail
fix=0
[ "${1:-}" = "--fix" ] && { fix=1; shift; }
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
cd "$root"
mapfile -d '' files < <(find src tests bench fuzz tools -path tests/includes -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 8 clang-format -i
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}" >&2
  echo "check_format: ${#bad[@]} of ${#files[@]} files differ from clang-format (tools/check_format.sh --fix)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
