#!/usr/bin/env bash
# Runs commands of the tool on the simulated host with each firmware command
# they send made to fail or to answer with wrong counts and ids, and reports
# every run that crashed, tripped a sanitizer, hung or printed without end:
#   scripts/fault-sweep.sh [BUILD_DIR]     (default build/asan)
# The firmware commands of each command line come from the host's trace of a
# clean run. Not a test: a tool for looking for the faults tests then pin down.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
tool=$PWD/$build/vexaro
vxsim=$PWD/$build/vxsim
[ -x "$tool" ] && [ -x "$vxsim" ] || { echo "build $build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

commands=(
  "-AdpAllInfo -a0" "-ShowSummary -a0" "-AdpAlILog -a0" "-EncInfo -a0" "-EncStatus -a0"
  "-PhyInfo -phy0 -a0" "-PhyErrorCounters -a0" "-CfgDsply -a0" "-CfgQuickstackDsply -a0"
  "-LDInfo -Lall -a0" "-LdPdInfo -a0" "-PDList -a0" "-PDInfo -PhysDrv [252:1] -a0" "-PdGetMissing -a0"
  "-Version -Ctrl -a0" "-Version -Pd -a0" "-AdpGetPciInfo -a0" "-LDGetNum -a0" "-PDGetNum -a0"
  "-AdpGetProp RebuildRate -a0" "-AdpSetProp RebuildRate 60 -a0" "-AdpPR -Info -a0"
  "-AdpPR -SetDelay 12 -a0" "-AdpCcSched -Info -a0" "-AdpGetTime -a0" "-AdpBIOS -Dsply -a0"
  "-AdpBootDrive -Get -a0" "-AdpAutoRbld -Dsply -a0" "-AdpGetConnectorMode -ConnectorAll -a0"
  "-DirectPdMapping -Dsply -a0" "-PDOffline -PhysDrv [252:1] -a0" "-PDMakeGood -PhysDrv [252:5] -a0"
  "-PDHSP -Set -PhysDrv [252:6] -a0" "-PdLocate -Start -PhysDrv [252:1] -a0"
  "-CfgLdAdd -r0[252:5,252:6] -a0" "-AdpCacheFlush -a0"
  "-LDGetProp -Access -Lall -a0" "-LDSetProp -WB -Lall -a0"
)

# One run: a fresh default host, the fault, the command. Prints a line for a
# run that went wrong, nothing otherwise.
one() { # index, fault words, command words
  local dir="$work/$1" fault=$2 cmd=$3
  mkdir -p "$dir"
  export VXSIM_STATE="$dir/s.state"
  "$vxsim" init default >/dev/null
  [ -n "$fault" ] && eval "\"$vxsim\" fault add $fault" >/dev/null
  local rc=0
  (cd "$dir" && eval "timeout 20 \"$tool\" $cmd") >"$dir/out" 2>"$dir/err" </dev/null || rc=$?
  local lines
  lines=$(wc -l <"$dir/out")
  # 124: the time ran out; 129-159: killed by a signal. A code of 255 is the
  # tool's own (a failure whose code does not fit a process status).
  if [ $rc -eq 124 ] || { [ $rc -gt 128 ] && [ $rc -lt 160 ]; } || grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' "$dir/err" || [ "$lines" -gt 20000 ]; then
    echo "FAULT rc=$rc lines=$lines: vxsim fault add $fault; vexaro $cmd"
    head -5 "$dir/err" | sed 's/^/    /'
  fi
  rm -rf "$dir"
}
export -f one
export work tool vxsim

jobs=()
n=0
for cmd in "${commands[@]}"; do
  dir="$work/trace"; rm -rf "$dir"; mkdir -p "$dir"
  VXSIM_STATE="$dir/s.state" "$vxsim" init default >/dev/null
  (cd "$dir" && eval "VXSIM_STATE=$dir/s.state VXSIM_TRACE=$dir/trace \"$tool\" $cmd") >/dev/null 2>&1 </dev/null || true
  opcodes=$(grep -o 'dcmd opcode=0x[0-9a-fA-F]*' "$dir/trace" 2>/dev/null | sed 's/.*=//' | sort -u || true)
  for f in "call error=5 count=always" "signature count=always" "open"; do
    jobs+=("$((n++))|$f|$cmd")
  done
  for op in $opcodes; do
    for f in "status opcode=$op status=3 count=always" \
             "overcount opcode=$op value=0xFFFFFFFF count=always" \
             "overcount opcode=$op offset=4 value=0xFFFFFFFF count=always" \
             "overcount opcode=$op value=0 count=always"; do
      jobs+=("$((n++))|$f|$cmd")
    done
  done
done
echo "${#jobs[@]} faulted runs of ${#commands[@]} command lines"
printf '%s\n' "${jobs[@]}" | xargs -d '\n' -P "$(nproc)" -I{} bash -c 'IFS="|" read -r i f c <<<"{}"; one "$i" "$f" "$c"' \
  | tee "$work/found"
found=$(grep -c '^FAULT' "$work/found" || true)
echo "$found of ${#jobs[@]} runs went wrong"
[ "$found" = 0 ]
