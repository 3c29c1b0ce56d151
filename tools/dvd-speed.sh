#!/usr/bin/env bash
# Speed of the DVD path, measured on a title made here: 18 cells of one
# 60-second clip (each cell starts its clock again), about 1 GB.
#   open and list the disc; a start deep inside the title; playing 60 s of
#   the title against playing the same VOB bytes as a plain file.
# Usage: tools/dvd-speed.sh [BUILD_DIR]   (default build/native)
set -euo pipefail

BIN="$(cd "${1:-build/native}" && pwd)/bin"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export ZARFO_SETTINGS_ROOT="$WORK/settings"

ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=720x480:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 \
  -t 60 -target ntsc-dvd -b:v 9M -maxrate 9.5M clip.mpg
{
  echo "<dvdauthor><vmgm/><titleset><titles><pgc>"
  for i in $(seq 18); do ln -s clip.mpg "clip$i.mpg"; echo "<vob file=\"clip$i.mpg\"/>"; done
  echo "</pgc></titles></titleset></dvdauthor>"
} > disc.xml
VIDEO_FORMAT=NTSC dvdauthor -o disc -x disc.xml > /dev/null 2>&1
VIDEO_FORMAT=NTSC dvdauthor -o disc -T > /dev/null 2>&1
echo "title: $(du -ch disc/VIDEO_TS/VTS_01_*.VOB | tail -1 | cut -f1) in $(ls disc/VIDEO_TS/VTS_01_*.VOB | wc -l) VOB files"

# Seconds a command takes, best of three.
best() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
  done
  echo "$best"
}

"$BIN/zfpipe" --list --path disc | head -2
cat disc/VIDEO_TS/VTS_01_*.VOB > /dev/null
echo "zfpipe --list (open and list):              $(best "$BIN/zfpipe" --list --path disc) s"
echo "connect with nothing to pull (open only):   $(best "$BIN/zfpipe" --path disc --start 0 --end 0 -o /dev/null) s"
for start in 30 500 1000; do
  echo "start at ${start} s, one picture:             $(best "$BIN/zfpipe" --path disc --fps 29.97 --start "$start" \
    --end "$start.03" -o /dev/null --quiet) s"
done
echo "play 60 s of the title:                     $(best "$BIN/zfpipe" --path disc --fps 29.97 --end 60 \
  -o /dev/null --wav /dev/null --quiet) s"
# The same bytes under a name that is no DVD's.
ln disc/VIDEO_TS/VTS_01_1.VOB plain.vob
echo "connect to it (its 18 clock restarts laid out): $(best "$BIN/zfpipe" --path plain.vob --start 0 --end 0 \
  -o /dev/null) s"
echo "play 60 s of VTS_01_1.VOB as a plain file:  $(best "$BIN/zfpipe" --path plain.vob --fps 29.97 --end 60 \
  -o /dev/null --wav /dev/null --quiet) s"
