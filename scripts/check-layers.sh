#!/usr/bin/env bash
# Fails when a source file includes a header of a folder its layer may not
# use: a higher layer, or a folder its CMake target does not link. The table
# below is the layer picture of docs/ARCHITECTURE.md; keep the two together.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"

declare -A allowed=(
  [pe]=""
  [platform/base]=""
  [platform/graphics]="platform/base pe"
  [platform/controls]="platform/base platform/graphics pe"
  [platform/streaming]="platform/base platform/graphics platform/controls"
  [platform/host]="platform/base platform/graphics pe"
  [imaging]="platform/base platform/graphics platform/host pe"
  [pack]="platform/base platform/graphics platform/controls platform/host pe"
  [app/catalogue]="imaging platform/base platform/graphics platform/host pe"
  [app]="app/catalogue pack imaging platform/base platform/graphics platform/controls platform/streaming platform/host pe"
  [tools]="app/catalogue imaging platform/base platform/graphics platform/host pe"
)

failures=0
for folder in "${!allowed[@]}"; do
  [ -d "$root/$folder" ] || { echo "layer folder missing: $folder"; failures=$((failures + 1)); continue; }
  while IFS= read -r file; do
    while IFS= read -r included; do
      target="$(dirname "$included")"
      [ "$target" = "$folder" ] && continue
      ok=0
      for dep in ${allowed[$folder]}; do
        [ "$target" = "$dep" ] && ok=1 && break
      done
      if [ "$ok" -eq 0 ]; then
        echo "${file#"$root"/}: includes \"$included\", but $folder may not use $target"
        failures=$((failures + 1))
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
  done < <(find "$root/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))
done

if [ "$failures" -ne 0 ]; then
  echo "$failures include(s) cross the layers the wrong way"
  exit 1
fi
echo "layers: every include points down"
