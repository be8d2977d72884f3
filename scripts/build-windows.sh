#!/usr/bin/env bash
# Cross-builds the Windows program, build/win/vexaro.exe, over the system's
# own calls (VX_PLATFORM=win32) with Debian's mingw-w64 toolchain, warnings
# as errors under the same flags as the Linux build. Installs the toolchain
# when it is missing. A compiler cache is used when CMAKE_CXX_COMPILER_LAUNCHER
# names one (e.g. ccache).
#   scripts/build-windows.sh [BUILD_DIR]     (default build/win)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/win}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVX_PLATFORM=win32 -DVX_WERROR=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}" >/dev/null
cmake --build "$dir" -j "${VX_JOBS:-$(nproc)}"
echo "built $dir/vexaro.exe"
