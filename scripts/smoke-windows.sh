#!/usr/bin/env bash
# Runs the Windows program (scripts/build-windows.sh) under wine, on a host
# with no controller, and checks what it prints, byte for byte, its exit
# codes and where its log files go. Installs wine when it is missing. Each
# run gets a fresh folder as its working directory; wine gets a throw-away
# prefix, removed at the end.
#   scripts/smoke-windows.sh [EXE]          (default build/win/vexaro.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/win/vexaro.exe}")
[ -f "$exe" ] || { echo "no $exe: run scripts/build-windows.sh first"; exit 1; }
# Debian puts the 64-bit loader beside wine, not on the PATH.
if ! command -v wine >/dev/null 2>&1 || ! { command -v wine64 >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ]; }; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends wine wine64
fi

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
# The prefix is made once, before the runs, so that none of them sees wine's
# own messages about making it.
wineboot --init >/dev/null 2>&1 || true
wineserver -w

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The console of a Windows program writes each line end as CR LF.
crlf() { printf '%s' "${1//$'\n'/$'\r\n'}"; }

n=0
# run NAME EXPECTED_STATUS EXPECTED_STDOUT ARGS...: runs the program in a new
# folder (left in $dir for the checks that follow) and compares (an expected
# output of "-": the caller compares).
run() {
  local name=$1 status=$2 expected=$3 rc=0
  shift 3
  n=$((n + 1))
  dir="$work/run$n"
  mkdir -p "$dir"
  (cd "$dir" && wine "$exe" "$@" >"$work/out$n" 2>"$work/err$n") || rc=$?
  crlf "$expected" >"$work/expected$n"
  [ "$rc" = "$status" ] || fail "$name: exit code $rc, expected $status"
  [ "$expected" = - ] || cmp -s "$work/expected$n" "$work/out$n" || {
    fail "$name: standard output differs (expected, then got):"
    od -c "$work/expected$n" | head -20
    od -c "$work/out$n" | head -20
  }
  [ ! -s "$work/err$n" ] || fail "$name: wrote to standard error: $(head -c 300 "$work/err$n")"
}
# has_file NAME PATH EXPECTED_CONTENT: the file exists with exactly that text.
has_file() {
  crlf "$3" >"$work/expected-file"
  [ -f "$2" ] || { fail "$1: no $(basename "$2")"; return; }
  cmp -s "$work/expected-file" "$2" || fail "$1: $(basename "$2") differs: $(od -c "$2" | head -5)"
}
# no_file NAME PATH
no_file() { [ ! -e "$2" ] || fail "$1: $(basename "$2") was written"; }

# The tool's fixed texts.
clear_line=$'\r'"$(printf '%37s' '')"$'\n'
exit0=$'\nExit Code: 0x00\n'
exit1=$'\nExit Code: 0x01\n'
banner=$'\n      TorvaCLI SAS RAID Management Tool  Ver 8.07.12 Oct 03, 2013\n\n    (c) Copyright 2013. All rights reserved.\n\n'
count=$'\nController Count: 0.\n'
no_controller=$'ERROR:Could not detect controller.\nFailed to get ControllerId List.\nFailed to get CpController object.\n'

# The controller count: none, and the count is the exit code. The console
# copy goes to TorvaSAS.log in the working directory (without the line that
# blanks the scanner's echo); the two file logs have nothing to say.
run "-AdpCount" 0 "$clear_line$count$exit0" -AdpCount
has_file "-AdpCount" "$dir/TorvaSAS.log" "$count$exit0"
no_file "-AdpCount" "$dir/VxDbg.log"
no_file "-AdpCount" "$dir/Vexaro.log"

# Version and help need no controller.
run "-v" 0 "$clear_line$banner$exit0" -v
has_file "-v" "$dir/TorvaSAS.log" "$banner$exit0"
run "-h AdpCount" 0 - -h AdpCount
help_text=$(cat "$work/out$n"; echo .)
help_text=${help_text%.}
help_head=$(crlf "$clear_line$banner"$'\n        \tAdpCount\n        \t--------\n\nSyntax: TorvaCli -AdpCount \n\nDescription: \n'; echo .)
help_head=${help_head%.}
help_tail=$(crlf "$exit0"; echo .)
help_tail=${help_tail%.}
case "$help_text" in
  "$help_head"*"$help_tail") ;;
  *) fail "-h AdpCount: the usage text is not as documented" ;;
esac
# Its two description lines (their wording is the usage table's) sit between.
middle=${help_text#"$help_head"}
middle=${middle%"$help_tail"}
[ "$(printf '%s' "$middle" | grep -c $'^        [^ ].*\r$')" = 2 ] || fail "-h AdpCount: not two description lines: $middle"

# A command on one controller: the detection failure and exit code 1. On all
# controllers: nothing but the exit code.
run "-LDInfo -L0 -a0" 1 "$clear_line$no_controller$exit1" -LDInfo -L0 -a0
run "-AdpAllInfo -aALL" 1 "$clear_line$exit1" -AdpAllInfo -aALL

# The console copy goes where -AppLogFile names it, and nowhere with -NoLog.
run "-AdpCount -AppLogFile" 0 "$clear_line$count$exit0" -AdpCount -AppLogFile copy.txt
has_file "-AppLogFile" "$dir/copy.txt" "$count$exit0"
no_file "-AppLogFile" "$dir/TorvaSAS.log"
run "-AdpCount -NoLog" 0 "$clear_line$count$exit0" -AdpCount -NoLog
no_file "-NoLog" "$dir/TorvaSAS.log"

# No argument at all.
run "no argument" 1 "Fatal error - Command Tool invoked with wrong parameters$exit1"

if [ $failed = 0 ]; then
  echo "windows smoke: all $n runs as expected ($(wine --version))"
fi
exit $failed
