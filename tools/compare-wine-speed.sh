#!/usr/bin/env bash
# Wall time of the Windows zfpipe under wine against the native zfpipe on the
# same media files, the video written to /dev/null and the sound to a file.
#   tools/compare-wine-speed.sh [FILE [FPS [SECONDS]]]
# Without a file, two are made with ffmpeg, SECONDS (20) long at 25 per
# second: 1080p H.264 with AAC (pattern with moving noise, about 20 Mbit/s)
# and a DVD's MPEG-2 with AC-3 in a program stream (720 x 576, 6 Mbit/s).
# Needs the native and win32 presets built. Each program runs three times;
# the best time of each counts. One row a file.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
file="${1:-}"
fps="${2:-25}"
seconds="${3:-20}"
files=()
if [ -n "$file" ]; then
  files=("$(readlink -f "$file")")
else
  # Moving noise over the pattern, so that the files have a camera's bit rate.
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=700:sample_rate=48000:duration=$seconds" \
    -vf noise=alls=12:allf=t -c:v libx264 -preset fast -crf 20 -c:a aac "$work/film.mp4"
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=700:sample_rate=48000:duration=$seconds" \
    -vf noise=alls=12:allf=t -c:v mpeg2video -b:v 6M -maxrate 9M -bufsize 1835k -bf 2 -c:a ac3 -f vob "$work/film.mpg"
  files=("$work/film.mp4" "$work/film.mpg")
fi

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
printf "%-24s %10s %10s %7s\n" file native wine ratio
for film in "${files[@]}"; do
  native=$(ZARFO_SETTINGS_ROOT="$work/settings" best build/native/bin/zfpipe --path "$film" "${args[@]}")
  windows=$(best wine build/win32/bin/zfpipe.exe --path "Z:${film//\//\\}" "${args[@]}")
  awk -v f="$(basename "$film")" -v n="$native" -v w="$windows" 'BEGIN { printf "%-24s %8.2f s %8.2f s %7.2f\n", f, n, w, w / n }'
done
