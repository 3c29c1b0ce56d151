#ifndef ZF_TOOLS_ZFPIPE_PROGRESS_LINE_H_
#define ZF_TOOLS_ZFPIPE_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>

namespace zf {

// One line on standard error, rewritten in place a few times a second:
// frames done of all, share and speed. Silent when not enabled.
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
