#!/usr/bin/env bash
# Installs what is missing, builds Morvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The test command's first tree (CMakePresets.json), so the two commands share it.
cmake --preset ci
cmake --build --preset ci --target morvane morvane-icons -j2
exec ./build/app/morvane "$@"
