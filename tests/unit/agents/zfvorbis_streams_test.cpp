// The agent's streams with a handle: each delivers its own source whatever
// the others (and the handle-free stream) are asked between its calls, each
// keeps the reason its own open failed, and the handle-free stream end
// speaks of the latest stream opened.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "agent_fixture.h"

namespace zf::test {
namespace {

// A stream handle, closed at the end of its scope.
class Stream {
 public:
  // Opens `path` (null: the path setting) at 25 pictures per second.
  explicit Stream(const char* path) {
    handle = zfvorbis_stream_open(path, 0, 0, 0, 0, &format.width, &format.height, 2, &format.audio_rate);
  }
  ~Stream() { zfvorbis_stream_close(handle); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  Delivery Deliver() const {
    Delivery d;
    d.result = zfvorbis_stream_deliver(handle, d.planes, &d.width, &d.height, &d.audio, &d.count);
    return d;
  }

  zfvorbis_stream* handle = nullptr;
  OpenedFormat format;
};

// Whether `d` is ramp picture k at width x height, every byte, with the
// ramp's first sample frame of picture k at 25 per second and 48000 samples
// per second (or no audio).
::testing::AssertionResult IsRampPicture(const Delivery& d, int width, int height, int64_t k, bool sound) {
  if (d.result != 1 || d.width != width || d.height != height) {
    return ::testing::AssertionFailure() << "delivery " << d.result << " of " << d.width << "x" << d.height;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (d.planes[0][y * width + x] != RampLuma(x, y, k)) return ::testing::AssertionFailure() << "luma " << x;
    }
  }
  for (int y = 0; y < height / 2; ++y) {
    for (int x = 0; x < width / 2; ++x) {
      if (d.planes[1][y * (width / 2) + x] != RampU(x, k) || d.planes[2][y * (width / 2) + x] != RampV(y, k)) {
        return ::testing::AssertionFailure() << "chroma " << x << "," << y;
      }
    }
  }
  if (!sound) return d.count == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "sound";
  if (d.count != 2 * 1920 || d.Left(0) != RampLeft(1920 * k) || d.Right(1919) != RampRight(1920 * k + 1919)) {
    return ::testing::AssertionFailure() << "sound of picture " << k;
  }
  return ::testing::AssertionSuccess();
}

using StreamsTest = AgentTest;

TEST_F(StreamsTest, EachStreamDeliversItsOwnSource) {
  settings.SetPath("pattern:ramp,size=8x4,rate=0");
  const Stream from_setting(nullptr);
  const Stream named("pattern:ramp,size=16x8");
  const OpenedFormat handle_free = Open("pattern:ramp,size=4x2", 2);
  ASSERT_EQ(handle_free.width, 4);
  ASSERT_NE(from_setting.handle, nullptr);
  ASSERT_NE(named.handle, nullptr);
  EXPECT_EQ(from_setting.format.width, 8);
  EXPECT_EQ(from_setting.format.audio_rate, 0);
  EXPECT_EQ(named.format.width, 16);
  EXPECT_EQ(named.format.audio_rate, 48000);
  EXPECT_STREQ(zfvorbis_stream_open_failure(named.handle), "");

  // Seeks and deliveries of each between those of the others.
  zfvorbis_stream_seek(named.handle, 10.0);
  v_vorbisfile_skip_func(2.0);
  zfvorbis_stream_seek(from_setting.handle, 4.0);
  for (int64_t j = 0; j < 3; ++j) {
    ASSERT_TRUE(IsRampPicture(named.Deliver(), 16, 8, 250 + j, true)) << j;
    ASSERT_TRUE(IsRampPicture(Deliver(), 4, 2, 50 + j, true)) << j;
    ASSERT_TRUE(IsRampPicture(from_setting.Deliver(), 8, 4, 100 + j, false)) << j;
  }
  // A seek is relative to the first delivery after the first one.
  zfvorbis_stream_seek(named.handle, 1.0);
  v_vorbisfile_disconnect_func();
  ASSERT_TRUE(IsRampPicture(named.Deliver(), 16, 8, 275, true));
  ASSERT_TRUE(IsRampPicture(from_setting.Deliver(), 8, 4, 103, false));
  EXPECT_EQ(Deliver().result, 0);
}

TEST_F(StreamsTest, EachStreamKeepsWhyItsOwnOpenFailed) {
  const Stream missing("pattern:nosuch");
  const Stream opened("pattern:ramp,size=16x8");
  Open("pattern:ramp,frames=-");
  const std::string handle_free_failure = zfvorbis_open_failure();
  EXPECT_NE(handle_free_failure, "");

  ASSERT_NE(missing.handle, nullptr);
  EXPECT_EQ(std::string(zfvorbis_stream_open_failure(missing.handle)),
            "cannot serve \"pattern:nosuch\": no pattern named \"nosuch\" (ramp or bars)");
  EXPECT_STREQ(zfvorbis_stream_open_failure(opened.handle), "");
  EXPECT_EQ(missing.Deliver().result, 0);
  EXPECT_STREQ(zfvorbis_stream_delivery_failure(missing.handle), "");
  EXPECT_TRUE(IsRampPicture(opened.Deliver(), 16, 8, 0, true));
  EXPECT_EQ(zfvorbis_open_failure(), handle_free_failure);
}

// A host of one clip asks where its stream ends without a handle: the end
// is that of the stream the latest open opened, with a handle or without.
TEST_F(StreamsTest, TheStreamEndIsThatOfTheLatestStreamOpened) {
  int64_t end = -1;
  {
    const Stream short_one("pattern:ramp,size=16x8,frames=3");
    zfvorbis_stream_seek(short_one.handle, 0.0);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(short_one.Deliver().result, 1) << k;
    EXPECT_EQ(zfvorbis_stream_end(&end), 0);
    EXPECT_EQ(short_one.Deliver().result, 0);
    ASSERT_EQ(zfvorbis_stream_end(&end), 1);
    EXPECT_EQ(end, 3 * 400000);
    Open("pattern:ramp,size=16x8", 2);
    EXPECT_EQ(zfvorbis_stream_end(&end), 0);
  }
  v_vorbisfile_disconnect_func();
  EXPECT_EQ(zfvorbis_stream_end(&end), 0);
}

}  // namespace
}  // namespace zf::test
