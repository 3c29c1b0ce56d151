#!/usr/bin/env bash
# Wall time of the Windows zfpipe under wine against the native zfpipe on the
# same media file, the video written to /dev/null and the sound to a file.
#   tools/compare-wine-speed.sh [FILE [FPS [SECONDS]]]
# Without a file, a 1080p H.264 file of 20 s at 25 per second is made with
# ffmpeg (pattern with moving noise, about 20 Mbit/s). Needs the native and win32 presets built. Each program runs three
# times; the best time of each counts.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="${1:-}"
fps="${2:-25}"
seconds="${3:-20}"
if [ -z "$file" ]; then
  file="$work/film.mp4"
  # Moving noise over the pattern, so that the file has a camera's bit rate.
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=700:sample_rate=48000:duration=$seconds" \
    -vf noise=alls=12:allf=t -c:v libx264 -preset fast -crf 20 -c:a aac "$file"
fi
file="$(readlink -f "$file")"

export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="$PWD/build/wineprefix"
mkdir -p "$WINEPREFIX"
wineserver -p 2>/dev/null || true  # already running for this prefix
wine cmd /c exit >/dev/null 2>&1

best() {
  local best_time="" t start
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null
    t=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
    best_time=$(awk -v a="$t" -v b="${best_time:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best_time"
}

args=(--fps "$fps" --start 0 --end "$seconds" --quiet -o - --wav "$work/out.wav")
native=$(ZARFO_SETTINGS_ROOT="$work/settings" best build/native/bin/zfpipe --path "$file" "${args[@]}")
windows=$(best wine build/win32/bin/zfpipe.exe --path "Z:${file//\//\\}" "${args[@]}")
awk -v n="$native" -v w="$windows" 'BEGIN {
  printf "native zfpipe          %6.2f s\nzfpipe.exe under wine  %6.2f s\nratio                  %6.2f\n", n, w, w / n }'
