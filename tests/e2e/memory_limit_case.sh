#!/usr/bin/env bash
# zfpipe over a 4K film with the address space capped at sizes from far too
# small to enough: each run either writes exactly what the run without a
# cap writes, or fails with a reason (exit status 1), never with output
# that differs, with success. Where memory runs out inside a decoder's
# threads the library says only that the data was invalid, so not every
# failure can name memory: the smallest caps, at least, must.
#   memory_limit_case.sh ZFPIPE FFMPEG WORK
set -euo pipefail
zfpipe=$1 ffmpeg=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export ZARFO_SETTINGS_ROOT="$work/settings"

"$ffmpeg" -nostdin -v error -y -f lavfi -i testsrc2=size=3840x2160:rate=25 -f lavfi -i sine=sample_rate=48000 \
  -t 1 -c:v libx264 -preset ultrafast -g 10 -bf 2 -c:a aac -threads 1 film.mkv
run=("$zfpipe" --path "$work/film.mkv" --fps 25 --end 1 --quiet)
"${run[@]}" -o want.y4m --wav want.wav
want=$(cat want.y4m want.wav | sha1sum)

said_memory=0
for megabytes in 250 300 400 500 600 700 800 1000 1200 1400 1600 1800 2000 2400; do
  set +e
  (ulimit -v $((megabytes * 1024)) && exec "${run[@]}" -o got.y4m --wav got.wav) 2>err.txt
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    [ "$(cat got.y4m got.wav | sha1sum)" = "$want" ] || { echo "$megabytes MB: other output, and success" >&2; exit 1; }
  elif [ "$status" -eq 1 ] && grep -q "^zfpipe: " err.txt; then
    grep -qi "out of memory" err.txt && said_memory=$((said_memory + 1))
  else
    echo "$megabytes MB: exit status $status, without a reason:" >&2
    cat err.txt >&2
    exit 1
  fi
done
# The smallest caps cannot have been enough, and say so.
[ "$said_memory" -gt 0 ] || { echo "no cap was too small, or none said memory ran out" >&2; exit 1; }
