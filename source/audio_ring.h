#ifndef ZF_SOURCE_AUDIO_RING_H_
#define ZF_SOURCE_AUDIO_RING_H_

#include <cstdint>

namespace zf {

// Bytes of the ring, and of one sample frame (two channels of 16 bits).
inline constexpr int64_t AUDIO_RING_BYTES = 41943040;
inline constexpr int64_t SAMPLE_FRAME_BYTES = 4;

// The audio that frame requests took from the agent on behalf of audio
// requests, with its sample-frame numbers. It holds whole sample frames only.
//
// Empty (audio_held 0): audio_first = audio_last = the number of the next
// sample frame to arrive, both positions 0. Holding b bytes: the bytes at
// positions audio_read, audio_read + 1, ..., audio_write, counted modulo
// AUDIO_RING_BYTES, are sample frames audio_first to audio_last.
class AudioRing {
 public:
  // Allocates the ring; raises ClipError when it cannot.
  AudioRing();
  ~AudioRing();
  AudioRing(const AudioRing&) = delete;
  AudioRing& operator=(const AudioRing&) = delete;

  // Forgets every byte held; numbering goes on after audio_last.
  void DropAudio();

  // Keeps `bytes` bytes (whole sample frames, no more than the room left)
  // after the newest byte, wrapping at the end of the ring. 0 changes nothing.
  void AppendAudio(const void* data, int64_t bytes);

  // Forgets the b oldest bytes (b <= audio_held); the numbers are the
  // caller's to adjust.
  void SkipAudio(int64_t b);

  // Copies the b oldest bytes (b <= audio_held) to dst, then forgets them.
  void ConsumeAudio(void* dst, int64_t b);

  // Forgets every byte; the next sample frame to arrive is s.
  void EmptyAt(int64_t s);

  int64_t audio_first = 0;
  int64_t audio_last = 0;
  int64_t audio_read = 0;   // position of the oldest byte held
  int64_t audio_write = 0;  // position of the newest byte held
  int64_t audio_held = 0;

 private:
  uint8_t* audio_ring = nullptr;
};

}  // namespace zf

#endif  // ZF_SOURCE_AUDIO_RING_H_
