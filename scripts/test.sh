#!/usr/bin/env bash
# Builds every configuration and runs the whole test suite on each:
#   build/release  warnings as errors
#   build/asan     AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
configure build/release -DVX_WERROR=ON
configure build/asan -DVX_WERROR=ON -DVX_SANITIZE=ON
for dir in build/release build/asan; do
  echo "== building $dir"
  cmake --build "$dir" -j "$jobs"
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for dir in build/release build/asan; do
  echo "== testing $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 120
  # The whole suite again in one process, shuffled: catches state one test
  # leaves to another. Rerun a failure with the seed printed here.
  seed=$((RANDOM % 99999 + 1))
  echo "== one process, shuffled, seed $seed"
  "$dir/tests/vexaro_tests" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$seed" --gtest_brief=1
done
