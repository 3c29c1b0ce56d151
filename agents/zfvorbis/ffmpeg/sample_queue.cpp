#include "agents/zfvorbis/ffmpeg/sample_queue.h"

#include <algorithm>
#include <cstring>

namespace zf {
namespace {

constexpr size_t CHANNELS = 2;
constexpr int32_t SILENCE_STEP = 1 << 14;

}  // namespace

void SampleQueue::Restart(int64_t position) {
  head = tail = 0;
  start = position;
}

int16_t* SampleQueue::Reserve(int32_t frames) {
  const size_t wanted = static_cast<size_t>(frames);
  if (tail + wanted > buffer.size() / CHANNELS) {
    if (head < tail) {
      std::memmove(buffer.data(), buffer.data() + head * CHANNELS, (tail - head) * CHANNELS * sizeof(int16_t));
    }
    tail -= head;
    head = 0;
    if (tail + wanted > buffer.size() / CHANNELS) buffer.resize(std::max(2 * buffer.size(), (tail + wanted) * CHANNELS));
  }
  return buffer.data() + tail * CHANNELS;
}

void SampleQueue::Commit(int32_t frames) { tail += static_cast<size_t>(frames); }

void SampleQueue::AppendSilence(int64_t frames, int64_t keep_from) {
  if (head == tail && start < keep_from) {
    const int64_t passed = std::min(frames, keep_from - start);
    start += passed;
    frames -= passed;
  }
  while (frames > 0) {
    const auto step = static_cast<int32_t>(std::min<int64_t>(frames, SILENCE_STEP));
    std::memset(Reserve(step), 0, static_cast<size_t>(step) * CHANNELS * sizeof(int16_t));
    Commit(step);
    frames -= step;
  }
}

void SampleQueue::DropBefore(int64_t position) {
  const int64_t dropped = std::clamp<int64_t>(position - start, 0, End() - start);
  head += static_cast<size_t>(dropped);
  start += dropped;
}

void SampleQueue::CopyOut(int64_t first, int32_t frames, int16_t* out) const {
  const int64_t last = first + frames;
  const int64_t from = std::clamp(start, first, last);
  const int64_t to = std::clamp(End(), from, last);
  std::memset(out, 0, static_cast<size_t>(from - first) * CHANNELS * sizeof(int16_t));
  if (to > from) {
    std::memcpy(out + (from - first) * CHANNELS, buffer.data() + (head + (from - start)) * CHANNELS,
                static_cast<size_t>(to - from) * CHANNELS * sizeof(int16_t));
  }
  std::memset(out + (to - first) * CHANNELS, 0, static_cast<size_t>(last - to) * CHANNELS * sizeof(int16_t));
}

}  // namespace zf
