/*
 * Pins how a StreamInfo derives byte sizes from its format codes, with 0 as the answer for a code
 * it does not know.
 */
#include "framework/stream_info.h"

#include <gtest/gtest.h>

namespace zf {
namespace {

TEST(StreamInfo, RowBytesByExactCode) {
  StreamInfo info{};
  info.width = 720;
  info.pixel_type = PIXEL_YUY2;
  EXPECT_EQ(info.RowBytes(), 1440);
  info.pixel_type = PIXEL_I420;
  EXPECT_EQ(info.RowBytes(), 720);
  info.pixel_type = PIXEL_RGB24;
  EXPECT_EQ(info.RowBytes(), 2160);
  info.pixel_type = PIXEL_RGB32;
  EXPECT_EQ(info.RowBytes(), 2880);
  // One extra bit makes the code unknown: the match is on the whole value, so 0 comes back instead
  // of 1440.
  info.pixel_type = PIXEL_YUY2 | 0x100;
  EXPECT_EQ(info.RowBytes(), 0);
}

TEST(StreamInfo, BytesPerSample) {
  StreamInfo info{};
  const int32_t cases[][2] = {{SAMPLE_U8, 1}, {SAMPLE_S16, 2}, {SAMPLE_S24, 3}, {SAMPLE_S32, 4}, {SAMPLE_F32, 4}, {3, 0}};
  for (const auto& c : cases) {
    info.sample_type = c[0];
    EXPECT_EQ(info.BytesPerSample(), c[1]) << "sample_type " << c[0];
  }
}

}  // namespace
}  // namespace zf
