#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, VX_FUZZ=ON) and runs every target for
# SECONDS each (default 60), all at the same time:
#   scripts/fuzz.sh [SECONDS]
# The build folder is build/fuzz, or VX_FUZZ_BUILD (scripts/test.sh fuzzes
# from its sanitizer build, build/asan, which it configures with VX_FUZZ=ON).
# Each target starts from its checked-in seeds (fuzz/corpus/<target>) plus
# what earlier runs found (<build>/corpus/<target>, not checked in); a failing
# input is written to <build>/artifacts/ and the script fails.
# Reproduce one with: <build>/fuzz/<target> <build>/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$PWD
dir=${VX_FUZZ_BUILD:-build/fuzz}
[ -f "$dir/CMakeCache.txt" ] || export CXX=${VX_FUZZ_CXX:-clang++}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WERROR=ON -DVX_FUZZ=ON >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
cmake --build "$dir" -j "${VX_FUZZ_JOBS:-$(nproc)}" --target $targets
mkdir -p "$dir/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
declare -A pids
for target in $targets; do
  mkdir -p "$dir/corpus/$target"
  dict=()
  [ -f "fuzz/${target#fuzz_}.dict" ] && dict=(-dict="$root/fuzz/${target#fuzz_}.dict")
  "$dir/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$root/$dir/artifacts/$target-" "${dict[@]}" \
    "$dir/corpus/$target" "fuzz/corpus/$target" >"$dir/$target.log" 2>&1 &
  pids[$target]=$!
done
failed=0
for target in $targets; do
  log="$dir/$target.log"
  echo "== $target ($seconds s)"
  if wait "${pids[$target]}"; then
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$log" || true
  else
    tail -n 60 "$log"
    echo "fuzz: $target failed (whole output in $log; the input is in $dir/artifacts/)"
    failed=1
  fi
done
exit $failed
