/*
 * Turns ticks of 100 ns, picture counts, sample frames and time stamps into one another. Most
 * conversions build a single exact fraction in Wide and divide once at the end, so no rounding
 * error builds up on the way. FloorDivide rounds that quotient down, below zero too, and Saturate
 * brings it back to 64 bits. No state is kept between calls.
 */
#include "agents/zfvorbis/ffmpeg/time.h"

#include <algorithm>
#include <limits>

#include "agents/zfvorbis/ffmpeg/wide.h"
#include "source/agent_api.h"

namespace zf {
namespace {

// floor(num / den) for den > 0.
Wide FloorDivide(Wide num, Wide den) { return num / den - (num % den < 0 ? 1 : 0); }

// Clamps before the cast, which keeps only the low 64 bits: 2^63 would otherwise come out as the
// most negative value.
int64_t Saturate(Wide value) {
  return static_cast<int64_t>(std::clamp<Wide>(value, std::numeric_limits<int64_t>::min(),
                                               std::numeric_limits<int64_t>::max()));
}

}  // namespace

int64_t UnitsIn(int64_t seconds, AVRational time_base) {
  return std::max<int64_t>(1, av_rescale_q(seconds, AVRational{1, 1}, time_base));
}

AVRational PictureRate(int fps) {
  const FrameRate rate = FRAME_RATE_TABLE[FrameRateIndex(fps)];
  return {rate.num, rate.den};
}

int64_t LatestShownAt(int64_t ticks, int64_t after, AVRational rate, AVRational time_base) {
  // ticks / 10^7 + after / rate seconds, plus the allowance
  // min(1/2 unit, 1/1000 s), in units of time_base; all scaled by
  // 2000 * 10^7 * rate.num * time_base.num.
  const Wide scale = Wide{2000} * TICKS_PER_SECOND * rate.num * time_base.num;
  const Wide instant =
      Wide{2000} * (Wide{ticks} * rate.num + Wide{after} * rate.den * TICKS_PER_SECOND) * time_base.den;
  // Over `scale` the first term is 1/2 unit, the second 1 ms: at a time base of 1/90000 the half
  // unit is smaller, at 1/25 the millisecond (0.025 units).
  const Wide allowance = std::min(Wide{1000} * TICKS_PER_SECOND * rate.num * time_base.num,
                                  Wide{2} * TICKS_PER_SECOND * rate.num * time_base.den);
  return Saturate(FloorDivide(instant + allowance, scale));
}

int64_t SampleAt(int64_t ticks, int64_t after, AVRational picture_rate, int rate) {
  // (ticks / 10^7 + after * den / num) * rate
  const Wide num = (Wide{ticks} * picture_rate.num + Wide{after} * picture_rate.den * TICKS_PER_SECOND) * rate;
  return Saturate(FloorDivide(num, Wide{TICKS_PER_SECOND} * picture_rate.num));
}

int64_t SamplesBetween(int64_t from, AVRational from_base, int64_t to, AVRational to_base, int rate) {
  const Wide den = Wide{from_base.den} * to_base.den;
  const Wide num = (Wide{to} * to_base.num * from_base.den - Wide{from} * from_base.num * to_base.den) * rate;
  // Adding half the divisor before rounding down gives the nearest, halves upward: 2.5 becomes 3,
  // -2.5 becomes -2.
  return Saturate(FloorDivide(2 * num + den, 2 * den));
}

int64_t TimestampAfter(int64_t from, AVRational from_base, int64_t samples, int rate, AVRational to_base) {
  // (from * from_base + samples / rate) / to_base
  const Wide num = (Wide{from} * from_base.num * rate + Wide{samples} * from_base.den) * to_base.den;
  const Wide den = Wide{from_base.den} * rate * to_base.num;
  return Saturate(FloorDivide(num, den));
}

int64_t NearestOnGrid(int64_t position, int64_t grid, int64_t step) {
  // With grid 0 and step 10, position 14 gives 38 / 20, so 10; position 15 gives 40 / 20, so 20.
  return Saturate(grid + FloorDivide(2 * (Wide{position} - grid) + step, Wide{2} * step) * step);
}

}  // namespace zf
