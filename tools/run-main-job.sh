#!/usr/bin/env bash
# The main job: installs what is missing, builds the native preset, and runs
# zfpipe on the colour-bars pattern, writing out.y4m and out.wav into the
# current folder. Further arguments go to zfpipe after the defaults and so
# override them, e.g. --start 5 --end 15 --fps 25.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bash "$root/tools/install-deps.sh"
(cd "$root" && cmake --preset native >/dev/null && cmake --build --preset native --target zfpipe)

"$root/build/native/bin/zfpipe" --path pattern:bars -o out.y4m --wav out.wav "$@"
echo "wrote $PWD/out.y4m and $PWD/out.wav" >&2
