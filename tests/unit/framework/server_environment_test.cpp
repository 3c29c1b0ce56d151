/*
 * Checks how ServerEnvironment lays out video frames: pitches, plane offsets, buffer growth,
 * reports and errors. A typical test creates an environment and a frame, asks for a picture size
 * through NewFrame and reads the result back from the frame's fields. A frame keeps its buffer and
 * capacity between layouts, so tests that set those by hand put them back before the frame is
 * released. Bad sizes end in two ways: odd ones are reported and laid out anyway, while ones that
 * need too much memory raise ClipError and leave the frame as it was.
 */
#include "framework/server_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/clip_error.h"
#include "memory_limit.h"
#include "test_environment.h"

namespace zf {
namespace {

StreamInfo Picture(int32_t pixel_type, int32_t width, int32_t height) {
  StreamInfo info{};
  info.pixel_type = pixel_type;
  info.width = width;
  info.height = height;
  return info;
}

// A frame whose buffer starts a chosen number of bytes past a multiple of 16,
// so the layouts' pad can be pinned. The frame's own buffer comes back before
// the frame is released.
class PlantedFrame {
 public:
  // own is declared after frame, so it is initialised second and can save the buffer pointer the
  // frame was created with.
  explicit PlantedFrame(int32_t misalign) : frame(CreateVideoFrame()), own(frame->data) {
    const auto base = reinterpret_cast<uintptr_t>(block.data);
    // Rounds up to a multiple of 16, then adds misalign. With base % 16 == 5 the first part adds
    // 11, and with 0 the outer % 16 makes it add 0 rather than 16. At most 15 + 8 = 23 bytes are
    // skipped for a misalign of 8, within the block's 32 spare bytes.
    frame->data = block.data + (16 - base % 16) % 16 + misalign;
    frame->capacity = BYTES;
  }
  // Runs before the frame member is destroyed, so the release sees the original pointer and
  // capacity and never the static block.
  ~PlantedFrame() {
    frame->data = own;
    frame->capacity = INITIAL_FRAME_BUFFER;
  }
  FrameRef frame;

 private:
  static constexpr int32_t BYTES = 600000;
  struct Block {
    uint8_t data[BYTES + 32];
  };
  // One block serves every PlantedFrame, so two alive at the same time would write over each
  // other's pixels.
  static inline Block block;
  uint8_t* own;
};

struct PlanarCase {
  int32_t pixel_type;
  int32_t offset_u;
  int32_t offset_v;
};

// Data at 8 past a multiple of 16 needs a pad of 8. Luma takes 720 x 480 = 345,600 bytes, so the
// first chroma plane starts at 345,608; it takes 360 x 240 = 86,400, which puts the second at
// 432,008. YV12 stores V first, so the same two offsets change places. The need is 345,600 +
// 172,800 + 64 spare bytes.
TEST(ServerEnvironment, PlanarLayoutAtPadEight) {
  for (const PlanarCase& c : {PlanarCase{PIXEL_I420, 345608, 432008}, PlanarCase{PIXEL_YV12, 432008, 345608}}) {
    SCOPED_TRACE(c.pixel_type == PIXEL_I420 ? "I420" : "YV12");
    ServerEnvironment env;
    PlantedFrame planted(8);
    const uint8_t* data = planted.frame->data;
    env.NewFrame(planted.frame, Picture(c.pixel_type, 720, 480), 16);
    const VideoFrame& f = *planted.frame;
    EXPECT_EQ(f.data, data);  // 518,464 bytes fit: no growth
    EXPECT_EQ(f.pitch, 720);
    EXPECT_EQ(f.pitch_uv, 360);
    EXPECT_EQ(f.offset_y, 8);
    EXPECT_EQ(f.offset_u, c.offset_u);
    EXPECT_EQ(f.offset_v, c.offset_v);
    EXPECT_EQ(f.row_size, 720);
    EXPECT_EQ(f.height, 480);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(f.data + f.offset_y) % 16, 0u);
  }
}

// The pad must come from the buffer address each time. Adding it to the offset of the previous
// layout would move the picture on every call.
TEST(ServerEnvironment, RepeatedLayoutKeepsThePad) {
  ServerEnvironment env;
  FrameRef frame(CreateVideoFrame());
  env.NewFrame(frame, Picture(PIXEL_I420, 720, 480), 16);
  const int32_t pad = frame->offset_y;
  env.NewFrame(frame, Picture(PIXEL_I420, 720, 480), 16);
  EXPECT_EQ(frame->offset_y, pad);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(frame->data + frame->offset_y) % 16, 0u);
}

struct LayoutCase {
  const char* name;
  int32_t pixel_type;
  int32_t width;
  int32_t height;
  int32_t align;
  int32_t row_size;
  int32_t pitch;
  int32_t pitch_uv;
};

// The pitch is the row size rounded up to the alignment: 400 becomes 448 at 64, and 721 becomes
// 736 at 16. A negative alignment counts by its magnitude, even below 16: 300 stays 300 at -4,
// where 16 would give 304. The chroma pitch is half the luma pitch, not half the row size.
// Capacity stays at its first value because these pictures all fit.
TEST(ServerEnvironment, LayoutsByFormatAndAlignment) {
  const LayoutCase cases[] = {
      {"YUY2 align 0 -> 16", PIXEL_YUY2, 720, 576, 0, 1440, 1440, 0},
      {"RGB24 align -4 -> 4", PIXEL_RGB24, 100, 10, -4, 300, 300, 0},
      {"RGB32 align 64", PIXEL_RGB32, 100, 10, 64, 400, 448, 0},
      {"odd planar width", PIXEL_I420, 721, 480, 16, 721, 736, 368},
      {"planar align -8", PIXEL_YV12, 100, 10, -8, 100, 104, 52},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ServerEnvironment env;
    FrameRef frame(CreateVideoFrame());
    env.NewFrame(frame, Picture(c.pixel_type, c.width, c.height), c.align);
    EXPECT_EQ(frame->row_size, c.row_size);
    EXPECT_EQ(frame->pitch, c.pitch);
    EXPECT_EQ(frame->pitch_uv, c.pitch_uv);
    EXPECT_EQ(frame->height, c.height);
    EXPECT_EQ(frame->capacity, INITIAL_FRAME_BUFFER);
  }
}

TEST(ServerEnvironment, ExtraRoomOfANegativeAlignment) {
  // (104 + 52) x 10 + 4 x 16 bytes: a frame with exactly that buffer is not grown.
  ServerEnvironment env;
  FrameRef frame(CreateVideoFrame());
  // Only the recorded capacity is lowered, to 1,624; the buffer is the same. Needing even one byte
  // more would replace it and change both values checked below.
  frame->capacity = 156 * 10 + 64;
  uint8_t* data = frame->data;
  env.LayoutPlanar(frame, 100, 10, -8, true);
  EXPECT_EQ(frame->data, data);
  EXPECT_EQ(frame->capacity, 156 * 10 + 64);
  frame->capacity = INITIAL_FRAME_BUFFER;
}

// SetChromaAlign returns the state before the call: 1 turns the flag on, 0 turns it off and 2 only
// reads it. With the flag on, the chroma pitch is what gets aligned, 360 to 368, and the luma
// pitch is twice that, 736 instead of 720.
TEST(ServerEnvironment, ChromaAlignmentFlag) {
  ServerEnvironment env;
  EXPECT_FALSE(env.SetChromaAlign(2));
  EXPECT_FALSE(env.SetChromaAlign(1));
  EXPECT_TRUE(env.SetChromaAlign(2));
  FrameRef frame(CreateVideoFrame());
  env.NewFrame(frame, Picture(PIXEL_I420, 720, 480), 16);
  EXPECT_EQ(frame->pitch_uv, 368);
  EXPECT_EQ(frame->pitch, 736);
  EXPECT_TRUE(env.SetChromaAlign(0));
  EXPECT_FALSE(env.SetChromaAlign(2));
}

// An interleaved layout writes no chroma fields, so after the switch to YUY2 they still describe
// the earlier I420 picture. Code must go by the pixel type before it reads them.
TEST(ServerEnvironment, InterleavedLayoutKeepsChromaFields) {
  ServerEnvironment env;
  FrameRef frame(CreateVideoFrame());
  env.NewFrame(frame, Picture(PIXEL_I420, 720, 480), 16);
  const int32_t u = frame->offset_u, v = frame->offset_v;
  env.NewFrame(frame, Picture(PIXEL_YUY2, 720, 480), 16);
  EXPECT_EQ(frame->offset_u, u);
  EXPECT_EQ(frame->offset_v, v);
  EXPECT_EQ(frame->pitch_uv, 360);
  EXPECT_EQ(frame->pitch, 1440);
}

TEST(ServerEnvironment, GrowsToExactlyTheBytesNeeded) {
  // 256 x 19531 + 64 = 5,000,000 bytes.
  ServerEnvironment env;
  FrameRef frame(CreateVideoFrame());
  env.NewFrame(frame, Picture(PIXEL_YUY2, 128, 19531), 16);
  EXPECT_EQ(frame->capacity, 5000000);
  EXPECT_EQ(frame->pitch, 256);
  // Growing brings a new buffer, so the pad has to be worked out from the new address, not the old
  // one.
  EXPECT_EQ(frame->offset_y, static_cast<int32_t>((16 - reinterpret_cast<uintptr_t>(frame->data) % 16) % 16));
}

// A report does not stop the layout: NewFrame returns normally and the row size is still set from
// the odd width, 721 x 2 = 1442 for YUY2. A picture odd in both directions gives a single report,
// and I420 shares the YV12 text.
TEST(ServerEnvironment, ReportsAndStillLaysOut) {
  struct Case {
    StreamInfo info;
    const char* text;
    int32_t row_size;
  };
  const Case cases[] = {
      {Picture(0, 720, 480), "Filter Error: Filter attempted to create VideoFrame with invalid pixel_type.", 0},
      {Picture(PIXEL_I420, 721, 481), "Filter Error: Attempted to request an YV12 frame that wasn't mod2 in width and height!",
       721},
      {Picture(PIXEL_YUY2, 721, 480), "Filter Error: Attempted to request an YUY2 frame that wasn't mod2 in width.", 1442},
  };
  for (const Case& c : cases) {
    test::ReportCapture capture;
    ServerEnvironment env;
    FrameRef frame(CreateVideoFrame());
    env.NewFrame(frame, c.info, 16);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0], c.text);
    EXPECT_EQ(frame->row_size, c.row_size);
  }
}

// Both sizes are checked, height first, so one call with two bad sizes leaves two reports and
// copies nothing. The second call shows that the environment still copies afterwards.
TEST(ServerEnvironment, CopyPlaneRefusesNegativeSizes) {
  test::ReportCapture capture;
  ServerEnvironment env;
  uint8_t src[4] = {1, 2, 3, 4};
  uint8_t dst[4] = {};
  env.CopyPlane(dst, 4, src, 4, -1, -1);
  ASSERT_EQ(capture.Reports().size(), 2u);
  EXPECT_EQ(capture.Reports()[0], "Filter Error: Attempting to blit an image with negative height.");
  EXPECT_EQ(capture.Reports()[1], "Filter Error: Attempting to blit an image with negative row size.");
  EXPECT_EQ(dst[0], 0);
  env.CopyPlane(dst, 4, src, 4, 4, 1);
  EXPECT_EQ(dst[3], 4);
}

TEST(ServerEnvironment, LayoutLargerThanTwoGigabytesIsAnError) {
  ServerEnvironment env;
  FrameRef frame(CreateVideoFrame());
  env.NewFrame(frame, Picture(PIXEL_I420, 64, 64), 16);
  const int32_t pitch = frame->pitch;
  try {
    // Luma alone is 46,000 x 46,000 = 2,116,000,000 bytes, which fits in 32 signed bits; with
    // chroma it is 3,174,000,000, which does not. The sum therefore has to be made in a wider
    // type.
    env.NewFrame(frame, Picture(PIXEL_I420, 46000, 46000), 16);
    FAIL() << "no error";
  } catch (const ClipError& e) {
    EXPECT_STREQ(e.message, "Filter Error: VideoFrame layout needs more than 2 GiB.");
  }
  // A row of 2^28 x 4 = 2^30 bytes still fits in an int32_t, but two rows make 2^31, one more than
  // it can hold.
  EXPECT_THROW(env.NewFrame(frame, Picture(PIXEL_RGB32, 0x10000000, 2), 16), ClipError);
  EXPECT_EQ(frame->pitch, pitch);  // the earlier layout stands
  EXPECT_EQ(frame->capacity, INITIAL_FRAME_BUFFER);
}

// Outcome of a layout whose buffer cannot be grown: 0 when it raised and left
// the frame exactly as it was. (Unused where the sanitizer skips the test.)
[[maybe_unused]] int FailedGrowthOutcome() {
  ServerEnvironment env;
  FrameRef frame(CreateVideoFrame());
  env.NewFrame(frame, Picture(PIXEL_YUY2, 64, 64), 16);
  const int32_t pitch = frame->pitch, height = frame->height, capacity = frame->capacity;
  uint8_t* data = frame->data;
  try {
    // This size stays under the 2 GiB limit, so the layout gets past that check and fails in the
    // allocation itself.
    env.NewFrame(frame, Picture(PIXEL_YUY2, 50000, 20000), 16);  // 2,000,000,064 bytes
    return 1;
  } catch (const ClipError& e) {
    if (std::string(e.message) != "Filter Error: Out of memory growing a VideoFrame buffer.") return 2;
  }
  // Codes 1, 2 and 3 tell apart no error, a wrong text and a changed frame. The helper runs in a
  // child process, where the exit code is what reaches the test.
  const bool unchanged =
      frame->pitch == pitch && frame->height == height && frame->capacity == capacity && frame->data == data;
  return unchanged ? 0 : 3;
}

TEST(ServerEnvironmentDeathTest, FailedGrowthRaisesAndKeepsTheLayout) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#else
  // The threadsafe style starts the test program afresh for the child. The address-space limit is
  // set inside the child, so later tests keep their memory.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test::LimitAddressSpace(512u << 20);
        std::exit(FailedGrowthOutcome());
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace zf
