#!/usr/bin/env bash
# Fails when a file includes from a folder above its own layer, so that the
# folders stay a stack with no cycles between them. The order, from the bottom:
layers=(platform core ctrl raid cli parsers help CpMgmt app)
# The simulated host implements platform/ and sits beside the product: it may
# use platform/ and the few headers of names that both sides of the seam share
# (opcodes, firmware image names, byte order), nothing else of the product; the product never
# includes it.
sim_shared=(ctrl/CbxOpcodes.h ctrl/FwImageSignatures.h core/ByteOrder.h ctrl/BzUt2Commands.h)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# One pass over every include line: the build runs this often, so it starts
# no process per line.
{ grep -rnE '^#include "[^"]+/' "${layers[@]}" sim --include='*.h' --include='*.cpp' --include='*.inc' 2>/dev/null || true; } |
  awk -v layers="${layers[*]}" -v shared="${sim_shared[*]}" '
    BEGIN {
      n = split(layers, names, " ")
      for (i = 1; i <= n; i++) rank[names[i]] = i - 1
      m = split(shared, list, " ")
      for (i = 1; i <= m; i++) simShared[list[i]] = 1
      bad = 0
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = $0; sub(/^[^:]*:[^:]*:/, "", rest)
      target = rest
      if (match(target, /^#include "[^"]+"/)) target = substr(target, 11, RLENGTH - 11)
      from = file; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      if (from == to) next
      if (from == "sim") {
        if (to == "platform" || (target in simShared)) next
        print file " includes " target ": the simulated host uses only platform/ and the shared names" > "/dev/stderr"
        bad = 1; next
      }
      if (!(to in rank) && to != "sim") next   # a system or test header
      if (to == "sim" || rank[to] > rank[from]) {
        print file " includes " target ": " to "/ is above " from "/" > "/dev/stderr"
        bad = 1
      }
    }
    END { exit bad }'
