/*
 * Keeps a frame counter on standard error, with percentage and average speed since construction,
 * limiting Update() to one redraw per 250 ms.
 */
#include "tools/zfpipe/progress_line.h"

#include <cstdio>

namespace zf {

ProgressLine::ProgressLine(bool enabled, int64_t total_frames)
    : enabled(enabled), total(total_frames), started(Clock::now()), shown(started) {}

void ProgressLine::Update(int64_t done) {
  if (!enabled) return;
  const Clock::time_point now = Clock::now();
  // `shown` begins at the construction time, so short runs print nothing before Finish().
  if (now - shown < std::chrono::milliseconds(250)) return;
  shown = now;
  Show(done);
}

void ProgressLine::Finish(int64_t done) {
  if (!enabled) return;
  Show(done);
  std::fputc('\n', stderr);
}

void ProgressLine::Show(int64_t done) {
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // 30 of 120 frames gives 25; an empty job counts as complete, avoiding a division by zero.
  const double share = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
  const double speed = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  std::fprintf(stderr, "\rzfpipe: frame %lld of %lld (%.0f%%), %.1f frames/s ", static_cast<long long>(done),
               static_cast<long long>(total), share, speed);
  std::fflush(stderr);
}

}  // namespace zf
