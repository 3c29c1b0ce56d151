#!/usr/bin/env bash
# zfpipe stopped before the end of its span: by SIGINT or SIGTERM (wine
# turns SIGINT into Ctrl+C; SIGTERM ends a Windows program at once), by a
# write that fails on a file (its size limit), by a reader that goes away;
# and refusing a FIFO (under wine a device name) as its path. What it wrote must be whole frames, the
# WAV header must give the sample frames the file holds, and both must be
# the ramp pattern up to the frame it says it got to.
#   stop_case.sh MODE ZFPIPE CHECKER WORK [EMULATOR]
#   MODE: int | term | file_limit | closed | fifo
set -euo pipefail
mode=$1 zfpipe=$2 checker=$3 work=$4 emulator=${5:-}
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export ZARFO_SETTINGS_ROOT="$work/settings"

# 25 per second from 0 on: frame n is ramp picture n, and its audio begins
# at sample frame 1920 n.
ramp=(--path pattern:ramp,size=176x144 --fps 25 --start 0 --end 4000)
frame_bytes=$((6 + 176 * 144 * 3 / 2))
y4m_header="YUV4MPEG2 W176 H144 F25:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED
"

fail() {
  echo "$mode: $*" >&2
  [ -f err.txt ] && cat err.txt >&2
  exit 1
}

# The frame count zfpipe says it wrote, from "; K of N frames written".
written_frames() {
  sed -n "s/.*; \([0-9]*\) of [0-9]* frames written.*/\1/p" err.txt
}

# out.y4m (unless "no-video") and out.wav hold frames 0 to K-1 and their audio.
check_outputs() {
  local k=$1 video=${2:-}
  local args=(--wav out.wav --audio-rate 48000 --first-sample 0 --samples $((k * 1920)))
  if [ "$video" != no-video ]; then
    local header size
    header=$(head -n 1 out.y4m | wc -c)
    size=$(stat -c %s out.y4m)
    [ $(((size - header) % frame_bytes)) -eq 0 ] || fail "out.y4m ends inside a frame ($size bytes)"
    [ $(((size - header) / frame_bytes)) -eq "$k" ] || fail "out.y4m holds $(((size - header) / frame_bytes)) frames, not $k"
    args+=(--y4m out.y4m --width 176 --height 144 --rate 25:1 --first-picture 0 --frames "$k")
  fi
  $emulator "$checker" "${args[@]}" || fail "the outputs are not the ramp up to frame $k"
}

expect_exit() {
  [ "$1" -eq "$2" ] || fail "exit status $1, wanted $2"
  grep -q -- "$3" err.txt || fail "no \"$3\" on standard error"
}

case $mode in
  int | term)
    $emulator "$zfpipe" "${ramp[@]}" --quiet -o out.y4m --wav out.wav 2>err.txt &
    pid=$!
    # Let it write a few frames first.
    for _ in $(seq 100); do
      [ -f out.y4m ] && [ "$(stat -c %s out.y4m)" -gt $((10 * frame_bytes)) ] && break
      sleep 0.1
    done
    kill -"${mode^^}" "$pid"
    status=0
    wait "$pid" || status=$?
    expect_exit "$status" 130 "stopped; "
    k=$(written_frames)
    [ -n "$k" ] && [ "$k" -gt 0 ] || fail "no count of the frames written"
    check_outputs "$k"
    ;;
  file_limit)
    # Writes past 2000 KiB fail (EFBIG) instead of raising SIGXFSZ.
    status=0
    (trap '' XFSZ; ulimit -f 2000; exec $emulator "$zfpipe" "${ramp[@]}" --quiet -o out.y4m --wav out.wav) \
      2>err.txt || status=$?
    expect_exit "$status" 1 "cannot write .*out.y4m"
    k=$(written_frames)
    [ "$k" -eq $(((2000 * 1024 - ${#y4m_header}) / frame_bytes)) ] || fail "$k frames written"
    check_outputs "$k"
    ;;
  closed)
    set +e
    $emulator "$zfpipe" "${ramp[@]}" --quiet -o - --wav out.wav 2>err.txt | head -c $((20 * frame_bytes)) >/dev/null
    status=${PIPESTATUS[0]}
    set -e
    expect_exit "$status" 1 "output closed: standard output"
    check_outputs "$(written_frames)" no-video
    ;;
  fifo)
    # Windows has no FIFOs in its file system: there a device name stands in.
    film=NUL
    if [ -z "$emulator" ]; then
      film=film.mpg
      mkfifo "$film"
    fi
    status=0
    timeout 20 $emulator "$zfpipe" --path "$film" -o out.y4m 2>err.txt || status=$?
    expect_exit "$status" 2 "is a FIFO or a device"
    [ ! -e out.y4m ] || fail "it wrote an output"
    ;;
  *)
    fail "unknown mode"
    ;;
esac
