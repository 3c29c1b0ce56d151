/*
 * Checks the filter that CreateAlignPlanar puts over planar clips: a frame whose pitch is suitable
 * comes back as the child's own object, and another is copied into an output frame with a pitch
 * that is a multiple of 16. PlanarStill plays the child with a layout chosen by the test, and
 * SamePlane compares its planes with the filter's. The child refills one buffer on every request,
 * with bytes that depend on the frame number. A comparison therefore holds only if the number last
 * fetched from the child is the one the filter copied.
 */
#include "convert/align_planar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/server_environment.h"
#include "kernel_check.h"
#include "test_environment.h"

namespace zf {
namespace {

// The audio length matches the video: 10 frames at 25 per second last 0.4 seconds, which is 19200
// sample frames at 48000. Fields not set here stay zero.
StreamInfo Described(int32_t pixel_type, int32_t width, int32_t height) {
  StreamInfo info{};
  info.width = width;
  info.height = height;
  info.rate_num = 25;
  info.rate_den = 1;
  info.frame_count = 10;
  info.pixel_type = pixel_type;
  info.audio_rate = 48000;
  info.sample_type = SAMPLE_S16;
  info.sample_count = 19200;
  info.channels = 2;
  return info;
}

// A planar child whose one frame has the layout a test gives (chroma planes
// only when pitch_uv is not 0) in a buffer of exactly its size, filled anew
// from the frame number on every request. It records audio and parity
// requests.
class PlanarStill : public Clip {
 public:
  PlanarStill(int32_t row_size, int32_t height, int32_t pitch, int32_t pitch_uv)
      : info(Described(PIXEL_I420, row_size, height)), frame(new VideoFrame) {
    const int32_t luma = pitch * height;
    const int32_t chroma = pitch_uv * (height / 2);
    // Without spare bytes at the end, a read beyond the last plane leaves the allocation, where a
    // memory checker can notice it.
    frame->data = static_cast<uint8_t*>(std::malloc(luma + 2 * chroma));
    frame->capacity = luma + 2 * chroma;
    frame->pitch = pitch;
    frame->row_size = row_size;
    frame->height = height;
    // U precedes V, as in I420. With pitch_uv 0 both offsets fall on the end of the buffer, so
    // nothing may be read through them.
    frame->offset_u = luma;
    frame->offset_v = luma + chroma;
    frame->pitch_uv = pitch_uv;
  }

  FrameRef FetchFrame(int32_t n, FrameEnvironment*) override {
    // A reference from an earlier request shows the new bytes too, because every request returns
    // the same frame.
    test::FillRandom(frame->data, frame->capacity, 1000 + n);
    return frame;
  }
  // True for a single number, so that a constant answer from the filter cannot pass.
  bool FieldParity(int32_t n) override { return n == 3; }
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment*) override {
    // Only the arguments are recorded; the buffer is left unwritten.
    audio_buffer = buffer;
    audio_start = start;
    audio_count = count;
  }
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

  StreamInfo info;
  FrameRef frame;
  void* audio_buffer = nullptr;
  int64_t audio_start = 0;
  int64_t audio_count = 0;
};

// True when every row of plane `plane` of `got` equals that of `want`.
::testing::AssertionResult SamePlane(const VideoFrame& got, const VideoFrame& want, int32_t plane) {
  const bool luma = plane == PLANE_Y;
  const int32_t rows = luma ? want.height : want.height >> 1;
  const int32_t bytes = luma ? want.row_size : want.row_size >> 1;
  for (int32_t y = 0; y < rows; ++y) {
    // Each side steps by its own pitch and only the row's bytes count, so padding may differ. A
    // 362-byte luma row has 181 bytes in each chroma plane.
    if (std::memcmp(got.ReadPtr(plane) + y * got.PlanePitch(plane), want.ReadPtr(plane) + y * want.PlanePitch(plane),
                    bytes) != 0) {
      return ::testing::AssertionFailure() << "plane " << plane << " row " << y << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(CreateAlignPlanar, InterleavedClipsComeBackThemselves) {
  for (int32_t type : {PIXEL_YUY2, PIXEL_RGB24, PIXEL_RGB32}) {
    const ClipRef child(new PlanarStill(64, 4, 64, 32));
    // The still describes itself as I420, so the type is replaced before the filter is created and
    // looks at it.
    static_cast<PlanarStill*>(child.get())->info.pixel_type = type;
    EXPECT_EQ(CreateAlignPlanar(child).get(), child.get()) << type;
  }
  for (int32_t type : {PIXEL_YV12, PIXEL_I420}) {
    const ClipRef child(new PlanarStill(64, 4, 64, 32));
    static_cast<PlanarStill*>(child.get())->info.pixel_type = type;
    const ClipRef top = CreateAlignPlanar(child);
    ASSERT_NE(dynamic_cast<AlignPlanar*>(top.get()), nullptr) << type;
    // Compares the whole structure, including the fields that Described leaves at zero.
    EXPECT_EQ(std::memcmp(&top->Info(), &child->Info(), sizeof(StreamInfo)), 0);
  }
}

struct LayoutCase {
  const char* name;
  int32_t row_size, pitch, pitch_uv;
  bool chroma_align;
  // Whether the filter must hand on the child's own frame instead of a copy.
  bool passes;
};

class AlignPlanarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AlignPlanarLayoutTest, PassesAlignedFramesAndRepairsTheOthers) {
  const LayoutCase& c = GetParam();
  ServerEnvironment env;
  env.SetChromaAlign(c.chroma_align ? 1 : 0);
  test::ReportCapture reports;
  const ClipRef child(new PlanarStill(c.row_size, 6, c.pitch, c.pitch_uv));
  const ClipRef top = CreateAlignPlanar(child);
  // Both fetches ask for frame 0, so the refill caused by the second leaves the bytes of source as
  // they were.
  const FrameRef source = child->FetchFrame(0, &env);
  const FrameRef got = top->FetchFrame(0, &env);
  EXPECT_EQ(got.get() == source.get(), c.passes);
  if (!c.passes) {
    EXPECT_EQ(got->pitch % 16, 0);
    // The lower bound is the row size rounded up to 16: 362 gives 368, and 2 gives 16.
    EXPECT_GE(got->pitch, (c.row_size + 15) / 16 * 16);
    EXPECT_TRUE(SamePlane(*got, *source, PLANE_Y));
    if (c.pitch_uv != 0) {
      EXPECT_TRUE(SamePlane(*got, *source, PLANE_U));
      EXPECT_TRUE(SamePlane(*got, *source, PLANE_V));
    }
  }
  EXPECT_TRUE(reports.Reports().empty());
}

// With the flag off the luma pitch decides: 720 is 45 x 16 and passes although its chroma pitch of
// 360 is no multiple of 16, while 360 leaves 8 over and is repaired. With the flag on, NoChroma
// passes because 0 counts as a multiple of 16, whatever the luma pitch.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AlignPlanarLayoutTest,
    ::testing::Values(LayoutCase{"Pitch720", 720, 720, 360, false, true},
                      LayoutCase{"Pitch360", 360, 360, 180, false, false},
                      LayoutCase{"Pitch368", 360, 368, 184, false, true},
                      LayoutCase{"Pitch364Row362", 362, 364, 182, false, false},
                      LayoutCase{"Row2", 2, 4, 2, false, false},
                      // With the chroma-alignment flag on, the chroma pitch decides.
                      LayoutCase{"ChromaPitch176", 352, 352, 176, true, true},
                      LayoutCase{"ChromaPitch184", 360, 368, 184, true, false},
                      LayoutCase{"NoChroma", 360, 360, 0, true, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AlignPlanar, RepairsShareTheOneOutputFrame) {
  ServerEnvironment env;
  const ClipRef child(new PlanarStill(360, 6, 360, 180));
  const ClipRef top = CreateAlignPlanar(child);
  const FrameRef first = top->FetchFrame(1, &env);
  const FrameRef second = top->FetchFrame(2, &env);
  // The frame is reused even while first still holds it, so a caller that keeps a repaired frame
  // sees it change with the next repair.
  EXPECT_EQ(first.get(), second.get());
  const FrameRef source = child->FetchFrame(2, &env);
  EXPECT_TRUE(SamePlane(*second, *source, PLANE_Y));
  EXPECT_TRUE(SamePlane(*second, *source, PLANE_V));
}

TEST(AlignPlanar, FrameWithoutChromaLeavesTheChromaPlanesUnwritten) {
  ServerEnvironment env;
  const ClipRef with_chroma(new PlanarStill(360, 6, 360, 180));
  const ClipRef top = CreateAlignPlanar(with_chroma);
  const FrameRef earlier = top->FetchFrame(1, &env);
  // Taken as a copy because the next repair writes into this same frame. It spans the three chroma
  // rows at full pitch, padding included.
  const std::vector<uint8_t> u(earlier->ReadPtr(PLANE_U), earlier->ReadPtr(PLANE_U) + 3 * earlier->pitch_uv);
  // Swap in a child whose frames have no chroma planes: only the luma moves.
  auto* child = static_cast<PlanarStill*>(with_chroma.get());
  // The luma pitch stays at 360, so the frame still needs a repair and does not simply pass
  // through.
  child->frame->pitch_uv = 0;
  const FrameRef later = top->FetchFrame(2, &env);
  EXPECT_TRUE(SamePlane(*later, *child->frame, PLANE_Y));
  // Frame 2 refilled the child's whole buffer, old chroma area included, so a copy made from there
  // would show up as a change.
  EXPECT_EQ(std::vector<uint8_t>(later->ReadPtr(PLANE_U), later->ReadPtr(PLANE_U) + 3 * later->pitch_uv), u);
}

TEST(AlignPlanar, AudioAndParityPassThrough) {
  ServerEnvironment env;
  const ClipRef child(new PlanarStill(64, 4, 64, 32));
  const ClipRef top = CreateAlignPlanar(child);
  // Four bytes are one stereo frame of 16-bit samples, the amount requested.
  uint8_t buffer[4];
  top->FetchAudio(buffer, 77, 1, &env);
  const auto* still = static_cast<PlanarStill*>(child.get());
  EXPECT_EQ(still->audio_buffer, buffer);
  EXPECT_EQ(still->audio_start, 77);
  EXPECT_EQ(still->audio_count, 1);
  EXPECT_TRUE(top->FieldParity(3));
  EXPECT_FALSE(top->FieldParity(2));
}

}  // namespace
}  // namespace zf
