#!/usr/bin/env bash
# Builds the libFuzzer targets (build/fuzz, clang, VX_FUZZ=ON) and runs every
# target for SECONDS each (default 60), one after the other:
#   scripts/fuzz.sh [SECONDS]
# Each target starts from its checked-in seeds (fuzz/corpus/<target>) plus
# what earlier runs found (build/fuzz/corpus/<target>, not checked in); a
# failing input is written to build/fuzz/artifacts/ and the script fails.
# Reproduce one with: build/fuzz/fuzz/<target> build/fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$PWD
[ -f build/fuzz/CMakeCache.txt ] || export CXX=${VX_FUZZ_CXX:-clang++}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WERROR=ON -DVX_FUZZ=ON >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
cmake --build build/fuzz -j "${VX_FUZZ_JOBS:-$(nproc)}" --target $targets
mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in $targets; do
  echo "== $target ($seconds s)"
  mkdir -p "build/fuzz/corpus/$target"
  dict=()
  [ -f "fuzz/${target#fuzz_}.dict" ] && dict=(-dict="$root/fuzz/${target#fuzz_}.dict")
  log="build/fuzz/$target.log"
  if "build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$target-" "${dict[@]}" \
      "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$log" || true
  else
    tail -n 60 "$log"
    echo "fuzz: $target failed (whole output in $log; the input is in build/fuzz/artifacts/)"
    exit 1
  fi
done
