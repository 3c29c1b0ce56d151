/*
 * Keeps a window of converted sound on the output line: Restart places it, Reserve and then Commit
 * extend it, and CopyOut reads it without using it up.
 */
#include "agents/zfvorbis/ffmpeg/sample_queue.h"

#include <algorithm>
#include <cstring>

namespace zf {
namespace {

constexpr size_t CHANNELS = 2;

}  // namespace

void SampleQueue::Restart(int64_t position) {
  held = 0;
  start = position;
}

// The pointer holds only until the next Reserve, which may move the buffer.
int16_t* SampleQueue::Reserve(int32_t frames) {
  const size_t wanted = (held + static_cast<size_t>(frames)) * CHANNELS;
  if (wanted > buffer.size()) buffer.resize(std::max(2 * buffer.size(), wanted));
  return buffer.data() + held * CHANNELS;
}

void SampleQueue::Commit(int32_t frames) { held += static_cast<size_t>(frames); }

void SampleQueue::CopyOut(int64_t first, int32_t frames, int16_t* out) const {
  const int64_t last = first + frames;
  // With frames 100 to 150 held, 80 frames from 90 come out as 10 silent, 50 held and 20 silent;
  // without overlap `from` equals `to`.
  const int64_t from = std::clamp(start, first, last);
  const int64_t to = std::clamp(End(), from, last);
  std::memset(out, 0, static_cast<size_t>(from - first) * CHANNELS * sizeof(int16_t));
  if (to > from) {
    std::memcpy(out + (from - first) * CHANNELS, buffer.data() + (from - start) * CHANNELS,
                static_cast<size_t>(to - from) * CHANNELS * sizeof(int16_t));
  }
  std::memset(out + (to - first) * CHANNELS, 0, static_cast<size_t>(last - to) * CHANNELS * sizeof(int16_t));
}

}  // namespace zf
