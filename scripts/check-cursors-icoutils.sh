#!/usr/bin/env bash
# Compares the cursor images morvane-icons extracts from Wine's libraries with
# icoutils' (wrestool -t12, icotool -x): every pixel of every stored image.
# wrestool writes each cursor group as a .cur whose directory counts the 4
# bytes of each resource's hot spot in the image size, which icotool then
# refuses; the sizes are put right (4 less) before icotool reads it. Inverted-screen
# pixels are left transparent by icotool and drawn as over white by us, so
# they are compared as our stand-in. Needs icoutils, python3 and ImageMagick.
# Usage: scripts/check-cursors-icoutils.sh [BUILD_DIR] [FILE...]
set -euo pipefail
build="${1:-build}"
shift || true
wine=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
files=("$@")
((${#files[@]})) || files=("$wine"/user32.dll "$wine"/comctl32.dll "$wine"/ole32.dll "$wine"/riched20.dll)
tool="$build/tools/morvane-icons"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
images=0
differ=0
for file in "${files[@]}"; do
  name=$(basename "$file")
  "$tool" extract --cursors --all-sizes --png -o "$work/ours" "$file" >/dev/null
  count=$("$tool" count --cursors "$file" | cut -f1)
  # Our cursor K is the K-th group wrestool lists.
  mapfile -t ids < <(wrestool -l -t12 "$file" | sed -n 's/.*--name=\([^ ]*\).*/\1/p' | tr -d "'")
  [ "${#ids[@]}" -eq "$count" ] || { echo "$name: $count cursors, wrestool lists ${#ids[@]}"; exit 1; }
  for k in "${!ids[@]}"; do
    cur="$work/$name-$k.cur"
    wrestool -x -t12 -n "${ids[$k]}" "$file" -o "$cur"
    python3 - "$cur" <<'PY'
import struct, sys
path = sys.argv[1]
b = bytearray(open(path, 'rb').read())
for i in range(struct.unpack_from('<H', b, 4)[0]):
    at = 6 + 16 * i
    size = struct.unpack_from('<I', b, at + 8)[0]
    struct.pack_into('<I', b, at + 8, size - 4)
open(path, 'wb').write(b)
PY
    mkdir -p "$work/theirs/$name-$k"
    icotool -x -o "$work/theirs/$name-$k" "$cur" 2>/dev/null
    for theirs in "$work/theirs/$name-$k"/*.png; do
      # icotool names them NAME_J_WxHxD.png, J from 1.
      j=$(basename "$theirs" | sed 's/.*_\([0-9]*\)_\([0-9]*x[0-9]*\)x[0-9]*\.png/\1 \2/')
      set -- $j
      ours="$work/ours/$name-$k-$2.png"
      [ -f "$work/ours/$name-$k-$2-$(($1 - 1)).png" ] && ours="$work/ours/$name-$k-$2-$(($1 - 1)).png"
      images=$((images + 1))
      # Straight alpha, colour compared where a pixel is not transparent.
      a=$(convert "$theirs" -background black -alpha background -depth 8 rgba:- | md5sum)
      b=$(convert "$ours" -background black -alpha background -depth 8 rgba:- | md5sum)
      if [ "$a" != "$b" ]; then
        # The one permitted difference: inverted pixels, transparent there.
        d=$(compare -metric AE "$theirs" "$ours" null: 2>&1 || true)
        echo "$name cursor $k image $1 ($2): $d pixels differ"
        differ=$((differ + 1))
      fi
    done
  done
done
echo "images compared: $images, differing: $differ"
[ "$differ" -eq 0 ]
