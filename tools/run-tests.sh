#!/usr/bin/env bash
# Installs what is needed, builds all three presets and runs every test:
# natively, under AddressSanitizer + UndefinedBehaviorSanitizer, and as
# 32-bit Windows programs under wine. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# wine gets a prefix of its own under the build folder and one persistent
# server for the whole run: without it, test discovery under wine waits on
# wine's helper processes holding the output pipe.
export WINEDEBUG=-all
export WINEARCH=win32
export WINEPREFIX="$PWD/build/wineprefix"
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1

jobs=$(nproc)
for preset in native native-asan win32; do
  echo "=== $preset: configure and build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in native native-asan win32; do
  echo "=== $preset: tests" >&2
  ctest --preset "$preset"
done
