#!/usr/bin/env bash
# Fails when a translation lags behind the window's sources: lupdate run on
# them into a copy of each .ts must change nothing, and no text may be left
# unfinished.
set -euo pipefail
lupdate="$1"
root="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for ts in "$root"/app/translations/*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent -no-obsolete -locations none -I "$root" "$root"/app/*.h "$root"/app/*.cpp -ts "$copy" > /dev/null
  if ! cmp -s "$ts" "$copy"; then
    echo "$(basename "$ts") is not current: run cmake --build build --target update_translations"
    diff "$ts" "$copy" | head -20
    failures=$((failures + 1))
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "$(basename "$ts") has unfinished texts:"
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' | head -20
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "translations: current and complete"
