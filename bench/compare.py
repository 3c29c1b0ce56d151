#!/usr/bin/env python3
"""Runs our conversions, plane copies and whole-file runs beside their peers
and prints one Markdown table of ratios, each taken within this one run.

    python3 bench/compare.py [--bench build/native/bin/zf_bench]
                             [--zfpipe build/native/bin/zfpipe] [--runs 5]
                             [--no-whole-file]

Ratios are times of the other divided by ours, so 1.00 or more means ours
is at least as fast: "peer" is the fastest library doing the same job,
"limit" the faster of memcpy and the streaming copy moving the same bytes.
Benchmark times are medians of three repetitions. The whole-file rows time
zfpipe and ffmpeg on H.264 files made here by ffmpeg (1080p and 4K, with
sound), video to YUV4MPEG2 and sound to WAV on /dev/null; their ratio is
ffmpeg's CPU time (user + system) over ours, medians of --runs runs
alternating between the two, with the wall times beside.
"""

import argparse
import datetime
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

# (job, our benchmark, same-job peers, limit benchmarks); names without the
# size arguments.
CONVERSIONS = [
    ("RGB32 -> I420 (connect)", "BM_RgbToYv12_Ours/rgb32", ["BM_Rgb32ToI420_Libyuv"],
     ["BM_RgbToYv12_CopyLimit/rgb32_memcpy", "BM_RgbToYv12_CopyLimit/rgb32_streaming"]),
    ("RGB24 -> I420 (connect)", "BM_RgbToYv12_Ours/rgb24", ["BM_Rgb24ToI420_Libyuv"],
     ["BM_RgbToYv12_CopyLimit/rgb24_memcpy", "BM_RgbToYv12_CopyLimit/rgb24_streaming"]),
    ("RGB32 -> YUY2", "BM_Ours/rgb32_full", ["BM_Rgb32_Libyuv/bottom_up"],
     ["BM_CopyLimit/rgb32_memcpy", "BM_CopyLimit/rgb32_streaming"]),
    ("RGB24 -> YUY2", "BM_Ours/rgb24_full", ["BM_Rgb24_Libyuv/bottom_up"],
     ["BM_CopyLimit/rgb24_memcpy", "BM_CopyLimit/rgb24_streaming"]),
    ("RGB32 -> I420 (connect), no AVX-512", "BM_RgbToYv12_OursWithoutAvx512/rgb32",
     ["BM_Rgb32ToI420_LibyuvWithoutAvx512"],
     ["BM_RgbToYv12_CopyLimit/rgb32_memcpy", "BM_RgbToYv12_CopyLimit/rgb32_streaming"]),
    ("RGB24 -> I420 (connect), no AVX-512", "BM_RgbToYv12_OursWithoutAvx512/rgb24",
     ["BM_Rgb24ToI420_LibyuvWithoutAvx512"],
     ["BM_RgbToYv12_CopyLimit/rgb24_memcpy", "BM_RgbToYv12_CopyLimit/rgb24_streaming"]),
    ("RGB32 -> YUY2, no AVX-512", "BM_OursWithoutAvx512/rgb32", ["BM_Rgb32_LibyuvWithoutAvx512"],
     ["BM_CopyLimit/rgb32_memcpy", "BM_CopyLimit/rgb32_streaming"]),
    ("RGB24 -> YUY2, no AVX-512", "BM_OursWithoutAvx512/rgb24", ["BM_Rgb24_LibyuvWithoutAvx512"],
     ["BM_CopyLimit/rgb24_memcpy", "BM_CopyLimit/rgb24_streaming"]),
    ("YUY2 -> I420", "BM_Yuy2ToYv12_Ours/avx2", ["BM_Yuy2ToI420_Libyuv", "BM_Yuy2ToI420_Swscale"],
     ["BM_Yuy2ToYv12_CopyLimit/memcpy", "BM_Yuy2ToYv12_CopyLimit/streaming"]),
    ("I420 -> YUY2", "BM_Ours/i420_full", ["BM_I420_LibyuvTwoSteps"],
     ["BM_CopyLimit/i420_memcpy", "BM_CopyLimit/i420_streaming"]),
]
SIZES = ["w:720/h:480", "w:1920/h:1080"]
PLANES = ["720x480_Y", "720x480_U", "1920x1080_Y", "1920x1080_U", "3840x2160_Y", "3840x2160_U"]


def run_benchmarks(bench, pattern):
    out = subprocess.run(
        [bench, "--benchmark_filter=" + pattern, "--benchmark_format=json", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median" and not b.get("error_occurred"):
            times[b["run_name"].replace("/min_time:0.200", "")] = b["real_time"]
    return times


def ratio(other, ours):
    return "%.2f" % (other / ours) if other and ours else "-"


def best(times, names):
    found = [(times[n], n) for n in names if n in times]
    return min(found) if found else (None, "-")


def conversion_rows(bench):
    names = set()
    for _, ours, peers, limits in CONVERSIONS:
        names.update([ours] + peers + limits)
    times = run_benchmarks(bench, "^(" + "|".join(sorted(names)) + ")/")
    rows = []
    for job, ours, peers, limits in CONVERSIONS:
        for size in SIZES:
            for cold in ("0", "1"):
                key = lambda n: "%s/%s/cold:%s" % (n, size, cold)
                t = times.get(key(ours))
                peer, peer_name = best(times, [key(p) for p in peers])
                limit, limit_name = best(times, [key(l) for l in limits])
                rows.append([job, size.replace("w:", "").replace("/h:", "x"), "cold" if cold == "1" else "hot",
                             "%.0f us" % (t / 1000) if t else "-", ratio(peer, t), peer_name.split("/")[0],
                             ratio(limit, t), limit_name.split("/")[1] if limit else "-"])
    return rows


def copy_rows(bench):
    times = run_benchmarks(bench, "^Copy/.*/(memcpy|CopyRows_SSE2|CopyRowsFor)(/|$)")
    rows = []
    for plane in PLANES:
        for layout in ("contiguous", "pitch+64"):
            for state in ("hot", "cold"):
                base = "Copy/%s/%s/%s/" % (plane, layout, state)
                t = times.get(base + "CopyRowsFor")
                limit, limit_name = best(times, [base + "memcpy", base + "CopyRows_SSE2"])
                rows.append(["plane copy, " + layout, plane, state, "%.1f us" % (t / 1000) if t else "-", "-",
                             "-", ratio(limit, t), "streaming" if "CopyRows" in limit_name else "memcpy"])
    return rows


def cpu_time(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = datetime.datetime.now()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = (datetime.datetime.now() - start).total_seconds()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


def whole_file_rows(zfpipe, runs):
    rows = []
    folder = tempfile.mkdtemp(prefix="zf-compare-")
    try:
        env_root = os.path.join(folder, "settings")
        os.environ["ZARFO_SETTINGS_ROOT"] = env_root
        for name, size, seconds in (("1080p", "1920x1080", 20), ("4K", "3840x2160", 8)):
            movie = os.path.join(folder, name + ".mp4")
            subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=%s:rate=25:duration=%d" % (size, seconds), "-f", "lavfi", "-i",
                            "sine=frequency=1000:sample_rate=48000:duration=%d" % seconds, "-c:v", "libx264",
                            "-preset", "veryfast", "-g", "50", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                            movie], check=True)
            ffmpeg = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", movie, "-map", "0:v", "-f",
                      "yuv4mpegpipe", "-pix_fmt", "yuv420p", "/dev/null", "-map", "0:a", "-ac", "2", "-ar",
                      "48000", "-f", "wav", "/dev/null"]
            ours = [zfpipe, "--path", movie, "--fps", "25", "--start", "0", "--end", str(seconds), "-o",
                    "/dev/null", "--wav", "/dev/null", "--quiet"]
            theirs_cpu, ours_cpu, theirs_wall, ours_wall = [], [], [], []
            for _ in range(runs):
                cpu, wall = cpu_time(ffmpeg)
                theirs_cpu.append(cpu)
                theirs_wall.append(wall)
                cpu, wall = cpu_time(ours)
                ours_cpu.append(cpu)
                ours_wall.append(wall)
            t = statistics.median(ours_cpu)
            rows.append(["whole file, H.264 " + name, size, "%d s" % seconds, "%.2f s CPU" % t,
                         ratio(statistics.median(theirs_cpu), t), "ffmpeg",
                         "wall %s" % ratio(statistics.median(theirs_wall), statistics.median(ours_wall)), "-"])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", default="build/native/bin/zf_bench")
    parser.add_argument("--zfpipe", default="build/native/bin/zfpipe")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-whole-file", action="store_true")
    args = parser.parse_args()
    rows = conversion_rows(args.bench) + copy_rows(args.bench)
    if not args.no_whole_file:
        rows += whole_file_rows(args.zfpipe, args.runs)
    print("Measured %s UTC on %d processors; ratios are other / ours (1.00 or more: ours at least as fast)."
          % (datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M"), os.cpu_count()))
    print()
    header = ["job", "size", "run", "ours", "peer / ours", "peer", "limit / ours", "limit"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
