/*
 * Pairs each picture the backend reads with the run of sound the clock gives it, and moves the
 * clock on only when both reads went well.
 */
#include "agents/zfvorbis/agent_stream.h"

#include <algorithm>

namespace zf {

// The parameter has been moved from by the time `format` is set, hence this->backend; the clock in
// turn needs `format`, so the members must stay declared in this order.
AgentStream::AgentStream(std::unique_ptr<MediaBackend> backend, int fps)
    : backend(std::move(backend)), format(this->backend->Format()), clock(fps, format.audio_rate) {
  const size_t luma_bytes = static_cast<size_t>(format.width) * format.height;
  const size_t chroma_bytes = static_cast<size_t>(format.width / 2) * (format.height / 2);
  // One buffer holds all three planes: 720 by 480 takes 345600 bytes of luma and 86400 for each
  // chroma plane, 518400 in all.
  picture.resize(luma_bytes + 2 * chroma_bytes);
  planes = {picture.data(), picture.data() + luma_bytes, picture.data() + luma_bytes + chroma_bytes};
  samples.resize(2 * static_cast<size_t>(clock.MostSamplesPerDelivery()));
}

bool AgentStream::Deliver(uint8_t* out_planes[3], int* width, int* height, int16_t** audio, int* count) {
  const DeliveryPlan plan = clock.Next();
  PicturePlanes shown = planes;
  if (!backend->ReadPicture(plan.picture, &shown)) {
    // A failure (memory ran out) is no end: the next delivery tries again.
    if (!plan.picture.sought && !backend->Failure()) {
      // Counted from the first seek: at 400000 ticks a picture, nothing at after_seek 250 puts the
      // end at 100000000 ticks, or 10 seconds.
      end = std::min(end.value_or(INT64_MAX), plan.picture.after_seek * clock.TicksPerPicture());
    }
    return false;
  }
  const auto frames =
      static_cast<int32_t>(std::min<int64_t>(plan.end_sample - plan.first_sample, clock.MostSamplesPerDelivery()));
  if (frames > 0) backend->ReadAudio(plan.first_sample, frames, samples.data());
  // A failed delivery is tried again at the same place.
  if (backend->Failure()) return false;
  clock.Advance();
  out_planes[0] = shown.y;
  out_planes[1] = shown.u;
  out_planes[2] = shown.v;
  *width = format.width;
  *height = format.height;
  *audio = samples.data();
  *count = 2 * frames;
  return true;
}

}  // namespace zf
