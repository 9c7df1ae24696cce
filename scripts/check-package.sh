#!/usr/bin/env bash
# Builds the Debian package (`cpack -G DEB`, dependencies from
# dpkg-shlibdeps) in the tree MORVANE_PACKAGE_BUILD names (default: a tree of
# its own, build-deb) and checks it with lintian. With
# MORVANE_INSTALL_PACKAGE=1 (CI's fresh machine) it also installs the package
# with apt-get, starts the window, makes a thumbnail, removes the package and
# checks that none of its files is left.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${MORVANE_PACKAGE_BUILD:-build-deb}"
# Debian's policy: no library copied into a program, so the tool is linked
# dynamically for the package. A tree built already (the test command's) has
# only the tool linked again, and gets its own link back afterwards.
if [ -f "$build/CMakeCache.txt" ]; then
  previous=$(sed -n 's/^MORVANE_STATIC_TOOL:BOOL=//p' "$build/CMakeCache.txt")
  restore() {
    cmake "$build" -DMORVANE_STATIC_TOOL="${previous:-ON}" > /dev/null
    cmake --build "$build" --target morvane-icons > /dev/null
  }
  trap restore EXIT
  cmake "$build" -DMORVANE_STATIC_TOOL=OFF > /dev/null
  cmake --build "$build" -j2
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TESTS=OFF \
    -DMORVANE_BENCH=OFF -DMORVANE_STATIC_TOOL=OFF -DMORVANE_WERROR=ON > /dev/null
  cmake --build "$build" -j2
fi
rm -f "$build"/morvane_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls "$build"/morvane_*.deb)
echo "package: $deb"
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v 'running with root' <<< "$report" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors"; exit 1; }

[ "${MORVANE_INSTALL_PACKAGE:-}" = 1 ] || exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "./$deb" > /dev/null
files=$(dpkg -L morvane)
morvane-icons --version
morvane --help > /dev/null
# The window starts and stays up until it is told to go.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 morvane || status=$?
[ "$status" -eq 124 ] || { echo "the window did not stay up (status $status)"; exit 1; }
thumbnail=$(mktemp --suffix=.png)
morvane-icons thumbnail -s 128 /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/winecfg.exe "$thumbnail"
[ -s "$thumbnail" ] || { echo "no thumbnail"; exit 1; }
rm -f "$thumbnail"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y --purge morvane > /dev/null
left=0
while IFS= read -r file; do
  if [ -f "$file" ]; then
    echo "left after removal: $file"
    left=1
  fi
done <<< "$files"
[ "$left" -eq 0 ] || exit 1
echo "package: installs, starts, makes a thumbnail and removes cleanly"
