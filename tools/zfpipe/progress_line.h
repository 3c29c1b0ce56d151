#ifndef ZF_TOOLS_ZFPIPE_PROGRESS_LINE_H_
#define ZF_TOOLS_ZFPIPE_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>
#include <string>

namespace zf {

// What the progress line says after `seconds` with `done` of `total` frames
// written: "frame 120 of 4800 (2%), 48.0 frames/s, 0:00:02 elapsed,
// 0:01:37 left". The share is rounded down, so 100% only once all are done;
// the time left is at the speed so far, "?" before there is one.
std::string ProgressText(int64_t done, int64_t total, double seconds);

// One line on standard error, rewritten in place a few times a second
// (ProgressText). Silent when not enabled.
class ProgressLine {
 public:
  ProgressLine(bool enabled, int64_t total_frames);

  // `done` frames are written; shows it when the last showing is old enough.
  void Update(int64_t done);

  // Shows the final count and ends the line.
  void Finish(int64_t done);

 private:
  void Show(int64_t done);

  using Clock = std::chrono::steady_clock;
  bool enabled;
  int64_t total;
  Clock::time_point started;
  Clock::time_point shown;
};

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_PROGRESS_LINE_H_
