#!/usr/bin/env bash
# Fails when a source file includes a header of a folder its layer may not
# use: a higher layer, or a folder its CMake target does not link; or when a
# file of a Qt-free target includes Qt. The tables below are the layer picture
# of docs/ARCHITECTURE.md; keep the two together.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"

# What the files of each folder may include.
declare -A allowed=(
  [pe]=""
  [core]="pe"
  [platform/base]=""
  [platform/graphics]="platform/base pe"
  [platform/controls]="platform/base platform/graphics pe"
  [platform/streaming]="platform/base platform/graphics platform/controls"
  [platform/host]="core platform/base platform/graphics pe"
  [imaging]="core platform/base platform/graphics platform/host pe"
  [pack]="core platform/base platform/graphics platform/controls platform/host pe"
  [app/catalogue]="core imaging platform/base platform/graphics platform/host pe"
  [app]="app/catalogue core tools pack imaging platform/base platform/graphics platform/controls platform/streaming platform/host pe"
  [tools]="core pe"
)

# Files built into another target than the rest of their folder: their own
# rules. "Qt" lets a file of a Qt-free folder include Qt.
declare -A file_allowed=(
  [tools/morvane-icons-gui.cpp]="Qt app/catalogue core imaging platform/base platform/graphics platform/host pe"
)

# Folders whose targets link no Qt: the reader, the shared core and the tool.
qt_free="pe core tools"

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

for folder in "${!allowed[@]}"; do
  [ -d "$root/$folder" ] || { fail "layer folder missing: $folder"; continue; }
  while IFS= read -r file; do
    relative="${file#"$root"/}"
    rules="${allowed[$folder]}"
    [ -n "${file_allowed[$relative]+set}" ] && rules="${file_allowed[$relative]}"
    while IFS= read -r included; do
      target="$(dirname "$included")"
      [ "$target" = "$folder" ] && continue
      ok=0
      for dep in $rules; do
        [ "$target" = "$dep" ] && ok=1 && break
      done
      [ "$ok" -eq 1 ] || fail "$relative: includes \"$included\", but it may not use $target"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
    if [[ " $qt_free " == *" $folder "* && " $rules " != *" Qt "* ]]; then
      while IFS= read -r included; do
        fail "$relative: includes <$included>, but $folder links no Qt"
      done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(Q[^>]*\)>.*/\1/p' "$file")
    fi
  done < <(find "$root/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))
done

for relative in "${!file_allowed[@]}"; do
  [ -f "$root/$relative" ] || fail "file with its own rules missing: $relative"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures include(s) cross the layers the wrong way"
  exit 1
fi
echo "layers: every include points down"
