#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests --preset release
# The shipped tables and scene must be free of faults before anything runs on them.
build/release/app/talent-studio --check-data --data data
ctest --preset release -j "$(nproc)"

# The unit tests once more under the address and undefined-behaviour sanitizers (TS_NO_ASAN=1 skips
# them), split over the cores; any report of either fails the run.
if [ "${TS_NO_ASAN:-0}" != 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target unit_tests -j "$(nproc)"
  shards="$(nproc)"
  pids=()
  for ((i = 0; i < shards; i++)); do
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
      build/asan/tests/unit_tests --gtest_brief=1 >"build/asan/unit_tests.shard$i.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      cat "build/asan/unit_tests.shard$i.log"
      failed=1
    fi
  done
  [ "$failed" -eq 0 ] || { echo "unit tests under the sanitizers: FAILED"; exit 1; }
  echo "unit tests under the sanitizers: passed"
fi

# The advert and task tests once more under the thread sanitizer: the advert reload runs on the task
# facility's worker thread (TS_NO_TSAN=1 skips them).
if [ "${TS_NO_TSAN:-0}" != 1 ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target unit_tests -j "$(nproc)"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/tests/unit_tests --gtest_brief=1 --gtest_filter='Ads*' \
    || { echo "advert tests under the thread sanitizer: FAILED"; exit 1; }
  echo "advert tests under the thread sanitizer: passed"
fi
