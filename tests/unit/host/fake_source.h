#ifndef ZF_TESTS_UNIT_HOST_FAKE_SOURCE_H_
#define ZF_TESTS_UNIT_HOST_FAKE_SOURCE_H_

// A source that declares whatever description a test gives it, for
// connecting formats the agent source never declares. Its pictures are laid
// out by the environment and filled with one byte value per plane (packed
// 4:2:2 as Y U Y V, RGB with the first value in every byte); its audio is
// silence (zero bytes) and its audio requests are recorded.

#include <cstdint>
#include <cstring>

#include "framework/clip.h"
#include "framework/frame_environment.h"
#include "framework/value.h"

namespace zf::test {

// What the next fake source declares and fills, and what the fakes saw.
struct FakeSourceLog {
  StreamInfo info{};
  uint8_t fill[3] = {16, 128, 128};
  int created = 0;
  int destroyed = 0;
  const char* path = nullptr;  // the path text of the last creation
  int32_t last_frame = -1;
  const uint8_t* last_frame_data = nullptr;
  void* audio_buffer = nullptr;
  int64_t audio_start = -1;
  int64_t audio_count = -1;
};

inline FakeSourceLog& FakeLog() {
  static FakeSourceLog log;
  return log;
}

// A stream description with video 720x480 planar 4:2:0 at 25 frames per
// second and 16-bit stereo audio at 48000.
inline StreamInfo PlainInfo() {
  StreamInfo info{};
  info.width = 720;
  info.height = 480;
  info.rate_num = 25;
  info.rate_den = 1;
  info.frame_count = 100;
  info.pixel_type = PIXEL_I420;
  info.audio_rate = 48000;
  info.sample_type = SAMPLE_S16;
  info.sample_count = 192000;
  info.channels = 2;
  return info;
}

class FakeSource : public Clip {
 public:
  explicit FakeSource(const StreamInfo& info) : info(info), frame(CreateVideoFrame()) { ++FakeLog().created; }
  ~FakeSource() override { ++FakeLog().destroyed; }

  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override {
    env->NewFrame(frame, info, 16);
    const uint8_t* fill = FakeLog().fill;
    if (info.IsPlanar()) {
      const int32_t planes[3] = {PLANE_Y, PLANE_U, PLANE_V};
      for (int k = 0; k < 3; ++k) {
        const int32_t rows = k == 0 ? frame->height : frame->height / 2;
        std::memset(frame->WritePtr(planes[k]), fill[k], static_cast<size_t>(frame->PlanePitch(planes[k])) * rows);
      }
    } else {
      uint8_t* row = frame->WritePtr(PLANE_Y);
      const uint8_t yuyv[4] = {fill[0], fill[1], fill[0], fill[2]};
      for (int32_t i = 0; i < frame->pitch * frame->height; ++i) row[i] = info.IsRgb() ? fill[0] : yuyv[i % 4];
    }
    FakeLog().last_frame = n;
    FakeLog().last_frame_data = frame->data;
    return frame;
  }
  bool FieldParity(int32_t) override { return false; }
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment*) override {
    FakeLog().audio_buffer = buffer;
    FakeLog().audio_start = start;
    FakeLog().audio_count = count;
    if (count > 0) std::memset(buffer, 0, static_cast<size_t>(count) * info.channels * info.BytesPerSample());
  }
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

 private:
  StreamInfo info;
  FrameRef frame;
};

// The create operation of the fakes: a source declaring FakeLog().info.
inline Value CreateFakeSource(const Value& args, FrameEnvironment*) {
  FakeLog().path = args.ElementAt(0).GetString(nullptr);
  return Value(new FakeSource(FakeLog().info));
}

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_HOST_FAKE_SOURCE_H_
