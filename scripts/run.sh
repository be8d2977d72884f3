#!/usr/bin/env bash
# Builds the tool and runs it with the given command line on the simulated host.
# The host's state lives in $VXSIM_STATE, or ./vxsim.state (made from the
# default preset on first use).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WERROR=ON >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target vexaro vxsim >/dev/null
exec "$root/build/release/vexaro" "$@"
