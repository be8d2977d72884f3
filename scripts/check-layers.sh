#!/usr/bin/env bash
# Fails when a file includes from a folder above its own layer, so that the
# folders stay a stack with no cycles between them. The order, from the bottom:
layers=(platform core ctrl raid cli parsers help CpMgmt app)
# The simulated host implements platform/ and sits beside the product: it may
# use platform/ and the few headers of names that both sides of the seam share
# (opcodes, firmware image names, byte order), nothing else of the product; the product never
# includes it.
sim_shared=(ctrl/CbxOpcodes.h ctrl/FwImageSignatures.h core/ByteOrder.h)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

rank() { # folder -> its index in layers, or empty
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
}

bad=0
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}; rest=${rest#*:}
  target=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$rest")
  from=${file%%/*}
  to=${target%%/*}
  [ "$from" = "$to" ] && continue
  if [ "$from" = sim ]; then
    allowed=0
    [ "$to" = platform ] && allowed=1
    for h in "${sim_shared[@]}"; do [ "$target" = "$h" ] && allowed=1; done
    [ $allowed = 1 ] && continue
    echo "$file includes $target: the simulated host uses only platform/ and the shared names" >&2
    bad=1; continue
  fi
  rf=$(rank "$from"); rt=$(rank "$to")
  [ -z "$rt" ] && [ "$to" != sim ] && continue   # a system or test header
  if [ "$to" = sim ] || [ "$rt" -gt "$rf" ]; then
    echo "$file includes $target: $to/ is above $from/" >&2
    bad=1
  fi
done < <(grep -rnE '^#include "[^"]+/' "${layers[@]}" sim --include='*.h' --include='*.cpp' --include='*.inc' 2>/dev/null || true)
exit $bad
