#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# the whole test suite: the CTest suite headless (with the layer and format
# checks and the desktop files' validators), the Debian package, the whole
# suite again under ASan+UBSan, the code that runs on worker threads under
# ThreadSanitizer, and each fuzz target for a minute.
# Each tree is a preset of CMakePresets.json; each stage says what it cost.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs="${MORVANE_JOBS:-2}"

stage_report=()
started=$SECONDS
report() {
  local line
  echo "== What each stage cost"
  for line in "${stage_report[@]}"; do echo "$line"; done
  printf '   %-34s %4dm%02ds\n' "all" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
}
corpus=""
cleanup() {
  report
  [ -z "$corpus" ] || rm -rf "$corpus"
}
trap cleanup EXIT

# stage NAME COMMAND...: runs the command and notes how long it took.
stage() {
  local name="$1" start=$SECONDS
  shift
  echo "== $name"
  "$@"
  local took=$((SECONDS - start))
  stage_report+=("$(printf '   %-34s %4dm%02ds   %s' "$name" $((took / 60)) $((took % 60)) "$(disk_use)")")
  echo "== $name: ${took}s"
}

# What the trees take and what the disk has left, for a machine whose disk
# may be small.
disk_use() {
  local trees
  trees=$(du -sch build build-asan build-tsan 2> /dev/null | tail -n 1 | cut -f 1)
  echo "trees ${trees:-0}, $(df -h --output=avail . | tail -n 1 | tr -d ' ') free"
}

# free_tree DIR: with MORVANE_FREE_TREES=1 (CI's fresh machine), a tree is
# removed once its stages are over, so only one tree's files are on disk at
# a time. Without it the trees stay for the next incremental run.
free_tree() {
  if [ "${MORVANE_FREE_TREES:-0}" = 1 ]; then rm -rf "$1"; fi
}

build() {
  cmake --preset "$1"
  cmake --build --preset "$1" -j"$jobs"
}

# Each suite as one process, two at a time: a process per test case would
# spend most of the time starting up under the sanitizers.
asan_suites() {
  find build-asan/tests -type f -name 'test_*' -perm -u+x -print0 | sort -z |
    xargs -0 -n1 -P"$jobs" sh -c '"$0" --gtest_brief=1 > "$0.log" 2>&1 || { cat "$0.log"; exit 255; }'
}

# The worker pool, the catalogue, the scan and the window's exports, copies
# and drags of many icons run work on worker threads; any data race fails
# the run. Two tests drive the tool through QProcess, whose clone() this
# ThreadSanitizer cannot follow; they run in the other trees.
tsan_suites() {
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan-suppressions.txt"
  tsan_suite build-tsan/tests/core/test_core --gtest_filter='OrderedWork.*'
  tsan_suite build-tsan/tests/catalogue/test_catalogue
  tsan_suite build-tsan/tests/tools/test_tools \
    --gtest_filter=-HostileInput.AnInterruptedExtractLeavesOnlyWholeFiles:Scan.DrawsItsProgressBarOnlyOnATerminal
  tsan_suite build-tsan/tests/app/test_app \
    '--gtest_filter=*Exports.*:*Keys.*:*SavePngAtSize.*:*ManyIcons.*:*ManyMoreIcons.*'
}
tsan_suite() {
  local suite="$1"
  shift
  if ! "$suite" --gtest_brief=1 "$@" > "$suite.log" 2>&1; then
    cat "$suite.log"
    echo "$(basename "$suite") failed under ThreadSanitizer"
    return 1
  fi
}

# Each fuzz target from its own seeds, as many at once as there are jobs; a
# crash, leak, hang or runaway memory fails the run, and the input that did it
# is kept in build-asan/fuzz/findings.
fuzz_targets() {
  local fuzzer running=0 failed=0
  [ -x build-asan/fuzz/make_fuzz_seeds ] || return 0
  corpus=$(mktemp -d)
  build-asan/fuzz/make_fuzz_seeds "$corpus" app/MainForm.dfm
  mkdir -p build-asan/fuzz/findings
  for fuzzer in build-asan/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    fuzz_target "$fuzzer" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}
# fuzz_target FUZZER: one target for MORVANE_FUZZ_SECONDS; its summary (or the
# end of its log on failure) is printed in one piece when it ends.
fuzz_target() {
  local fuzzer="$1" name log
  name=$(basename "$fuzzer")
  log="$corpus/$name.log"
  if ! "$fuzzer" -max_total_time="${MORVANE_FUZZ_SECONDS:-60}" -rss_limit_mb=1024 -timeout=30 \
    -print_final_stats=1 -artifact_prefix="build-asan/fuzz/findings/$name-" "$corpus/$name" \
    > "$log" 2>&1; then
    printf '%s\n%s\n' "$(tail -n 60 "$log")" "$name failed; the input is in build-asan/fuzz/findings" >&2
    return 1
  fi
  local summary
  summary="$name: $(grep -m1 -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed -E 's/^#[0-9]+[[:space:]]+DONE +//')
$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true)"
  printf '%s\n' "$summary"
}

echo "== Before the first stage: $(disk_use)"
stage "packages" bash scripts/deps.sh
stage "build" build ci
stage "tests" ctest --preset ci -j"$jobs"
# The Debian package: built and checked by lintian; as root (CI's fresh
# machine) also installed, started, asked for a thumbnail and removed. From
# the tree just tested: only the tool is linked again (dynamically, as Debian
# wants), where a tree of its own would compile everything once more.
MORVANE_PACKAGE_BUILD=build \
  MORVANE_INSTALL_PACKAGE="${MORVANE_INSTALL_PACKAGE:-$([ "$(id -u)" -eq 0 ] && echo 1 || echo 0)}" \
  stage "Debian package" bash scripts/check-package.sh
free_tree build
# Everything once more under the sanitizers, and the reader of untrusted files fuzzed.
stage "build under ASan+UBSan" build asan
stage "tests under ASan+UBSan" asan_suites
stage "fuzz targets" fuzz_targets
free_tree build-asan
stage "build under TSan" build tsan
stage "tests under TSan" tsan_suites
echo "All tests passed."
