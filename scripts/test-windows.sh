#!/usr/bin/env bash
# Builds the whole test suite for Windows against the simulated host
# (build/wintest, mingw-w64, warnings as errors, GoogleTest compiled for it
# from Debian's googletest sources) and runs it under wine in one process.
# Installs the toolchain, the sources and wine when they are missing. Not part
# of scripts/test.sh: it costs more than the CI budget should carry.
#   scripts/test-windows.sh [GTEST_FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null 2>&1 || missing+=(wine)
{ command -v wine64 >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ]; } || missing+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
jobs=${VX_JOBS:-$(nproc)}
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
gtest=build/gtest-mingw
step() { # name, command...: runs the command and prints what it cost
  local name=$1; shift
  local TIMEFORMAT="-- $name: %1R s wall, %1U s user + %1S s sys"
  time "$@"
}
build_gtest() {
  [ -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ] && return
  cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$root/$gtest/install" >/dev/null
  cmake --build "$gtest" -j "$jobs"
  cmake --install "$gtest" >/dev/null
}
build_suite() {
  cmake -S . -B build/wintest -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVX_WERROR=ON \
    -DGTest_DIR="$root/$gtest/install/lib/cmake/GTest" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}" >/dev/null
  cmake --build build/wintest -j "$jobs"
}
run_suite() {
  local work
  work=$(mktemp -d)
  # A throw-away prefix; the tests' folders on the build machine's /tmp,
  # which wine shows as drive Z:, like the build's own paths.
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
  # The suite and the programs it runs use the toolchain's C++ and threads
  # libraries as DLLs.
  local gcc_dir
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  export WINEPATH="/usr/x86_64-w64-mingw32/lib;$gcc_dir"
  mkdir -p "$work/tmp"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  local rc=0
  (cd "$work" && TMPDIR="$work/tmp" wine "$root/build/wintest/tests/vexaro_tests.exe" --gtest_brief=1 \
    ${1:+--gtest_filter="$1"}) || rc=$?
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work" 2>/dev/null || { sleep 2; rm -rf "$work"; }
  return $rc
}
step "googletest for mingw" build_gtest
step "build build/wintest" build_suite
step "suite under wine" run_suite "${1:-}"
