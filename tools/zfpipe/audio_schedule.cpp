#include "tools/zfpipe/audio_schedule.h"

#include <algorithm>
#include <limits>

namespace zf {

AudioSchedule::AudioSchedule(uint32_t rate_num, uint32_t rate_den, int32_t audio_rate, int64_t sample_count)
    : rate_num(rate_num),
      samples_per_second_num(static_cast<int64_t>(rate_den) * std::max(audio_rate, 0)),
      sample_count(sample_count) {
  // FirstSample multiplies rate_den * rate by a remainder below rate_num and
  // by a frame number divided by rate_num.
  constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
  valid = rate_num > 0 && samples_per_second_num <= MOST / rate_num &&
          samples_per_second_num <= MOST / (std::numeric_limits<int32_t>::max() / rate_num + 1);
}

int64_t AudioSchedule::FirstSample(int64_t n) const {
  const int64_t whole = n / rate_num * samples_per_second_num;
  const int64_t part = n % rate_num * samples_per_second_num / rate_num;
  return std::min(whole + part, sample_count);
}

int64_t AudioSchedule::MostPerFrame() const { return samples_per_second_num / rate_num + 1; }

}  // namespace zf
