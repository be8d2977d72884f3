#!/usr/bin/env bash
# Builds the tool and runs it with the given command line on the simulated host.
# The host's state lives in $VXSIM_STATE, or ./vxsim.state (made from the
# default preset on first use). The build is quiet when it succeeds; when it
# fails its output is shown and the tool does not run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_CXX_COMPILER=g++ -DVX_WERROR=ON &&
       cmake --build "$root/build/release" -j "$(nproc)" --target vexaro vxsim; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (output above); the tool did not run." >&2
  exit 125
fi
rm -f "$log"
trap - EXIT
exec "$root/build/release/vexaro" "$@"
