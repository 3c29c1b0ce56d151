// The agent's patterns and paths through its four functions: what the open
// call reports, the exact content of the ramp, the stream's end, the bars at
// any size, and paths it cannot serve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "agent_fixture.h"

namespace zf::test {
namespace {

using PatternTest = AgentTest;

TEST_F(PatternTest, OpenReportsTheSizeAndRateThePathAsksFor) {
  struct Case {
    const char* path;
    int proposed_rate;
    OpenedFormat want;
  };
  for (const Case& c : {Case{"pattern:ramp", 48000, {720, 480, 48000}},
                        Case{"pattern:bars", 44100, {720, 480, 44100}},
                        Case{"pattern:ramp,size=1920x1080", 48000, {1920, 1080, 48000}},
                        Case{"pattern:bars,rate=44100,size=704x576", 48000, {704, 576, 44100}},
                        Case{"pattern:ramp,size=64x32,size=2x2", 48000, {2, 2, 48000}},
                        Case{"pattern:ramp,rate=0", 48000, {720, 480, 0}}}) {
    SCOPED_TRACE(c.path);
    const OpenedFormat got = Open(c.path, 0, c.proposed_rate);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    EXPECT_EQ(got.audio_rate, c.want.audio_rate);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.width, c.want.width);
    EXPECT_EQ(d.height, c.want.height);
    if (c.want.audio_rate == 0) {
      EXPECT_EQ(d.count, 0);
    }
  }
}

// Every byte of two pictures at an odd number of chroma samples per row, and
// the samples where the ramp wraps: the stream starts at sample frame 65,535,
// which is picture 34 at 25 per second.
TEST_F(PatternTest, RampFollowsItsFormulaExactly) {
  Open("pattern:ramp,size=10x6", 2, 48000);
  v_vorbisfile_skip_func(65535.0 / 48000);
  for (int64_t k = 34; k < 36; ++k) {
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) ASSERT_EQ(d.planes[0][y * 10 + x], RampLuma(x, y, k)) << x << "," << y;
    }
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        ASSERT_EQ(d.planes[1][y * 5 + x], RampU(x, k)) << x << "," << y;
        ASSERT_EQ(d.planes[2][y * 5 + x], RampV(y, k)) << x << "," << y;
      }
    }
    if (k == 34) {
      ASSERT_GE(d.count, 4);
      EXPECT_EQ(d.Left(0), 32767);
      EXPECT_EQ(d.Right(0), -32768);
      EXPECT_EQ(d.Left(1), -32768);
      EXPECT_EQ(d.Right(1), 32767);
    }
  }
}

// The end is also told to hosts: the first delivery that found nothing,
// reading on, as ticks from the first delivery.
TEST_F(PatternTest, StreamEndsAfterItsFrames) {
  int64_t end = -1;
  Open("pattern:ramp,size=16x16,frames=3");
  v_vorbisfile_skip_func(0.0);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(Deliver().result, 1) << k;
  EXPECT_EQ(zfvorbis_stream_end(&end), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Deliver().result, 0);
  ASSERT_EQ(zfvorbis_stream_end(&end), 1);
  EXPECT_EQ(end, 3 * 417083);
  // Seeking back into the stream finds its pictures again.
  v_vorbisfile_skip_func(0.05);
  EXPECT_EQ(Deliver().result, 1);

  // A seek past the end says nothing of where it is.
  Open("pattern:ramp,size=16x16,frames=3", 2);
  v_vorbisfile_skip_func(0.0);
  v_vorbisfile_skip_func(1.0);
  EXPECT_EQ(Deliver().result, 0);
  EXPECT_EQ(zfvorbis_stream_end(&end), 0);

  Open("pattern:bars,frames=0");
  v_vorbisfile_skip_func(0.0);
  EXPECT_EQ(Deliver().result, 0);
  v_vorbisfile_disconnect_func();
  EXPECT_EQ(zfvorbis_stream_end(&end), 0);
}

// A description of another source leaves the open stream where it was; a
// record shorter than the agent's gets what fits.
TEST_F(PatternTest, DescribesASourceBesideTheOpenStream) {
  Open("pattern:ramp,size=16x16");
  v_vorbisfile_skip_func(0.0);
  ASSERT_EQ(Deliver().result, 1);
  SourceFacts facts{};
  facts.size = sizeof facts;
  ASSERT_EQ(zfvorbis_describe("pattern:bars,size=64x48,rate=0,frames=10", 0, 0, 0, 0, 2, &facts), 1);
  EXPECT_EQ(facts.size, static_cast<int32_t>(sizeof facts));
  EXPECT_EQ(facts.width, 64);
  EXPECT_EQ(facts.height, 48);
  EXPECT_EQ(facts.audio_rate, 0);
  EXPECT_EQ(facts.aspect_num, 1);
  EXPECT_EQ(facts.aspect_den, 1);
  EXPECT_EQ(facts.field_order, FIELDS_PROGRESSIVE);
  EXPECT_EQ(facts.full_range, 0);
  EXPECT_EQ(facts.rate_num, 0);
  EXPECT_EQ(facts.end_ticks, 10 * 400000);
  EXPECT_EQ(Deliver().planes[0][0], RampLuma(0, 0, 1));

  ASSERT_EQ(zfvorbis_describe("pattern:bars", 0, 0, 0, 0, 0, &facts), 1);
  EXPECT_EQ(facts.end_ticks, -1);

  SourceFacts short_record{};
  short_record.size = 8;
  short_record.height = 99;
  ASSERT_EQ(zfvorbis_describe("pattern:bars,size=64x48", 0, 0, 0, 0, 0, &short_record), 1);
  EXPECT_EQ(short_record.size, 8);
  EXPECT_EQ(short_record.width, 64);
  EXPECT_EQ(short_record.height, 99);
  EXPECT_EQ(zfvorbis_describe("pattern:nosuch", 0, 0, 0, 0, 0, &facts), 0);
}

// The planes and the audio live in buffers of the stream: every delivery
// hands out the same addresses, and the next one overwrites them.
TEST_F(PatternTest, DeliveriesReuseTheirBuffers) {
  Open("pattern:bars");
  v_vorbisfile_skip_func(0.0);
  const Delivery first = Deliver();
  for (int j = 0; j < 5; ++j) {
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.planes[0], first.planes[0]);
    EXPECT_EQ(d.planes[1], first.planes[1]);
    EXPECT_EQ(d.planes[2], first.planes[2]);
    EXPECT_EQ(d.audio, first.audio);
  }
}

// Bars at every size they accept, down to 2 x 2, stay inside their planes
// (the sanitizer build checks) and show the bars and a moving element.
TEST_F(PatternTest, BarsDrawAtAnySize) {
  for (const char* path : {"pattern:bars,size=2x2", "pattern:bars,size=6x4", "pattern:bars,size=30x2",
                           "pattern:bars", "pattern:bars,size=1920x1080"}) {
    SCOPED_TRACE(path);
    const OpenedFormat format = Open(path);
    v_vorbisfile_skip_func(0.0);
    const size_t luma = static_cast<size_t>(format.width) * format.height;
    std::string first;
    bool changed = false;
    int loudest = 0;
    for (int j = 0; j < 30; ++j) {
      const Delivery d = Deliver();
      ASSERT_EQ(d.result, 1);
      const std::string picture(reinterpret_cast<const char*>(d.planes[0]), luma);
      if (j == 0) first = picture;
      changed = changed || picture != first;
      for (int i = 0; i < d.count; ++i) loudest = std::max(loudest, std::abs(int{d.audio[i]}));
    }
    // Below 4 lines the picture is all band, without bars.
    if (format.height >= 4) {
      EXPECT_EQ(static_cast<uint8_t>(first[0]), 180) << "white bar at the top left";
      EXPECT_TRUE(changed) << "nothing moves";
    }
    EXPECT_GT(loudest, 4000) << "no tone";
  }
}

class UnservedPathTest : public AgentTest, public ::testing::WithParamInterface<const char*> {};

// The open leaves the proposed values as they were, every delivery returns
// 0, and the reason goes to the debug output.
TEST_P(UnservedPathTest, DeliversNothingAndSaysWhy) {
  const OpenedFormat format = Open(GetParam());
  EXPECT_EQ(format.width, 720);
  EXPECT_EQ(format.height, 480);
  EXPECT_EQ(format.audio_rate, 48000);
  // The reason, for the library to hand to the host.
  EXPECT_STRNE(zfvorbis_open_failure(), "");
  v_vorbisfile_skip_func(0.0);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(Deliver().result, 0);
  if (const auto text = settings.TakeDebugText()) {
    EXPECT_NE(text->find("zfVorbis: "), std::string::npos) << *text;
    EXPECT_TRUE(text->find("cannot serve") != std::string::npos || text->find("no path") != std::string::npos)
        << *text;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, UnservedPathTest,
                         ::testing::Values("", "movie.mkv", "pattern:", "pattern:noise", "Pattern:ramp",
                                           "pattern:ramp,", "pattern:ramp,size=7x8", "pattern:ramp,size=0x0,rate=0",
                                           "pattern:ramp,size=8192x8194", "pattern:ramp,size=16",
                                           "pattern:ramp,size=16x16x2", "pattern:ramp,rate=-1",
                                           "pattern:ramp,rate=2000000", "pattern:ramp,frames=x",
                                           "pattern:ramp,frames=99999999999999999999", "pattern:ramp,speed=2"));

TEST_F(PatternTest, NothingIsDeliveredWithoutAnOpenStream) {
  EXPECT_EQ(Deliver().result, 0);
  Open("pattern:ramp,size=16x16");
  EXPECT_STREQ(zfvorbis_open_failure(), "");
  EXPECT_EQ(Deliver().result, 1);
  v_vorbisfile_disconnect_func();
  EXPECT_EQ(Deliver().result, 0);
}

}  // namespace
}  // namespace zf::test
