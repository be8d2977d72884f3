#!/usr/bin/env bash
# Start-up cost of the tool, measured against a program that does nothing,
# and what a large simulated host costs against a small one.
#
# Builds the release tool, an empty C++ program built the same way, and state
# files from the "none", "default" and "large" presets; then one hyperfine run
# times them side by side and the ratios of each against the empty program
# (and /bin/true) are printed, with the ratios large / default of a change,
# of a read-only run and of the command prelude (`-v -a0,1`: the version
# command on both adapters, each first refreshed through its RAID model; on
# the default host adapter 1 does not exist and prints the banner without a
# controller), and what the prelude costs per drive; and the full controller
# report (`-AdpAllInfo -aALL`) on both hosts, per controller on the large one,
# and the reports that walk every drive, virtual drive or event (summary,
# all-in-one, enclosures, configuration display, virtual-drive information,
# drive list) on the large host, per controller; and a save and a restore of
# the configuration of adapter 0 on both hosts, large against default.
# Timings are noisy on a busy machine: look at `uptime` before trusting a
# figure.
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
# A log of 100 events beside the large host's 10,000: reading and writing
# the whole log should cost the same per event on both.
VXSIM_STATE="$work/ev100.state" "$build/vxsim" init default >/dev/null
VXSIM_STATE="$work/ev100.state" "$build/vexaro" -AdpEventLog -Clear -a0 >/dev/null
for i in $(seq 2 100); do
  VXSIM_STATE="$work/ev100.state" "$build/vxsim" add event "0/$i" "description=Event $i" >/dev/null
done
# Saving and restoring a configuration: adapter 0's configuration (2 virtual
# drives on the default host, 32 of the large host's 64 on the large one)
# saved once, and a copy of the host with that configuration cleared, which
# each timed restore starts from.
for preset in default large; do
  cp "$work/$preset.state" "$work/$preset-cleared.state"
  VXSIM_STATE="$work/$preset-cleared.state" "$build/vexaro" -CfgSave -f "$work/$preset.cfg" -a0 >/dev/null
  VXSIM_STATE="$work/$preset-cleared.state" "$build/vexaro" -CfgClr -Force -a0 >/dev/null
done

# The measurements: name, command line and what runs before each timing run
# (untimed), one triple per entry. Later measurements are added here; the
# first entry is the reference. A state-changing request is timed as a real
# change: before each run the drive is set back, so every timed run writes.
sim_on() { echo "env VXSIM_STATE=$work/$1.state $build/vxsim"; }
benches=(
  "empty" "$build/bench_empty" "/bin/true"
  "true" "/bin/true" "/bin/true"
  "env-empty" "env VXSIM_STATE=$work/default.state $build/bench_empty" "/bin/true"
  "AdpCount" "$build/vexaro -AdpCount" "/bin/true"
  "help" "$build/vexaro -h" "/bin/true"
  "AdpCount-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -AdpCount" "/bin/true"
  "AdpCount-large" "env VXSIM_STATE=$work/large.state $build/vexaro -AdpCount" "/bin/true"
  "version-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -v -a0,1" "/bin/true"
  "version-large" "env VXSIM_STATE=$work/large.state $build/vexaro -v -a0,1" "/bin/true"
  "AdpAllInfo-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -AdpAllInfo -aALL" "/bin/true"
  "AdpAllInfo-large" "env VXSIM_STATE=$work/large.state $build/vexaro -AdpAllInfo -aALL" "/bin/true"
  "ShowSummary-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -ShowSummary -aALL" "/bin/true"
  "AdpAlILog-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -AdpAlILog -aALL" "/bin/true"
  "EncInfo-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -EncInfo -aALL" "/bin/true"
  "CfgDsply-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -CfgDsply -aALL" "/bin/true"
  "LDInfo-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -LDInfo -Lall -aALL" "/bin/true"
  "LdPdInfo-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -LdPdInfo -aALL" "/bin/true"
  "PDList-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -PDList -aALL" "/bin/true"
  "help-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -h" "/bin/true"
  "ShowSummary-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -ShowSummary -aALL" "/bin/true"
  "AdpAlILog-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -AdpAlILog -aALL" "/bin/true"
  "EncInfo-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -EncInfo -aALL" "/bin/true"
  "CfgDsply-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -CfgDsply -aALL" "/bin/true"
  "LDInfo-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -LDInfo -Lall -aALL" "/bin/true"
  "LdPdInfo-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -LdPdInfo -aALL" "/bin/true"
  "PDList-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -PDList -aALL" "/bin/true"
  "PDOffline-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -PDOffline -PhysDrv[252:0] -a0"
  "$(sim_on default) set drive 0 state=online"
  "PDOffline-large" "env VXSIM_STATE=$work/large.state $build/vexaro -PDOffline -PhysDrv[248:0] -a0"
  "$(sim_on large) set drive 0 state=online"
  "EventInfo-100" "env VXSIM_STATE=$work/ev100.state $build/vexaro -AdpEventLog -GetEventLogInfo -a0" "/bin/true"
  "EventLog-100" "env VXSIM_STATE=$work/ev100.state $build/vexaro -AdpEventLog -IncludeDeleted -f $work/ev100.log -a0" "/bin/true"
  "EventInfo-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -AdpEventLog -GetEventLogInfo -a0" "/bin/true"
  "EventInfo-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -AdpEventLog -GetEventLogInfo -a0" "/bin/true"
  "EventLog-lg" "env VXSIM_STATE=$work/large.state $build/vexaro -AdpEventLog -IncludeDeleted -f $work/evlarge.log -a0" "/bin/true"
  "CfgSave-dflt" "env VXSIM_STATE=$work/default.state $build/vexaro -CfgSave -f $work/saved-dflt.cfg -a0"
  "/bin/true"
  "CfgSave-large" "env VXSIM_STATE=$work/large.state $build/vexaro -CfgSave -f $work/saved-large.cfg -a0"
  "/bin/true"
  "CfgRestore-dflt" "env VXSIM_STATE=$work/restore-dflt.state $build/vexaro -CfgRestore -f $work/default.cfg -a0"
  "cp $work/default-cleared.state $work/restore-dflt.state"
  "CfgRestore-large" "env VXSIM_STATE=$work/restore-large.state $build/vexaro -CfgRestore -f $work/large.cfg -a0"
  "cp $work/large-cleared.state $work/restore-large.state"
  "set-default" "$(sim_on default) set drive 5 state=offline" "$(sim_on default) set drive 5 state=online"
  "set-large" "$(sim_on large) set drive 5 state=offline" "$(sim_on large) set drive 5 state=online"
)

# The whole event log is read in batches of 128: the fewest list reads.
for host in ev100:100 large:10000; do
  name=${host%%:*}
  events=${host##*:}
  VXSIM_TRACE="$work/$name.trace" VXSIM_STATE="$work/$name.state" "$build/vexaro" -AdpEventLog -IncludeDeleted \
    -f "$work/$name-trace.log" -a0 >/dev/null
  echo "event-log list reads, $events events: $(grep -c 'opcode=0x01040300' "$work/$name.trace")" \
    "(fewest: $(((events + 127) / 128)))"
done

args=()
for ((i = 0; i < ${#benches[@]}; i += 3)); do
  args+=(--command-name "${benches[i]}" --prepare "${benches[i + 2]}" "${benches[i + 1]}")
done
echo "load: $(uptime | sed 's/.*load average: //')"
# -i: the exit status of -AdpCount is the controller count.
hyperfine --shell=none -i --warmup 20 --export-csv "$work/times.csv" "${@:---min-runs=300}" "${args[@]}"

# Mean times (hyperfine's CSV: command,mean,...) and the ratios.
echo
awk -F, 'NR > 1 { mean[$1] = $2; order[++n] = $1 }
  END {
    printf "%-15s %10s %10s %10s\n", "command", "mean ms", "x empty", "x true"
    for (i = 1; i <= n; ++i) {
      c = order[i]
      printf "%-15s %10.3f %10.2f %10.2f\n", c, mean[c] * 1000, mean[c] / mean["empty"], mean[c] / mean["true"]
    }
    # What a large host costs over a small one: a change and a read-only run.
    printf "\nset-large / set-default:          %6.2f\n", mean["set-large"] / mean["set-default"]
    printf "AdpCount-large / AdpCount-dflt:   %6.2f\n", mean["AdpCount-large"] / mean["AdpCount-dflt"]
    # The command prelude (RAID manager, refresh, adapter, compatibility)
    # on every controller, without what reading the host costs (the
    # -AdpCount run on the same host): on the default host (8 drives), on
    # the large one (240) and per drive between them. A run on this machine
    # varies by a millisecond or more: take these with more runs.
    printf "version-large / version-dflt:     %6.2f\n", mean["version-large"] / mean["version-dflt"]
    d = mean["version-dflt"] - mean["AdpCount-dflt"]
    g = mean["version-large"] - mean["AdpCount-large"]
    printf "prelude, default host (ms):       %6.2f\n", d * 1000
    printf "prelude, large host (ms):         %6.2f\n", g * 1000
    printf "prelude per drive (us):           %6.2f\n", (g - d) * 1e6 / (240 - 8)
    # The full controller report: its cost per controller of the large host
    # (two controllers) over reading the host.
    printf "AdpAllInfo-dflt / empty:          %6.2f\n", mean["AdpAllInfo-dflt"] / mean["empty"]
    printf "AdpAllInfo per large controller (ms): %6.2f\n", (mean["AdpAllInfo-large"] - mean["AdpCount-large"]) * 1000 / 2
    # The reports over every drive, virtual drive and event of the large
    # host (240 drives, 64 virtual drives and 10,000 events on two controllers):
    # the cost of each per controller over reading the host.
    split("ShowSummary-lg AdpAlILog-lg EncInfo-lg CfgDsply-lg LDInfo-lg LdPdInfo-lg PDList-lg", reports, " ")
    for (i = 1; i in reports; ++i)
      printf "%-14s per large controller (ms): %6.2f\n", reports[i], (mean[reports[i]] - mean["AdpCount-large"]) * 1000 / 2
    # Start-up on the default host against the do-nothing program, both
    # started through env, which names the state file of the host.
    printf "\nAdpCount-dflt / env-empty:        %6.2f\n", mean["AdpCount-dflt"] / mean["env-empty"]
    printf "help-dflt / env-empty:            %6.2f\n", mean["help-dflt"] / mean["env-empty"]
    # A drive state change through the tool (offline; set back before each
    # run): the large host against the default one.
    printf "PDOffline-large / PDOffline-dflt: %6.2f\n", mean["PDOffline-large"] / mean["PDOffline-dflt"]
    # The whole event log into a file, per event over the run that reads
    # only the log information on the same host: 100 events and 10,000.
    small = (mean["EventLog-100"] - mean["EventInfo-100"]) / 100
    big = (mean["EventLog-lg"] - mean["EventInfo-lg"]) / 10000
    printf "event log per event, 100 (us):    %6.2f\n", small * 1e6
    printf "event log per event, 10000 (us):  %6.2f\n", big * 1e6
    printf "per event, 10000 / 100:           %6.2f (within 1.5)\n", big / small
    # The log information (five sequence numbers) should not cost the log.
    printf "EventInfo-lg / EventInfo-dflt:    %6.2f\n", mean["EventInfo-lg"] / mean["EventInfo-dflt"]
    # Saving and restoring the configuration of adapter 0: 32 virtual drives on
    # the large host against 2 on the default one (target: within 2).
    printf "CfgSave-large / CfgSave-dflt:     %6.2f\n", mean["CfgSave-large"] / mean["CfgSave-dflt"]
    printf "CfgRestore-large / CfgRestore-dflt: %4.2f\n", mean["CfgRestore-large"] / mean["CfgRestore-dflt"]
    # Each report on the large host (2 controllers, 10 enclosures, 240
    # drives, 64 virtual drives, 10,000 events) against the default host (1,
    # 1, 8, 2, a few events): the ratio, and what each item the report walks
    # adds (the growth over the default host divided by the items added).
    split("ShowSummary AdpAlILog EncInfo CfgDsply LDInfo LdPdInfo PDList", names, " ")
    split("drive event enclosure vd vd vd drive", kinds, " ")
    added["drive"] = 240 - 8; added["vd"] = 64 - 2; added["event"] = 10000; added["enclosure"] = 10 - 1
    printf "\n%-12s %12s %14s\n", "report", "large / dflt", "per item (us)"
    for (i = 1; i in names; ++i) {
      l = mean[names[i] "-lg"]; d = mean[names[i] "-dflt"]
      printf "%-12s %12.2f %10.2f/%s\n", names[i], l / d, (l - d) * 1e6 / added[kinds[i]], kinds[i]
    }
  }' "$work/times.csv"
