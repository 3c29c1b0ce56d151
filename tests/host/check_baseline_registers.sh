#!/usr/bin/env bash
# Checks that the 32-bit kernels chosen by CPU_MMX, CPU_ISSE or CPU_3DNOW
# use no SSE register: those words are also set on processors without them.
# The 3DNow! forms are written in MMX, and the integer-SSE files are compiled
# with the 3DNow! extensions enabled only for the MMX extensions they bring,
# so none of them may hold a 3DNow! instruction either.
#   check_baseline_registers.sh libzf_core.a OBJDUMP
set -euo pipefail
archive=$1 objdump=$2
status=0
members=$(ar t "$archive" | grep -E '_(mmx|isse|3dnow)\.cpp\.o(bj)?$' || true)
if [[ -z "$members" ]]; then
  echo "no MMX, integer-SSE or 3DNow! objects in $archive" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && ar x "$archive")
for member in $members; do
  if "$objdump" -d "$work/$member" | grep -q '%xmm'; then
    echo "$member uses SSE registers:" >&2
    "$objdump" -d "$work/$member" | grep '%xmm' | head -5 >&2
    status=1
  fi
  if "$objdump" -d "$work/$member" | grep -qE '\s(femms|pf[a-z0-9]+|pi2f[dw]|pavgusb|pmulhrw|pswapd|prefetchw?)\s'; then
    echo "$member uses 3DNow! instructions:" >&2
    "$objdump" -d "$work/$member" | grep -E '\s(femms|pf[a-z0-9]+|pi2f[dw]|pavgusb|pmulhrw|pswapd|prefetchw?)\s' | head -5 >&2
    status=1
  fi
done
exit $status
