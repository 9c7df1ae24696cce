#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite: the CTest suite headless (with the layer and format
# checks and the desktop files' validators), the Debian package, the whole
# suite again under ASan+UBSan, and each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TESTS=ON -DMORVANE_BENCH=ON \
  -DMORVANE_WERROR=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure --no-tests=error -j2

# The Debian package: built and checked by lintian; as root (CI's fresh
# machine) also installed, started, asked for a thumbnail and removed.
MORVANE_INSTALL_PACKAGE="${MORVANE_INSTALL_PACKAGE:-$([ "$(id -u)" -eq 0 ] && echo 1 || echo 0)}" \
  bash scripts/check-package.sh

# Everything once more under the sanitizers, and the reader of untrusted files fuzzed.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMORVANE_SANITIZE=ON -DMORVANE_FUZZ=ON -DMORVANE_BENCH=OFF
cmake --build build-asan -j2
# Each suite as one process, two at a time: a process per test case would
# spend most of the time starting up under the sanitizers.
find build-asan/tests -type f -name 'test_*' -perm -u+x -print0 | sort -z |
  xargs -0 -n1 -P2 sh -c '"$0" --gtest_brief=1 > "$0.log" 2>&1 || { cat "$0.log"; exit 255; }'

# Each fuzz target from its own seeds; a crash, leak, hang or runaway memory
# fails the run, and the input that did it is kept in build-asan/fuzz/findings.
fuzz_seconds="${MORVANE_FUZZ_SECONDS:-60}"
if [ -x build-asan/fuzz/make_fuzz_seeds ]; then
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  build-asan/fuzz/make_fuzz_seeds "$corpus" app/MainForm.dfm
  mkdir -p build-asan/fuzz/findings
  for fuzzer in build-asan/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    log="$corpus/$name.log"
    if ! "$fuzzer" -max_total_time="$fuzz_seconds" -rss_limit_mb=1024 -timeout=30 \
      -print_final_stats=1 -artifact_prefix="build-asan/fuzz/findings/$name-" "$corpus/$name" \
      > "$log" 2>&1; then
      tail -n 60 "$log"
      echo "$name failed; the input is in build-asan/fuzz/findings"
      exit 1
    fi
    echo "$name: $(grep -m1 -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed -E 's/^#[0-9]+[[:space:]]+DONE +//')"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  done
fi
echo "All tests passed."
