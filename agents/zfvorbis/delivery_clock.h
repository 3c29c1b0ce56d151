#ifndef ZF_AGENTS_ZFVORBIS_DELIVERY_CLOCK_H_
#define ZF_AGENTS_ZFVORBIS_DELIVERY_CLOCK_H_

// The agent's timing: which picture and which sample frames each delivery
// carries, and where a seek lands. Time is counted in ticks of 100 ns; one
// picture lasts trunc(10,000,000 / rate) ticks, the same whole number the
// caller derives its frame rate from.
//
// The first seek after the open is absolute: at position T0 the first
// delivery is picture k0 = floor(T0 / t) and its audio begins at a0, the
// sample frame nearest T0. Delivery j after it is picture k0 + j and its
// audio runs up to (not including) a0 + floor((j + 1) * t * A / 10^7), so
// the runs of a long sequence add up exactly. Every later seek is relative
// to that first delivery, the way the caller numbers frames and samples: at
// offset O the next delivery is j = floor(O / t) and its audio begins at
// a0 plus the sample frame nearest O.

#include <cstdint>

namespace zf {

// The picture one delivery carries. `index` is k0 + j, counting pictures of
// the output rate from the start of the stream. The delivery lies
// `after_seek` (j) pictures of the output rate after the instant
// `seek_ticks` (T0) where the first seek put the stream: a stream whose
// pictures are placed in time shows the one on screen then. A delivery
// past the last picture that a seek reaches shows the last picture, as one
// reached by playing on does.
struct PictureRequest {
  int64_t index = 0;
  int64_t seek_ticks = 0;
  int64_t after_seek = 0;
  bool sought = false;  // the first delivery after a seek
};

// What one delivery carries: a picture and sample frames [first, end).
struct DeliveryPlan {
  PictureRequest picture;
  int64_t first_sample = 0;
  int64_t end_sample = 0;
};

class DeliveryClock {
 public:
  // The latest position a seek reaches (about 31 years).
  static constexpr double MAX_SECONDS = 1e9;

  // fps is the frame-rate index into FRAME_RATE_TABLE (any other value is
  // taken as 0);
  // audio_rate is in sample frames per second, 0 for no audio. Before the
  // first seek the stream stands at position 0.
  DeliveryClock(int fps, int audio_rate);

  int64_t TicksPerPicture() const { return ticks_per_picture; }

  // The most sample frames one delivery can carry.
  int32_t MostSamplesPerDelivery() const;

  // Moves to `seconds`: absolute on the first call, relative to the first
  // delivery after it on every later one. Positions before 0 (and NaN) are
  // taken as 0; positions past MAX_SECONDS as MAX_SECONDS.
  void Seek(double seconds);

  // What the next delivery carries.
  DeliveryPlan Next() const;

  // Moves past the delivery Next() described.
  void Advance();

 private:
  int64_t ticks_per_picture;
  int32_t audio_rate;
  bool origin_set = false;
  int64_t first_picture = 0;  // k0
  int64_t origin_ticks = 0;   // T0
  int64_t origin_sample = 0;  // a0
  int64_t delivery = 0;       // j
  int64_t next_sample = 0;    // where the next delivery's audio begins
  bool sought = false;        // no delivery since the last seek
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DELIVERY_CLOCK_H_
