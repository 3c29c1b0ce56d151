#ifndef ZF_TESTS_UNIT_AUDIO_FAKE_AUDIO_CLIP_H_
#define ZF_TESTS_UNIT_AUDIO_FAKE_AUDIO_CLIP_H_

// A child clip with audio only. It declares a sample type and channel count
// and serves the bytes it was given as its samples: sample frame k is the
// k-th run of channels x width bytes, the bytes repeating from the start
// when a request reaches past them. Every request is recorded.

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/clip.h"

namespace zf::test {

class FakeAudioClip : public Clip {
 public:
  // `width` is the bytes the clip writes per sample; 0 takes the declared
  // type's own.
  FakeAudioClip(int32_t sample_type, int32_t channels, std::vector<uint8_t> samples, int32_t width = 0)
      : samples(std::move(samples)) {
    info.width = 720;
    info.height = 480;
    info.pixel_type = PIXEL_YV12;
    info.audio_rate = 48000;
    info.sample_type = sample_type;
    info.sample_count = 480000;
    info.channels = channels;
    this->width = width > 0 ? width : info.BytesPerSample();
  }

  FrameRef FetchFrame(int32_t, FrameEnvironment*) override { return FrameRef(); }
  bool FieldParity(int32_t) override { return false; }
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment*) override {
    buffers.push_back(buffer);
    const size_t frame_bytes = static_cast<size_t>(info.channels) * width;
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < static_cast<size_t>(count) * frame_bytes; ++i) {
      out[i] = samples[(static_cast<size_t>(start) * frame_bytes + i) % samples.size()];
    }
  }
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

  StreamInfo info{};
  std::vector<void*> buffers;  // the buffer of every request, in order

 private:
  std::vector<uint8_t> samples;
  int32_t width;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AUDIO_FAKE_AUDIO_CLIP_H_
