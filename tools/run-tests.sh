#!/usr/bin/env bash
# Installs what is needed, builds every preset and runs every test:
# natively, under AddressSanitizer + UndefinedBehaviorSanitizer, as 32-bit
# Linux programs, and as 32-bit Windows programs under wine; then the unit
# tests on emulated processors without AVX2 or without SSE, and each fuzz
# target for a minute. Exits non-zero on any failure.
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
for preset in native native-asan native32 win32 fuzz; do
  echo "=== $preset: configure and build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in native native-asan native32 win32; do
  echo "=== $preset: tests" >&2
  ctest --preset "$preset"
done

# Processors older than this one: the unit tests only (each row skips what
# the model cannot run), in one process per model.
echo "=== unit tests on emulated processors" >&2
qemu-x86_64 -cpu Nehalem build/native/bin/zf_unit_tests --gtest_brief=1
for cpu in pentium2 pentium3 athlon; do
  echo "--- $cpu" >&2
  qemu-i386 -cpu "$cpu" build/native32/bin/zf_unit_tests --gtest_brief=1
done

# Each fuzz target runs for a minute, as many at once as there are cores.
echo "=== fuzz: every target" >&2
ctest --preset fuzz -j "$jobs"
