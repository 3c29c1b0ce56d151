#ifndef ZF_TOOLS_ZFPIPE_AUDIO_SCHEDULE_H_
#define ZF_TOOLS_ZFPIPE_AUDIO_SCHEDULE_H_

#include <cstdint>

namespace zf {

// Which audio belongs to which frame: frame n covers the time from
// n * rate_den / rate_num seconds to the next frame, and owns the sample
// frames that start in that time. The last frame also owns whatever the
// clip has after it.
class AudioSchedule {
 public:
  // False from Valid() when the rate cannot be scheduled exactly in 64
  // bits (or rate_num is 0).
  AudioSchedule(uint32_t rate_num, uint32_t rate_den, int32_t audio_rate, int64_t sample_count);

  bool Valid() const { return valid; }

  // The first sample frame of frame n (n >= 0): floor(n * rate_den *
  // audio_rate / rate_num), at most sample_count.
  int64_t FirstSample(int64_t n) const;

  // The most sample frames one frame owns, apart from the tail after the
  // last frame.
  int64_t MostPerFrame() const;

 private:
  int64_t rate_num;
  int64_t samples_per_second_num;  // rate_den * audio_rate
  int64_t sample_count;
  bool valid;
};

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_AUDIO_SCHEDULE_H_
