// The agent's timing through its four functions: where the first seek puts
// the stream, how the audio is split over the deliveries after it, and how
// later seeks count from the first delivery.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "agent_fixture.h"

namespace zf::test {
namespace {

// Ticks of 100 ns per picture for the frame-rate indices: 23.976, 24, 25,
// 29.97, 30, 50, 59.94, 60 and 48 per second.
constexpr int64_t TICKS[] = {417083, 416666, 400000, 333666, 333333, 200000, 166833, 166666, 208333};

// Sample frames in `ticks` at `rate`, rounded down and to the nearest.
int64_t FloorSamples(int64_t ticks, int rate) { return ticks * rate / 10000000; }
int64_t NearestSamples(int64_t ticks, int rate) { return (ticks * rate + 5000000) / 10000000; }

struct FirstSkipCase {
  const char* name;
  int fps;
  int rate;
  double seconds;
  int64_t first_picture;
  int64_t first_sample;
};

class FirstSkipTest : public AgentTest, public ::testing::WithParamInterface<FirstSkipCase> {};

// With a stream of first_picture + 1 pictures, the first delivery succeeds
// and the second does not: that pins the first picture exactly.
TEST_P(FirstSkipTest, PlacesPictureAndAudio) {
  const FirstSkipCase& c = GetParam();
  const std::string path = "pattern:ramp,size=16x16,frames=" + std::to_string(c.first_picture + 1);
  Open(path.c_str(), c.fps, c.rate);
  v_vorbisfile_skip_func(c.seconds);
  const Delivery first = Deliver();
  ASSERT_EQ(first.result, 1);
  EXPECT_EQ(first.planes[0][0], RampLuma(0, 0, c.first_picture));
  ASSERT_GT(first.count, 0);
  EXPECT_EQ(first.Left(0), RampLeft(c.first_sample));
  EXPECT_EQ(first.Right(0), RampRight(c.first_sample));
  EXPECT_EQ(Deliver().result, 0) << "the first picture lies beyond " << c.first_picture;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FirstSkipTest,
    ::testing::Values(FirstSkipCase{"Zero", 1, 48000, 0.0, 0, 0},
                      FirstSkipCase{"QuarterPastAFrame", 2, 48000, 10.25, 256, 492000},
                      FirstSkipCase{"WholeSecondAt23976", 0, 44100, 1.0, 23, 44100},
                      FirstSkipCase{"MiddleOfFrame100At2997", 3, 48000, 100.5 * 166833 / 5000000, 100, 160960},
                      // 3 / 44100 s is 680 ticks, 2.9988 sample frames: the nearest is 3.
                      FirstSkipCase{"OnASample", 4, 44100, 3.0 / 44100, 0, 3},
                      FirstSkipCase{"Negative", 1, 48000, -5.0, 0, 0},
                      FirstSkipCase{"FpsOutOfRangeCountsAs23976", 9, 48000, 10.0, 239, 480000}),
    [](const auto& info) { return std::string(info.param.name); });

struct RunCase {
  int fps;
  int rate;
};

class LongRunTest : public AgentTest, public ::testing::WithParamInterface<RunCase> {};

// Every delivery carries the next picture and the sample frames up to the
// end of its time, so the runs join without a gap or overlap and add up to
// exactly the time delivered.
TEST_P(LongRunTest, RunsJoinAndAddUpExactly) {
  const RunCase& c = GetParam();
  const int64_t t = TICKS[c.fps];
  const double start = 7.3;
  const int64_t k0 = 73000000 / t;
  const int64_t a0 = NearestSamples(73000000, c.rate);
  Open("pattern:ramp,size=16x16", c.fps, c.rate);
  v_vorbisfile_skip_func(start);
  constexpr int DELIVERIES = 3000;
  int64_t sample = a0;
  for (int j = 0; j < DELIVERIES; ++j) {
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1) << "delivery " << j;
    ASSERT_EQ(d.planes[0][0], RampLuma(0, 0, k0 + j)) << "delivery " << j;
    const int64_t end = a0 + FloorSamples((j + 1) * t, c.rate);
    ASSERT_EQ(d.count, 2 * (end - sample)) << "delivery " << j;
    for (int i = 0; i < d.count / 2; ++i) {
      ASSERT_EQ(d.Left(i), RampLeft(sample + i)) << "delivery " << j << ", sample frame " << i;
      ASSERT_EQ(d.Right(i), RampRight(sample + i)) << "delivery " << j << ", sample frame " << i;
    }
    sample = end;
  }
  EXPECT_EQ(sample - a0, FloorSamples(DELIVERIES * t, c.rate));
}

INSTANTIATE_TEST_SUITE_P(AllRates, LongRunTest,
                         ::testing::Values(RunCase{0, 48000}, RunCase{1, 48000}, RunCase{2, 48000},
                                           RunCase{3, 48000}, RunCase{4, 48000}, RunCase{0, 44100},
                                           RunCase{1, 44100}, RunCase{2, 44100}, RunCase{3, 44100},
                                           RunCase{4, 44100}, RunCase{5, 48000}, RunCase{6, 48000},
                                           RunCase{7, 44100}, RunCase{8, 44100}),
                         [](const auto& info) {
                           return "Fps" + std::to_string(info.param.fps) + "At" + std::to_string(info.param.rate);
                         });

using LaterSkipTest = AgentTest;

// After the first seek to 2.0 s (picture 59, sample frame 96,000 at 29.97
// per second), a seek to the middle of frame n gives picture 59 + n and
// audio from there to the end of that frame; seeking back works the same.
TEST_F(LaterSkipTest, CountsFromTheFirstDelivery) {
  const int64_t t = TICKS[3];
  Open("pattern:ramp,size=16x16", 3, 48000);
  v_vorbisfile_skip_func(2.0);
  for (int j = 0; j < 5; ++j) ASSERT_EQ(Deliver().result, 1);

  for (const int64_t frame : {int64_t{100}, int64_t{14}, int64_t{101}}) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    const double seconds = (static_cast<double>(frame) + 0.5) * 166833 / 5000000;
    const int64_t offset = static_cast<int64_t>(seconds * 1e7 + 0.5);
    v_vorbisfile_skip_func(seconds);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.planes[0][0], RampLuma(0, 0, 59 + frame));
    const int64_t first = 96000 + NearestSamples(offset, 48000);
    const int64_t end = 96000 + FloorSamples((frame + 1) * t, 48000);
    ASSERT_EQ(d.count, 2 * (end - first));
    EXPECT_EQ(d.Left(0), RampLeft(first));
    // The delivery after it continues both the pictures and the samples.
    const Delivery next = Deliver();
    EXPECT_EQ(next.planes[0][0], RampLuma(0, 0, 60 + frame));
    EXPECT_EQ(next.Left(0), RampLeft(end));
  }
}

// The library seeks to sample frame s at s / rate seconds; the audio of
// the next delivery must begin with exactly that sample frame, also where
// the position in whole ticks falls just short of it.
TEST_F(LaterSkipTest, AudioSeekLandsOnTheSampleAskedFor) {
  for (const int rate : {48000, 44100}) {
    SCOPED_TRACE(::testing::Message() << "rate " << rate);
    Open("pattern:ramp,size=16x16", 0, rate);
    v_vorbisfile_skip_func(1.0);
    for (int64_t s = 0; s < 2000; ++s) {
      v_vorbisfile_skip_func(static_cast<double>(s) / rate);
      // A sample frame in the time of one picture may open the run of the
      // next: the delivery at the seek then carries no audio.
      Delivery d = Deliver();
      if (d.count == 0) d = Deliver();
      ASSERT_EQ(d.result, 1);
      ASSERT_GT(d.count, 0) << "sample frame " << s;
      ASSERT_EQ(d.Left(0), RampLeft(rate + s)) << "sample frame " << s;
    }
  }
}

}  // namespace
}  // namespace zf::test
