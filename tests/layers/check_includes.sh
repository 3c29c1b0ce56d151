#!/usr/bin/env bash
# Every include of the product's code runs downward:
#   tools/, agents/  ->  host/  ->  source/, convert/, audio/  ->  framework/  ->  platform/
# A folder includes its own files and those of the folders below it, never
# a sibling's; agents/ and tools/ use only source/agent_api.h,
# host/host_api.h and platform/. Prints every include against that and
# fails when there is one.
set -euo pipefail
root="${1:?usage: check_includes.sh SOURCE_ROOT}"
cd "$root"

rank() {
  case "$1" in
    platform) echo 0 ;;
    framework) echo 1 ;;
    source | convert | audio) echo 2 ;;
    host) echo 3 ;;
    agents | tools) echo 4 ;;
    *) echo -1 ;;
  esac
}

bad=0
while IFS= read -r line; do
  file="${line%%:*}"
  included="$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")"
  from="${file%%/*}"
  to="${included%%/*}"
  to_rank="$(rank "$to")"
  [[ "$to_rank" -lt 0 || "$to" == "$from" ]] && continue
  ok=0
  if [[ "$from" == agents || "$from" == tools ]]; then
    [[ "$included" == source/agent_api.h || "$included" == host/host_api.h || "$to" == platform ]] && ok=1
  elif [[ "$to_rank" -lt "$(rank "$from")" ]]; then
    ok=1
  fi
  if [[ "$ok" == 0 ]]; then
    echo "$file includes $included, against the layering" >&2
    bad=1
  fi
done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' platform framework source convert audio host agents tools \
           --include='*.h' --include='*.cpp' || true)
exit "$bad"
