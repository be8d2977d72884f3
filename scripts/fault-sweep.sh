#!/usr/bin/env bash
# Runs command lines of every command family on the simulated host with each
# firmware command they send made to fail (and to answer with wrong counts),
# one at a time, and reports every run that did not end as the tool means to:
#   scripts/fault-sweep.sh [BUILD_DIR] [FILTER]   (default build/asan; FILTER
#                                                  keeps the lines containing it)
# The firmware commands of each line come from the host's trace of a clean
# run; the host SSD cache's lines also have each storage-library packet fail
# in turn (fault kind `library`), and a drive firmware download each of its
# transfers (the device call of that frame). A run is a finding when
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
snap="vx set controller 0 cap.snapshot=on; vx set vd 0 snapshots=on snapshot.repository=1 snapshot.space=2048000; vx set vd 1 whole-size=on; vx add snapshot vd=0 name=hourly time=1000; vx add snapshot vd=0 name=daily time=5000; vx add view vd=0 snapshot.time=1000 name=morning blocks=20480"
hostcache="vx add lib-controller id=12 pci.device=0x7e; vx add hostcache name=group0; vx add hostdev role=cache scsi-id=ssd0 node=/dev/sdb blocks=2097152 configured=on; vx add hostdev role=cache scsi-id=ssd1 node=/dev/sdc blocks=2097152; vx add hostdev role=vd scsi-id=vd0 node=/dev/sdd blocks=4194304 configured=on; vx add hostdev role=vd scsi-id=vd1 node=/dev/sde blocks=4194304"
# An image the simulated drive takes (sim/firmware/FwDriveFirmware.h): three segments.
driveimage="vx set drive 5 allowed-ops=0xfffedfff; { printf VXDFWIMGZ9Z9; head -c 70000 /dev/zero; } >img"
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
  # snapshots: vd 0 keeps its snapshots (two, one with a view) in vd 1
  "read|$snap|-Snapshot -Info -L0 -a0" "read|$snap|-Snapshot -Info -L1 -a0" "read|$snap|-Snapshot -GetViewInfo -a0"
  "change|$snap|-Snapshot -TakeSnapshot -SnapshotName nightly -L0 -a0"
  "change|$snap|-Snapshot -TakeSnapshot -CreateView -ViewName noon -L0 -a0"
  "change|$snap|-Snapshot -DeleteSnapshot -all -force -L0 -a0"
  "change|$snap; vx remove view 0/64|-Snapshot -CreateView -SnapshotTime 20000101 01:23:20 -L0 -a0"
  "change|$snap|-Snapshot -DeleteView -L0 -a0" "change|$snap|-Snapshot -Dsbl -L0 -a0"
  "change|$snap|-Snapshot -SetProp -AutoSnapshot 1 -L0 -a0" "change|$snap; $PWD/$build/vexaro -Snapshot -Dsbl -L0 -a0 >/dev/null|-Snapshot -Clean -L1 -a0"
  "change|vx set controller 0 cap.snapshot=on|-Snapshot -Enbl -sz1000 -SnapshotRepositoryLd 1 -L0 -a0"
  # the host SSD cache and the flash cards (storage-library packets fail in turn)
  "read|$hostcache|-OY -CdevList" "read|$hostcache|-OY -VdList" "read|$hostcache|-OY -ConfigInfo"
  "read|$hostcache|-OY -PerfStats" "read|$hostcache|-OY -ZephcardInfo -iALL"
  "change|$hostcache|-OY -AddCdev ssd1" "change|$hostcache; vx set hostdev 1 configured=on|-OY -RemCdev ssd0"
  "change|$hostcache|-OY -AddVd vd1" "change|$hostcache|-OY -RemVd vd0"
  # drive firmware download, in 32 KB segments and in one command (each transfer fails in turn)
  "change|$driveimage|-PdFwDownload -PhysDrv [252:5] -f img -a0"
  "change|$driveimage|-PdFwDownload -PhysDrv [252:5] -f img -Mode 5 -a0"
)
# The storage-library packets (type << 8 | command) a line of the host cache
# may send; each is made to fail in turn, and a packet the line did not send
# leaves its fault unspent (the run then counts as a clean one).
library_packets="0x000a 0x0003 0x0100 0x0a02 0x0b01 0x0b02 0x0b03 0x0b05 0x0b06 0x0b07 0x0b08 0x0b09 0x0b0a 0x0b0c"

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
  "silent|-PdGetMissing *|0x04010000|the missing-drive list's own read of the configuration fails with no message"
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
  # snapshots: the view's operating-system disk is looked up through these two reads
  "exit0|-Snapshot -Info *|0x030F0900|the view's OS drive name shows as NULL; the rest of the report stands"
  "exit0|-Snapshot -Info *|0x030F0A00|the view's OS drive name shows as NULL; the rest of the report stands"
  "exit0|-Snapshot -GetViewInfo *|0x030F0900|the view's OS drive name shows as NULL; the rest of the report stands"
  # the drive firmware download: a segmented transfer that fails is sent again whole
  "exit0|-PdFwDownload -PhysDrv *-f img -a0|passthrough|a failed segment is retried as one command, which the drive takes"
  "state|-PdFwDownload *|passthrough|the controller keeps the announced image after a transfer that never reached the drive; the drive's firmware is unchanged and the next prepare starts anew"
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
  local lines_out what="" op="" failed=""
  lines_out=$(wc -l <"$dir/out")
  # A firmware status always fails the command it names (the line sends it).
  # A library packet or a numbered device call fails only when the run got
  # that far: an unspent fault is still in the table.
  case $fault in
  status*) failed=1 op=${fault#*opcode=} op=${op%% *} ;;
  library*)
    op=${fault#*opcode=} op=library/${op%% *}
    "$vxsim" show | grep -qE '^  fault [0-9]+: library .*count=99999' || failed=1
    ;;
  call*nth=*)
    op=passthrough
    "$vxsim" show | grep -qE '^  fault [0-9]+:' || failed=1
    ;;
  esac
  "$vxsim" fault clear all >/dev/null
  # 124: the time ran out; 129-159: killed by a signal. A code of 255 is the
  # tool's own (a failure whose code does not fit a process status).
  if [ $rc -eq 124 ] || { [ $rc -gt 128 ] && [ $rc -lt 160 ]; } ||
    grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' "$dir/err" || [ "$lines_out" -gt 20000 ]; then
    what="CRASH"
  elif [ -n "$failed" ]; then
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
  if [[ $cmd == -OY* ]]; then
    for op in $library_packets; do jobs+=("$li|$((n++))|library opcode=$op error=0x1234 count=99999"); done
  fi
  # The transfers of a drive's firmware (WRITE BUFFER, ATA pass-through),
  # each device call failing in turn: its place in the trace is its number.
  if [[ $cmd == -PdFwDownload* ]]; then
    for nth in $(grep -nE 'cdb=0x(3B|A1) ' "$dir/trace" 2>/dev/null | cut -d: -f1 || true); do
      jobs+=("$li|$((n++))|call error=5 count=1 nth=$nth")
    done
  fi
  rm -rf "$dir"
done
echo "${#jobs[@]} faulted runs of $used command lines"
printf '%s\n' "${jobs[@]+"${jobs[@]}"}" | grep . |
  xargs -d '\n' -P "${SWEEP_JOBS:-$(($(nproc) / 2))}" -I{} bash -c '
    mapfile -t lines <<<"$lines_text"; mapfile -t allowed <<<"$allowed_text"
    IFS="|" read -r li i f <<<"{}"; one "$li" "$i" "$f"' |
  tee "$work/found" || true
found=$(grep -cE '^(CRASH|SUCCESS|SILENT|HALF) ' "$work/found" || true)
echo "$found of ${#jobs[@]} runs went wrong ($((SECONDS - start)) s)"
[ "$found" = 0 ]
