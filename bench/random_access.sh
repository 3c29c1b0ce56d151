#!/usr/bin/env bash
# Random access against ffmpeg: the time zfpipe takes to deliver one frame
# of a 12 s 1080p H.264 or HEVC file (a key frame every 2 s) from a cold
# start, beside `ffmpeg -ss T -i F -frames:v 1`, for pictures at several
# places in the group of pictures that starts at 8 s. Both pictures are
# checked against ffmpeg's decoding of the whole file first. The two
# commands take turns, 15 runs each after two to warm up; prints one table
# of the medians of wall and processor time (milliseconds) and their
# ratios.
#
#   bench/random_access.sh [BUILD_DIR [ENCODER]]
#     BUILD_DIR  default build/native
#     ENCODER    libx264 (default) or libx265
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
case ${2:-libx264} in
  libx264) encoder=(-c:v libx264 -preset veryfast -sc_threshold 0) ;;
  libx265) encoder=(-c:v libx265 -preset ultrafast -x265-params scenecut=0:log-level=error) ;;
  *) echo "unknown encoder $2 (libx264 or libx265)" >&2; exit 2 ;;
esac
zfpipe="$PWD/$build/bin/zfpipe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZARFO_SETTINGS_ROOT="$work/settings"

film="$work/film.mp4"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 12 "${encoder[@]}" -g 50 \
  -keyint_min 50 "$film"
ffmpeg -nostdin -v error -y -i "$film" -f rawvideo -pix_fmt yuv420p "$work/all.yuv"
picture_bytes=$((1920 * 1080 * 3 / 2))

cat >"$work/timing.py" <<'TIMING'
import resource, statistics, subprocess, sys, time

commands = [open(path).read().split("\0")[:-1] for path in sys.argv[1:3]]
wall, cpu = [[], []], [[], []]
# Turn about, so that a change in the machine's load falls on both alike.
for run in range(17):
    for i, command in enumerate(commands):
        used = resource.getrusage(resource.RUSAGE_CHILDREN)
        began = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ended = time.perf_counter()
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if run >= 2:
            wall[i].append(ended - began)
            cpu[i].append(after.ru_utime - used.ru_utime + after.ru_stime - used.ru_stime)
w = [statistics.median(x) * 1000 for x in wall]
c = [statistics.median(x) * 1000 for x in cpu]
print(f"{sys.argv[3]:<8} {sys.argv[4]:<8} {w[0]:8.1f} {w[1]:9.1f} {w[0] / w[1]:6.2f} "
      f"{c[0]:8.1f} {c[1]:9.1f} {c[0] / c[1]:6.2f}")
TIMING

# The group of pictures starting at 8 s: picture 200 is a key frame.
printf '%-8s %-8s %8s %9s %6s %8s %9s %6s\n' picture in_group ours_ms ffmpeg_ms ratio ours_cpu ffmpeg_cpu ratio
for offset in 0 1 6 12 25 37 49; do
  k=$((200 + offset))
  # In hundredths of a second: picture k begins at 4 k; the span of a
  # picture and a half holds picture k alone.
  start=$(printf '%d.%02d' $((4 * k / 100)) $((4 * k % 100)))
  end=$(printf '%d.%02d' $(((4 * k + 6) / 100)) $(((4 * k + 6) % 100)))
  printf '%s\0' "$zfpipe" --quiet --path "$film" --fps 25 --start "$start" --end "$end" -o "$work/ours.y4m" \
    >"$work/ours.cmd"
  printf '%s\0' ffmpeg -nostdin -v error -y -ss "$start" -i "$film" -frames:v 1 -f rawvideo -pix_fmt yuv420p \
    "$work/theirs.yuv" >"$work/theirs.cmd"
  for side in ours theirs; do
    readarray -d '' command <"$work/$side.cmd"
    "${command[@]}"
  done
  ffmpeg -nostdin -v error -y -i "$work/ours.y4m" -f rawvideo "$work/ours.yuv"
  want=$(dd if="$work/all.yuv" bs="$picture_bytes" skip="$k" count=1 status=none | sha256sum)
  for got in ours theirs; do
    [[ $(sha256sum <"$work/$got.yuv") == "$want" ]] || echo "picture $k: $got is not the picture" >&2
  done
  python3 "$work/timing.py" "$work/ours.cmd" "$work/theirs.cmd" "$k" "$offset"
done
