#!/usr/bin/env bash
# Builds every configuration and runs the whole test suite on each:
#   build/release  g++, warnings as errors
#   build/asan     clang++, AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors
# and checks that the sources follow .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
configure() { # dir, compiler, extra cmake args...
  local dir=$1 cxx=$2; shift 2
  # A build folder keeps the compiler it was first made with; start it again
  # when it was made with another one.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*/$cxx\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" "$@" >/dev/null
}
echo "== checking the layout of the sources"
./scripts/format.sh --check
configure build/release g++ -DVX_WERROR=ON
configure build/asan clang++ -DVX_WERROR=ON -DVX_SANITIZE=ON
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

# Each fuzz target for a short fixed time (scripts/fuzz.sh runs them longer).
echo "== fuzzing"
./scripts/fuzz.sh 10
