#!/usr/bin/env bash
# Installs what is missing, builds Morvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The same configuration as the test build, so the two commands share one tree.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TESTS=ON -DMORVANE_BENCH=ON \
  -DMORVANE_WERROR=ON
cmake --build build --target morvane morvane-icons -j2
exec ./build/app/morvane "$@"
