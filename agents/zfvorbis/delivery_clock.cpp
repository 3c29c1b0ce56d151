#include "agents/zfvorbis/delivery_clock.h"

#include <algorithm>
#include <cmath>

#include "source/agent_api.h"

namespace zf {
namespace {

int64_t SecondsToTicks(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::llround(std::min(seconds, DeliveryClock::MAX_SECONDS) * TICKS_PER_SECOND);
}

// floor(ticks * rate / 10^7) for ticks >= 0, split at whole seconds so that
// the product cannot overflow.
int64_t SampleBefore(int64_t ticks, int32_t rate) {
  return ticks / TICKS_PER_SECOND * rate + ticks % TICKS_PER_SECOND * rate / TICKS_PER_SECOND;
}

// The sample frame nearest `ticks` (halves round up). A position computed as
// sample / rate seconds lands on that sample again, where the floor could
// land one before it.
int64_t SampleNearest(int64_t ticks, int32_t rate) {
  return ticks / TICKS_PER_SECOND * rate +
         (ticks % TICKS_PER_SECOND * rate + TICKS_PER_SECOND / 2) / TICKS_PER_SECOND;
}

}  // namespace

DeliveryClock::DeliveryClock(int fps, int audio_rate) : ticks_per_picture(FrameTicks(fps)), audio_rate(audio_rate) {}

int32_t DeliveryClock::MostSamplesPerDelivery() const {
  // Runs are floor(t * A / 10^7) sample frames long, or one more.
  return static_cast<int32_t>(SampleBefore(ticks_per_picture, audio_rate)) + 1;
}

void DeliveryClock::Seek(double seconds) {
  const int64_t ticks = SecondsToTicks(seconds);
  sought = true;
  if (!origin_set) {
    origin_set = true;
    first_picture = ticks / ticks_per_picture;
    origin_ticks = ticks;
    origin_sample = SampleNearest(ticks, audio_rate);
    delivery = 0;
    next_sample = origin_sample;
    return;
  }
  delivery = ticks / ticks_per_picture;
  next_sample = origin_sample + SampleNearest(ticks, audio_rate);
}

DeliveryPlan DeliveryClock::Next() const {
  DeliveryPlan plan;
  plan.picture = {first_picture + delivery, origin_ticks, delivery, sought};
  plan.first_sample = next_sample;
  // Rounding the start to the nearest sample can put it past the end of its
  // picture's run by one; the run is then empty, never negative.
  plan.end_sample =
      std::max(next_sample, origin_sample + SampleBefore((delivery + 1) * ticks_per_picture, audio_rate));
  return plan;
}

void DeliveryClock::Advance() {
  next_sample = Next().end_sample;
  ++delivery;
  sought = false;
}

}  // namespace zf
