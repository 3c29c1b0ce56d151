/*
 * Formats the state of a run and rewrites it in place on standard error, where Update holds back
 * showings that come too close together and Finish shows the last count regardless.
 */
#include "tools/zfpipe/progress_line.h"

#include <cstdio>

#include <cinttypes>

namespace zf {
namespace {

// h:mm:ss
std::string Duration(double seconds) {
  // 3725.9 is cut to 3725 and becomes "1:02:05"; the hours may grow past 24.
  const auto whole = static_cast<int64_t>(seconds);
  char text[40];
  std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d", whole / 3600, static_cast<int>(whole / 60 % 60),
                static_cast<int>(whole % 60));
  return text;
}

}  // namespace

std::string ProgressText(int64_t done, int64_t total, double seconds) {
  const int64_t share = total > 0 ? done * 100 / total : 100;
  const double speed = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  // The test for a finished run comes first, so it shows zero time left even when the speed is
  // still 0.
  const std::string to_go =
      done >= total ? Duration(0) : speed > 0 ? Duration(static_cast<double>(total - done) / speed) : "?";
  char text[160];
  std::snprintf(text, sizeof text, "frame %" PRId64 " of %" PRId64 " (%" PRId64 "%%), %.1f frames/s, %s elapsed, %s left",
                done, total, share, speed, Duration(seconds).c_str(), to_go.c_str());
  return text;
}

// As shown starts equal to started, nothing appears in the first 250 ms. started must stay
// declared before shown, because members are initialised in that order.
ProgressLine::ProgressLine(bool enabled, int64_t total_frames)
    : enabled(enabled), total(total_frames), started(Clock::now()), shown(started) {}

void ProgressLine::Update(int64_t done) {
  if (!enabled) return;
  const Clock::time_point now = Clock::now();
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
  // The carriage return goes back over the previous text, and the closing space covers one
  // character left from a longer one.
  std::fprintf(stderr, "\rzfpipe: %s ", ProgressText(done, total, seconds).c_str());
  std::fflush(stderr);
}

}  // namespace zf
