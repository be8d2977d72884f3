#!/usr/bin/env bash
# Builds every configuration and runs the whole test suite on each:
#   build/release  g++, warnings as errors; ctest (a process per test), then
#                  the whole suite once more in one process, shuffled
#   build/asan     clang++, AddressSanitizer + UndefinedBehaviorSanitizer,
#                  warnings as errors, also instrumented for the fuzzer: the
#                  whole suite in a few shuffled shards (a process each), then
#                  every fuzz target for a short time, all at once
#   build/win      the Windows program, cross-built with mingw-w64 over the
#                  system's own calls, and its smoke run under wine (leave
#                  both out with VX_WINDOWS=0)
# and checks that the sources follow .clang-format. Each step prints its wall
# and CPU seconds. CI builds from nothing, so no compiler cache is used.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
step() { # name, command...: runs the command and prints what it cost
  local name=$1; shift
  local TIMEFORMAT="-- $name: %1R s wall, %1U s user + %1S s sys"
  time "$@"
}
configure() { # dir, compiler, extra cmake args...
  local dir=$1 cxx=$2; shift 2
  # A build folder keeps the compiler it was first made with; start it again
  # when it was made with another one.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*/$cxx\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_COMPILER_LAUNCHER= "$@" >/dev/null
}
build() { # dir, compiler, extra cmake args...
  configure "$@"
  cmake --build "$1" -j "$jobs"
}
# The whole suite of DIR in SHARDS processes at once, each shuffled with SEED:
# every test runs once, and each process runs its share one after another, so
# state that one test leaves to another still shows.
shards() { # dir, shards, seed
  local dir=$1 count=$2 seed=$3 i failed=0
  local pids=()
  for ((i = 0; i < count; i++)); do
    GTEST_TOTAL_SHARDS=$count GTEST_SHARD_INDEX=$i "$dir/tests/vexaro_tests" --gtest_shuffle \
      --gtest_random_seed="$seed" --gtest_brief=1 >"$dir/shard-$i.log" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < count; i++)); do
    if ! wait "${pids[$i]}"; then
      cat "$dir/shard-$i.log"
      echo "shard $i of $count failed (seed $seed; its output is in $dir/shard-$i.log)"
      failed=1
    fi
  done
  [ $failed = 0 ] && echo "all $count shards passed"
  return $failed
}
main() {
  step "setup" ./scripts/setup.sh
  echo "== checking the layout of the sources"
  step "format" ./scripts/format.sh --check
  # Release: no debug information (a failing test names itself); sanitizer
  # build: light optimisation, line tables for the stack traces. Test code is
  # compiled without optimisation in both (tests/CMakeLists.txt).
  echo "== building build/release"
  step "build release" build build/release g++ -DVX_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
  echo "== building build/asan"
  step "build asan" build build/asan clang++ -DVX_WERROR=ON -DVX_SANITIZE=ON -DVX_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Rerun a failure with the seed printed here.
  local seed=$((RANDOM % 99999 + 1))
  echo "== testing build/release"
  step "ctest release" ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 120
  echo "== build/release in one process, shuffled, seed $seed"
  step "one process release" build/release/tests/vexaro_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
  echo "== build/asan in $jobs shuffled processes, seed $seed"
  step "shards asan" shards build/asan "$jobs" "$seed"
  # Each fuzz target for a short fixed time (scripts/fuzz.sh runs them longer).
  echo "== fuzzing"
  step "fuzz" env VX_FUZZ_BUILD=build/asan ./scripts/fuzz.sh 10
  if [ "${VX_WINDOWS:-1}" != 0 ]; then
    echo "== building build/win and its smoke run under wine"
    step "build windows" env CMAKE_CXX_COMPILER_LAUNCHER= ./scripts/build-windows.sh build/win
    step "smoke windows" ./scripts/smoke-windows.sh build/win/vexaro.exe
  fi
}
step "all" main
