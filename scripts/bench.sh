#!/usr/bin/env bash
# Start-up cost of the tool, measured against a program that does nothing.
#
# Builds the release tool, an empty C++ program built the same way, and a
# state file from the "none" preset; then one hyperfine run
# times them side by side and the ratios of each against the empty program
# (and /bin/true) are printed. Timings are noisy on a busy machine: look at
# `uptime` before trusting a figure.
#
#   scripts/bench.sh [extra hyperfine options, e.g. --min-runs 1000]
#
# Not a test: nothing fails when a ratio is high.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"

"$root/scripts/setup.sh"
if ! command -v hyperfine >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq hyperfine
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DVX_WERROR=ON >/dev/null
# bench_empty: an empty main() built by the same rules (compiler, flags, link
# options) as the tool, into the build dir.
cmake --build "$build" -j "$(nproc)" --target vexaro vxsim bench_empty >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The tool appends its console copy to ./TorvaSAS.log: keep that out of the tree.
cd "$work"

# The host the tool runs against: no controllers.
export VXSIM_STATE="$work/vxsim.state"
"$build/vxsim" init none >/dev/null
# Hosts for a request that changes the state: the default one and a large one
# (240 drives, 64 virtual drives, 10,000 events). The cost of a change should
# follow the change, not the size of the host.
for preset in default large; do
  VXSIM_STATE="$work/$preset.state" "$build/vxsim" init "$preset" >/dev/null
done

# The measurements: name and command line, one pair per entry. Later
# measurements are added here; the first entry is the reference.
benches=(
  "empty" "$build/bench_empty"
  "true" "/bin/true"
  "AdpCount" "$build/vexaro -AdpCount"
  "help" "$build/vexaro -h"
  "set-default" "env VXSIM_STATE=$work/default.state $build/vxsim set drive 5 state=offline"
  "set-large" "env VXSIM_STATE=$work/large.state $build/vxsim set drive 5 state=offline"
)

args=()
for ((i = 0; i < ${#benches[@]}; i += 2)); do
  args+=(--command-name "${benches[i]}" "${benches[i + 1]}")
done
echo "load: $(uptime | sed 's/.*load average: //')"
hyperfine --shell=none --warmup 20 --export-csv "$work/times.csv" "${@:---min-runs=300}" "${args[@]}"

# Mean times (hyperfine's CSV: command,mean,...) and the ratios.
echo
awk -F, 'NR > 1 { mean[$1] = $2; order[++n] = $1 }
  END {
    printf "%-12s %10s %10s %10s\n", "command", "mean ms", "x empty", "x true"
    for (i = 1; i <= n; ++i) {
      c = order[i]
      printf "%-12s %10.3f %10.2f %10.2f\n", c, mean[c] * 1000, mean[c] / mean["empty"], mean[c] / mean["true"]
    }
  }' "$work/times.csv"
