/*
 * Checks which conversions a connect puts between a source and the host, and that the host then
 * sees YV12 pictures and 16-bit samples. Each test sets the fake source's format in the shared
 * FakeLog, connects, and inspects the clip in its slot, the data served or the error text. The
 * format must be set before Connect, because that is when the chain is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/convert_to_yv12.h"
#include "host_fixture.h"

namespace zf::test {
namespace {

struct VideoCase {
  const char* name;
  int32_t pixel_type;
  uint8_t fill[3];   // what the fake source's pictures hold
  uint8_t want[3];   // Y, U, V of the converted picture
};

// HostTest already supplies the googletest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second one.
class HostVideoConversionTest : public HostTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(HostVideoConversionTest, ConnectsThroughConvertToYV12) {
  const VideoCase& c = GetParam();
  FakeLog().info.pixel_type = c.pixel_type;
  std::memcpy(FakeLog().fill, c.fill, 3);
  ConnectInfo info{};
  ASSERT_EQ(Connect(&info), 0) << LastError();
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.rate_num, 25u);
  EXPECT_EQ(info.rate_den, 1u);
  EXPECT_EQ(info.frame_count, 100);
  EXPECT_EQ(info.sample_count, 192000);
  // The slot must hold the end of the chain, since requests go to the clip found there.
  EXPECT_NE(dynamic_cast<ConvertToYV12*>(clip_slots.clips[0].get()), nullptr) << "the slot holds the conversion";

  PlaneView views[3];
  ASSERT_EQ(aac_transfer(envs[0], 0, 5, views), 0);
  EXPECT_EQ(FakeLog().last_frame, 5) << "the conversion asks the source";
  for (int k = 0; k < 3; ++k) {
    // First and last rows and columns catch a conversion that stops short. On the 360 x 240 chroma
    // planes the last position is column 359 of row 239.
    for (const int y : {0, views[k].height - 1}) {
      for (const int x : {0, 17, views[k].width - 1}) {
        EXPECT_EQ(views[k].address[y * views[k].pitch + x], c.want[k]) << "plane " << k << " at " << x << "," << y;
      }
    }
  }
}

// Packed 4:2:2 converts directly; RGB by way of packed 4:2:2, where black
// becomes the video black level with neutral chroma.
INSTANTIATE_TEST_SUITE_P(Host, HostVideoConversionTest,
                         ::testing::Values(VideoCase{"Yuy2", PIXEL_YUY2, {50, 100, 200}, {50, 100, 200}},
                                           VideoCase{"Rgb24", PIXEL_RGB24, {0, 0, 0}, {16, 128, 128}},
                                           VideoCase{"Rgb32", PIXEL_RGB32, {0, 0, 0}, {16, 128, 128}}),
                         [](const auto& i) { return std::string(i.param.name); });

// Five sample frames of two channels are 10 values: 20 bytes at 16 bits, but 40 as floats, more
// than the 24-byte array holds. The conversion therefore cannot read the source straight into the
// host's buffer.
TEST_F(HostTest, FloatAudioConnectsAs16Bit) {
  FakeLog().info.sample_type = SAMPLE_F32;
  ConnectInfo info{};
  ASSERT_EQ(Connect(&info), 0) << LastError();
  EXPECT_EQ(info.sample_type, SAMPLE_S16);
  EXPECT_EQ(info.audio_rate, 48000);
  EXPECT_EQ(info.sample_count, 192000);
  EXPECT_EQ(info.channels, 2);

  int16_t samples[2 * 6];
  // A nonzero fill proves that the ten zeros were written and that the eleventh value was left
  // alone.
  std::memset(samples, 0x55, sizeof samples);
  const SampleRange range = {1000, 5};
  ASSERT_EQ(aac_getframe(envs[0], 0, samples, &range), 0);
  EXPECT_EQ(FakeLog().audio_start, 1000);
  EXPECT_EQ(FakeLog().audio_count, 5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(samples[i], 0) << i;
  EXPECT_EQ(samples[10], 0x5555) << "past the run";
}

// A width of 0 or an audio rate of 0 means that the stream is absent, so its format is not
// converted even if it would be otherwise.
TEST_F(HostTest, FormatsTheHostTakesGetNoConversion) {
  struct Case {
    const char* name;
    void (*adjust)(StreamInfo&);
    int32_t pixel_type;
    int32_t sample_type;
  };
  const Case cases[] = {
      {"I420 and S16", [](StreamInfo&) {}, PIXEL_I420, SAMPLE_S16},
      {"YV12", [](StreamInfo& s) { s.pixel_type = PIXEL_YV12; }, PIXEL_YV12, SAMPLE_S16},
      {"no video", [](StreamInfo& s) { s.width = 0, s.pixel_type = PIXEL_YUY2; }, PIXEL_YUY2, SAMPLE_S16},
      {"no audio", [](StreamInfo& s) { s.audio_rate = 0, s.sample_type = SAMPLE_F32; }, PIXEL_I420, SAMPLE_F32},
  };
  for (const Case& c : cases) {
    // The log is shared, so each case starts from the plain description instead of the previous
    // case's changes.
    FakeLog().info = PlainInfo();
    c.adjust(FakeLog().info);
    ConnectInfo info{};
    const int32_t slot = Connect(&info);
    ASSERT_GE(slot, 0) << c.name << ": " << LastError();
    // Finding the source itself in the slot shows that nothing was wrapped around it.
    EXPECT_NE(dynamic_cast<FakeSource*>(clip_slots.clips[slot].get()), nullptr) << c.name;
    EXPECT_EQ(clip_slots.clips[slot]->Info().pixel_type, c.pixel_type) << c.name;
    EXPECT_EQ(info.sample_type, c.sample_type) << c.name;
  }
}

struct RefusedCase {
  const char* name;
  void (*adjust)(StreamInfo&);
  const char* message;
};

class HostRefusedConversionTest : public HostTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refusal can come after the source is open and conversions are built, so the whole chain has to
// be released. A count of 1 rules out both a leak and a second release, and the slot must end with
// neither its flag nor a clip.
TEST_P(HostRefusedConversionTest, FailsAndKeepsNoClip) {
  const RefusedCase& c = GetParam();
  c.adjust(FakeLog().info);
  EXPECT_EQ(Connect(), -1);
  EXPECT_EQ(LastError(), c.message);
  EXPECT_EQ(FakeLog().destroyed, 1) << "the source and its conversions are released";
  EXPECT_EQ(clip_slots.in_use[0], 0);
  EXPECT_FALSE(clip_slots.clips[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Host, HostRefusedConversionTest,
    ::testing::Values(
        RefusedCase{"FieldBasedYuy2",
                    [](StreamInfo& s) { s.pixel_type = PIXEL_YUY2, s.image_flags = IMAGE_FIELD_BASED; },
                    "Sorry interlaced clip not supoorted"},
        RefusedCase{"UnknownColourFormat", [](StreamInfo& s) { s.pixel_type = 0x40000100; },
                    "Cannot convert video to YUV2"},
        // A sample type the converter passes on as it is.
        RefusedCase{"MixedSampleType", [](StreamInfo& s) { s.sample_type = SAMPLE_S16 | SAMPLE_U8; },
                    "Cannot convert audio to 16bit"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zf::test
