/*
 * Keeps sound in a circular byte buffer, appending behind the newest byte and reading from the
 * oldest, with a second copy for whatever crosses the buffer's end. AppendAudio moves audio_last
 * forward itself. SkipAudio and ConsumeAudio change only the read position and the byte count, so
 * the caller has to correct audio_first, and audio_last once the ring is drained, before the next
 * append.
 */
#include "source/audio_ring.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "framework/clip_error.h"

namespace zf {

AudioRing::AudioRing() : audio_ring(static_cast<uint8_t*>(std::malloc(AUDIO_RING_BYTES))) {
  if (!audio_ring) throw ClipError{"AgentSource: Out of memory allocating the audio ring."};
}

AudioRing::~AudioRing() { std::free(audio_ring); }

void AudioRing::DropAudio() { EmptyAt(audio_last + 1); }

void AudioRing::AppendAudio(const void* data, int64_t bytes) {
  assert(bytes >= 0 && bytes % SAMPLE_FRAME_BYTES == 0 && audio_held + bytes <= AUDIO_RING_BYTES);
  if (bytes == 0) return;
  const int64_t frames = bytes / SAMPLE_FRAME_BYTES;
  const int64_t at = audio_held == 0 ? 0 : (audio_write + 1) % AUDIO_RING_BYTES;
  // On an empty ring audio_last already numbers the first frame to arrive, hence the minus one:
  // from 100, ten frames make it 109 and ten more 119.
  if (audio_held == 0) {
    audio_read = 0;
    audio_last += frames - 1;
  } else {
    audio_last += frames;
  }
  const int64_t before_end = at + bytes <= AUDIO_RING_BYTES ? bytes : AUDIO_RING_BYTES - at;
  const auto* src = static_cast<const uint8_t*>(data);
  std::memcpy(audio_ring + at, src, static_cast<size_t>(before_end));
  std::memcpy(audio_ring, src + before_end, static_cast<size_t>(bytes - before_end));
  audio_write = (at + bytes - 1) % AUDIO_RING_BYTES;
  audio_held += bytes;
}

void AudioRing::SkipAudio(int64_t b) {
  assert(b >= 0 && b <= audio_held);
  audio_read = (audio_read + b) % AUDIO_RING_BYTES;
  audio_held -= b;
}

void AudioRing::ConsumeAudio(void* dst, int64_t b) {
  assert(b >= 0 && b <= audio_held);
  auto* out = static_cast<uint8_t*>(dst);
  const int64_t before_end = audio_read + b <= AUDIO_RING_BYTES ? b : AUDIO_RING_BYTES - audio_read;
  std::memcpy(out, audio_ring + audio_read, static_cast<size_t>(before_end));
  std::memcpy(out + before_end, audio_ring, static_cast<size_t>(b - before_end));
  SkipAudio(b);
}

void AudioRing::EmptyAt(int64_t s) {
  audio_first = audio_last = s;
  audio_read = audio_write = audio_held = 0;
}

}  // namespace zf
