#ifndef ZF_AGENTS_ZFVORBIS_AGENT_STREAM_H_
#define ZF_AGENTS_ZFVORBIS_AGENT_STREAM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "agents/zfvorbis/delivery_clock.h"
#include "agents/zfvorbis/media_backend.h"

namespace zf {

// The one open stream: a backend paced by the delivery clock. Its picture
// and audio buffers are allocated here, once, and each delivery overwrites
// them (or hands out the backend's own picture instead), so what one
// delivery hands out stays valid until the next.
class AgentStream {
 public:
  AgentStream(std::unique_ptr<MediaBackend> backend, int fps);

  const StreamFormat& Format() const { return format; }

  // Moves the stream (DeliveryClock::Seek).
  void Seek(double seconds) { clock.Seek(seconds); }

  // Makes the next delivery: the three planes, the picture size, and `count`
  // 16-bit audio values (stereo, interleaved) at `audio`. False when the
  // backend has no next picture, or failed (Failure); nothing is then
  // written and the clock stays where it was.
  bool Deliver(uint8_t* planes[3], int* width, int* height, int16_t** audio, int* count);

  // Why the last Deliver failed (MediaBackend::Failure); null when it
  // delivered or the stream ended.
  const char* Failure() const { return backend->Failure(); }

  // Where the stream was found to end: the ticks from the first delivery
  // after the first seek to the earliest delivery that had nothing, reading
  // on from one that had (a seek that lands past the end says nothing of
  // where it is, nor does a failure). None until then.
  std::optional<int64_t> End() const { return end; }

 private:
  std::unique_ptr<MediaBackend> backend;
  const StreamFormat format;
  DeliveryClock clock;
  std::vector<uint8_t> picture;
  std::vector<int16_t> samples;
  PicturePlanes planes;
  std::optional<int64_t> end;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_AGENT_STREAM_H_
