#!/usr/bin/env bash
# Runs command lines of every command family on the simulated host with each
# firmware command they send made to fail (and to answer with wrong counts),
# one at a time, and reports every run that did not end as the tool means to:
#   scripts/fault-sweep.sh [BUILD_DIR] [FILTER]   (default build/asan; FILTER
#                                                  keeps the lines containing it)
# The firmware commands of each line come from the host's trace of a clean
# run. A run is a finding when
#   - it crashed, tripped a sanitizer, hung (20 s) or printed without end;
#   - a firmware command answered with a failure status and the tool still
#     exited 0, or exited nonzero without a word of why (only the exit-code
#     line), unless the allow-list below tolerates that failure;
#   - a firmware command failed (status, device call, open, signature) and
#     the controller's state (`vxsim show`, clock and fault table left out)
#     afterwards is neither what it was before the run nor what the clean run
#     made of it: a change that failed must not stay half made.
# The sweep's own run time is printed at the end. SWEEP_JOBS runs at once (default half the processors). Not a test: a tool
# for looking for the faults tests then pin down.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
filter=${2:-}
tool=$PWD/$build/vexaro
# The host's tool only prepares and reads the state: an unsanitized build of
# it starts ten times faster (VXSIM names one; build/release or build/dev).
vxsim=${VXSIM:-}
for v in build/release/vxsim build/dev/vxsim "$build/vxsim"; do
  [ -z "$vxsim" ] && [ -x "$v" ] && vxsim=$PWD/$v
done
[ -x "$tool" ] && [ -x "$vxsim" ] || { echo "build $build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$SECONDS

# KIND|SETUP|COMMAND LINE. KIND is read or change; SETUP runs in the run's
# folder before it (vx is vxsim on the run's state file; files it writes are
# there for the command line). Every line runs on `default`, its clock pinned.
events="vx add event code=0x71 arg-type=pd-lba arg.pd=4 arg.slot=4 arg.lba=123456; vx add event code=0x51 arg-type=ld-state arg.ld=1 arg.previous=3 arg.new=2"
lines=(
  # adapter information
  "read||-AdpAllInfo -a0" "read||-ShowSummary -a0" "read|$events|-AdpAlILog -a0"
  "read||-EncInfo -a0" "read||-EncStatus -a0" "read||-PhyInfo -phy0 -a0" "read||-PhyErrorCounters -a0"
  "read||-Version -Ctrl -a0" "read||-Version -Pd -a0" "read||-AdpGetPciInfo -a0" "read||-LDGetNum -a0"
  "read||-PDGetNum -a0" "read||-v -a0"
  # adapter settings
  "read||-AdpGetProp RebuildRate -a0" "change||-AdpSetProp RebuildRate 60 -a0"
  "read||-AdpPR -Info -a0" "change||-AdpPR -SetDelay 12 -a0" "change||-AdpPR -Start -a0"
  "read||-AdpCcSched -Info -a0" "change||-AdpCcSched -ModeConc -SetDelay 12 -a0"
  "read||-AdpGetTime -a0" "change||-AdpSetTime 20261218 10:00:00 -a0"
  "read||-AdpBIOS -Dsply -a0" "change||-AdpBIOS -Dsbl -a0"
  "read||-AdpBootDrive -Get -a0" "change||-AdpBootDrive -Set -L1 -a0"
  "read||-AdpAutoRbld -Dsply -a0" "change||-AdpAutoRbld -Dsbl -a0"
  "read||-AdpGetConnectorMode -ConnectorAll -a0" "change|vx set connector 0/0 mode=1; vx reboot|-AdpSetConnectorMode -External -Connector0 -a0"
  "read||-DirectPdMapping -Dsply -a0" "change||-DirectPdMapping -Enbl -a0"
  "change||-PhySetLinkSpeed -Phy0 1 -a0" "change||-AdpCacheFlush -a0" "change||-AdpFacDefSet -a0"
  "change||-AdpDiag 20 -a0" "change||-AdpShutDown -a0"
  "change|vx set controller 0 oem.id=8; printf 'BACKGROUNDRATE=40\n' >s.txt|-AdpSettings -Read -f s.txt -a0"
  "read|printf 'BACKGROUNDRATE=40\n' >s.txt|-AdpSetVerify -f s.txt -a0"
  "change|tail -c +2 $PWD/fuzz/corpus/fuzz_fwimage/seed-app-package >fw.rom|-AdpFwFlash -f fw.rom -NoVerChk -a0"
  # configuration
  "read||-CfgDsply -a0" "read||-CfgFreeSpaceinfo -a0" "read||-CfgSave -f cfg.sav -a0"
  "change||-CfgLdAdd -r0[252:5,252:6] -sz100GB -sz50GB -a0"
  "change||-CfgEachDskRaid0 -a0" "change||-CfgAllFreeDrv -r0 -a0"
  "change||-CfgLdDel -L1 -a0" "change||-CfgClr -a0"
  "change|$PWD/$build/vexaro -CfgSave -f cfg.sav -a0 >/dev/null; $PWD/$build/vexaro -CfgClr -a0 >/dev/null|-CfgRestore -f cfg.sav -a0"
  "read|vx set drive 5 foreign=on foreign.config=1|-CfgForeign -Dsply -a0"
  "change|vx set drive 5 foreign=on foreign.config=1|-CfgForeign -Import -a0"
  "change|vx set drive 5 foreign=on foreign.config=1|-CfgForeign -Clear -a0"
  "change|vx set controller 0 cap.ssd-cache-association=on|-CfgQuickstackAdd -Physdrv[252:5] -Name fast -a0"
  "read|vx set vd 1 state=offline preserved-cache=on|-GetPreservedCacheList -a0"
  "change|vx set vd 1 state=offline preserved-cache=on|-DiscardPreservedCache -L1 -force -a0"
  # virtual drives
  "read||-LDInfo -Lall -a0" "read||-LdPdInfo -a0" "read||-LDGetProp -Cache -Lall -a0"
  "change||-LDSetProp -WB -L1 -a0" "change||-LDSetProp -Name fresh -L0 -a0"
  "change||-LDCC -Start -Force -L1 -a0" "change||-LDInit -Start -L1 -a0" "change||-LDBI -Dsbl -L1 -a0"
  "read|vx set vd 1 cc=on|-LDCC -ShowProg -L1 -a0"
  "change||-LDRecon -Start -r5 -Add -PhysDrv[252:5] -L1 -a0"
  "read||-getLdExpansionInfo -Lall -a0"
  "change|vx set vd 1 bad-blocks=3|-LDBBMClr -L1 -a0"
  "change||-LDSetPowerPolicy -None -L1 -a0"
  # physical drives
  "read||-PDList -a0" "read||-PDInfo -PhysDrv [252:1] -a0" "read||-PdGetMissing -a0"
  "change||-PDOffline -PhysDrv [252:1] -a0" "change|vx set drive 5 state=unconfigured-bad|-PDMakeGood -PhysDrv [252:5] -a0"
  "change||-PDHSP -Set -PhysDrv [252:6] -a0" "change||-PdLocate -Start -PhysDrv [252:1] -a0"
  "change||-PdPrpRmv -PhysDrv [252:5] -a0" "change||-PDClear -Start -PhysDrv [252:5] -a0"
  "read|vx set drive 5 op=rebuild|-PDRbld -ShowProg -PhysDrv [252:5] -a0"
  "change||-CreateSecurityKey -SecurityKey Abcd123! -a0" "read||-GetKeyID -a0"
  # events and monitoring, battery
  "read||-AdpEventLog -GetEventLogInfo -a0" "read|$events|-AdpEventLog -GetEvents -f ev.log -a0"
  "read|$events|-AdpEventLog -GetLatest 1 -f ev.log -a0" "change|$events|-AdpEventLog -Clear -a0"
  "read|vx set controller 0 termlog=boot%0Aready|-FwTermLog -Dsply -a0" "change|vx set controller 0 termlog=boot%0Aready|-FwTermLog -Clear -a0"
  "read||-AdpBbuCmd -a0" "change||-AdpBbuCmd -BbuLearn -a0"
  "change|printf 'learnDelayInterval = 12\n' >p.txt|-AdpBbuCmd -SetBbuProperties -f p.txt -a0"
  "read|vx set vd 1 bad-blocks=3|-GetBbtEntries -Lall -a0"
  "change|vx set controller 0 cap.perf-monitor=on|-PerfMon -Start -a0"
  "read||-DpmStat -Dsply Ra -a0" "change||-DpmStat -Clear Ra -a0"
  "change||-AdpAEC -Start -a0" "read||-AdpAEC -Show -a0"
)

# Failures the tool tolerates: TOLERATES|LINE GLOB|OPCODE|reason. TOLERATES
# is exit0 (the run may still exit 0), silent (it may exit nonzero with no
# message) or state (the state may differ from both before and after the
# clean run). Anything not here is a finding.
allowed=(
  # the command prelude: refresh reads and the OEM id
  "exit0|*|0x010E8481|the prelude's OEM id read: a failure keeps the standard wording"
  "exit0|*|0x02010000|refresh read of the prelude; a command that lists drives fails on its own read"
  "exit0|*|0x02010100|refresh read of the prelude (unconfigured and JBOD drives)"
  "exit0|*|0x02020000|refresh read of the prelude; a report shows a drive it cannot read as such"
  "exit0|*|0x04010000|refresh read of the prelude; a command that needs the configuration fails on its own read"
  "silent|*|0x02010000|a refresh that fails ends the virtual-drive and missing-drive commands with no message"
  "silent|*|0x04010000|a refresh that fails ends the virtual-drive and missing-drive commands with no message"
  "silent|-[LP]DGetNum *|0x01010000|the count commands print counts only; the failure's status is the exit code"
  "silent|-AdpSettings *|0x010E8481|without the OEM id the settings file is for no edition: exit 1 and no text"
  "silent|-AdpAEC *|0x01180100|the capture's failures print nothing and exit 1"
  "silent|-AdpAEC -Show*|0x01180300|the capture's failures print nothing and exit 1"
  # optional reads that only lose their own lines
  "exit0|-AdpAllInfo *|0x01080101|the controller's time shows as not set"
  "exit0|-AdpAllInfo *|0x010B0100|the firmware variables show as empty"
  "exit0|-AdpAllInfo *|0x010E0301|the manufacturing data show as empty"
  "exit0|-AdpAllInfo *|0x010E0302|the battery FRU shows as empty"
  "exit0|-AdpBbuCmd -a0|0x010E0302|the battery FRU only loses its own lines"
  "exit0|-AdpBbuCmd -a0|0x05020000|the capacity only loses its own lines"
  "exit0|-AdpBbuCmd -a0|0x05050100|the properties only lose their own lines"
  "exit0|-AdpBbuCmd -a0|0x05070100|the modes only lose their own lines"
  "exit0|-AdpAlILog *|0x01090200|the terminal log only loses its own lines"
  "exit0|-AdpAlILog *|0x05010000|the battery status only loses its own lines"
  "exit0|-AdpAlILog *|0x05030000|the battery design data only lose their own lines"
  "exit0|-ShowSummary *|0x05030000|the battery design data only lose their own lines"
  "exit0|-ShowSummary *|0x02060000|a drive's progress only loses its own line"
  "exit0|-AdpPR -Info*|0x01070100|the patrol read's state shows as Unknown"
  "exit0|-AdpPR -Info*|0x01020100|the SSD patrol-read line is left out"
  "exit0|*|0x03020000|the configuration describes the virtual drives; their own information only adds lines"
  "exit0|*|0x03100200|the SSD-cache associations only add lines"
  "exit0|*|0x07030000|the connector names only add text"
  "exit0|*|0x030B0000|the allowed operations are a hint; the firmware refuses what it does not allow"
  "exit0|-LDSetProp -WB*|0x03080000|-WB sets write back anyway and prints the reason it could not check"
  "exit0|-LDSetProp -WB*|0x05010000|-WB sets write back anyway and prints the reason it could not check"
  "exit0|-AdpBbuCmd -BbuLearn*|0x05010000|the learn starts without the status; its own command decides"
  # documented results that read as success
  "exit0|*PreservedCache*|0x030D0000|documented: a failed read of the mask is an empty mask (\"No Virtual Drive has Preserved Cache Data.\")"
  "exit0|-CfgEachDskRaid0 *|0x04020000|documented: each drive's failure is printed; the result is the last drive's, and a spare last in the list is passed over"
  "exit0|-CfgEachDskRaid0 *|0x010E0201|as above: the drive's creation fails, printed, the spare passed over last"
  "exit0|-CfgEachDskRaid0 *|0x03010100|as above: the drive's creation fails, printed, the spare passed over last"
  # two commands that cannot be one
  "state|-CfgRestore *|0x01020200|the configuration and the properties are two commands; the properties go second"
  "state|-DiscardPreservedCache *|0x03090000|documented order: the cache is discarded, then the offline drive deleted"
  "state|-DiscardPreservedCache *|0x03010000|the delete reads the list after the discard"
  "state|-DiscardPreservedCache *|0x02010000|documented: a drive the failed refresh leaves out counts as missing, and a missing drive's cache is discarded"
  "state|-DiscardPreservedCache *|0x04010000|documented: a drive the failed refresh leaves out counts as missing, and a missing drive's cache is discarded"
)

# A run's state as compared: the clock and the fault table are the run's
# own business, and a key's salt (so its hash) is new on every run.
state() { "$vxsim" show | grep -vE '^state file:|^clock:|^faults:|^  fault [0-9]+:|^  security\.[a-z-]*(salt|hash): '; }
vx() { "$vxsim" "$@" >/dev/null; }
export -f state vx

# The line's host: default, the clock pinned, the setup (made once per line,
# copied for each of its runs).
prepare() { # dir, setup
  mkdir -p "$1"
  export VXSIM_STATE="$1/s.state"
  "$vxsim" init default >/dev/null
  "$vxsim" clock 2026-12-18 10:00:00 >/dev/null
  (cd "$1" && eval "$2") </dev/null >/dev/null 2>&1
}
export -f prepare

tolerated() { # what, command, opcode
  local entry what glob op
  for entry in "${allowed[@]}"; do
    IFS='|' read -r what glob op _ <<<"$entry"
    # shellcheck disable=SC2053
    [ "$what" = "$1" ] && [[ $2 == $glob ]] && [ "$op" = "$3" ] && return 0
  done
  return 1
}

# One run: the line's host, the fault, the command. Prints a line for a run
# that went wrong, nothing otherwise.
one() { # line index, run index, fault words
  local li=$1 dir="$work/run$2" fault=$3
  local kind setup cmd
  IFS='|' read -r kind setup cmd <<<"${lines[$li]}"
  cp -r "$work/line$li.host" "$dir"
  export VXSIM_STATE="$dir/s.state"
  eval "\"$vxsim\" fault add $fault" >/dev/null
  local rc=0
  (cd "$dir" && eval "timeout 20 \"$tool\" $cmd") >"$dir/out" 2>"$dir/err" </dev/null || rc=$?
  local lines_out what="" op=""
  lines_out=$(wc -l <"$dir/out")
  "$vxsim" fault clear all >/dev/null
  # 124: the time ran out; 129-159: killed by a signal. A code of 255 is the
  # tool's own (a failure whose code does not fit a process status).
  if [ $rc -eq 124 ] || { [ $rc -gt 128 ] && [ $rc -lt 160 ]; } ||
    grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' "$dir/err" || [ "$lines_out" -gt 20000 ]; then
    what="CRASH"
  elif [[ $fault == status* ]]; then
    op=${fault#*opcode=}
    op=${op%% *}
    if [ $rc -eq 0 ] && ! tolerated exit0 "$cmd" "$op"; then
      what="SUCCESS"
    elif [ $rc -ne 0 ] && ! grep -qvE '^Exit Code: |^[[:space:]]*$' "$dir/out" "$dir/err" &&
      ! tolerated silent "$cmd" "$op"; then
      what="SILENT"
    fi
  fi
  # A count or id overwritten in a reply is data the tool cannot tell from
  # the truth; only a failure must leave the state whole.
  if [ -z "$what" ] && [[ $fault != overcount* ]]; then
    state >"$dir/state"
    if ! cmp -s "$dir/state" "$work/line$li.before" && ! cmp -s "$dir/state" "$work/line$li.after" &&
      ! tolerated state "$cmd" "${op:-}"; then
      what="HALF"
      diff "$work/line$li.before" "$dir/state" | head -6 >"$dir/err"
    fi
  fi
  if [ -n "$what" ]; then
    echo "$what rc=$rc: vxsim fault add $fault; vexaro $cmd"
    head -6 "$dir/err" | sed 's/^/    /'
  fi
  rm -rf "$dir"
}
export -f one tolerated
export work tool vxsim
export lines_text allowed_text
lines_text=$(printf '%s\n' "${lines[@]}")
allowed_text=$(printf '%s\n' "${allowed[@]+"${allowed[@]}"}")

# The clean runs: each line's state before and after, and the firmware
# commands it sends.
jobs=()
n=0
used=0
for li in "${!lines[@]}"; do
  IFS='|' read -r kind setup cmd <<<"${lines[$li]}"
  [ -n "$filter" ] && [[ $cmd != *"$filter"* ]] && continue
  used=$((used + 1))
  dir="$work/clean$li"
  prepare "$dir" "$setup"
  state >"$work/line$li.before"
  cp -r "$dir" "$work/line$li.host"
  rc=0
  (cd "$dir" && eval "VXSIM_TRACE=$dir/trace \"$tool\" $cmd") >"$dir/out" 2>&1 </dev/null || rc=$?
  state >"$work/line$li.after"
  if [ $rc -ne 0 ]; then echo "note: the clean run of '$cmd' exits $rc"; fi
  if [ "$kind" = change ] && cmp -s "$work/line$li.before" "$work/line$li.after"; then
    echo "note: the clean run of '$cmd' changes nothing"
  fi
  opcodes=$(grep -o 'dcmd opcode=0x[0-9a-fA-F]*' "$dir/trace" 2>/dev/null | sed 's/.*=//' | sort -u || true)
  rm -rf "$dir"
  # The device call failing stands for the failures before any command
  # (open, signature): each ends the run before the controller is asked.
  jobs+=("$li|$((n++))|call error=5 count=always")
  for op in $opcodes; do
    jobs+=("$li|$((n++))|status opcode=$op status=3 count=always")
    # Wrong counts matter where replies are parsed: the reads.
    [ "$kind" = read ] || continue
    for f in "overcount opcode=$op value=0xFFFFFFFF count=always" "overcount opcode=$op value=0 count=always"; do
      jobs+=("$li|$((n++))|$f")
    done
  done
done
echo "${#jobs[@]} faulted runs of $used command lines"
printf '%s\n' "${jobs[@]}" |
  xargs -d '\n' -P "${SWEEP_JOBS:-$(($(nproc) / 2))}" -I{} bash -c '
    mapfile -t lines <<<"$lines_text"; mapfile -t allowed <<<"$allowed_text"
    IFS="|" read -r li i f <<<"{}"; one "$li" "$i" "$f"' |
  tee "$work/found" || true
found=$(grep -cE '^(CRASH|SUCCESS|SILENT|HALF) ' "$work/found" || true)
echo "$found of ${#jobs[@]} runs went wrong ($((SECONDS - start)) s)"
[ "$found" = 0 ]
