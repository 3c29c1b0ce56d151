// Frame and audio requests on a scripted agent: what the host gets, and the
// agent calls the fast paths save. The exactness of any order of requests
// is checked through the host interface against the ramp pattern
// (tests/unit/host/ideal_stream_test.cpp).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/clip_error.h"
#include "source/source_fixture.h"

namespace zf {
namespace {

using test::AgentCall;
using test::AgentScript;
using test::DeliveredAudio;
using test::ShowsDelivery;
using test::SourceFixture;

AgentScript Size(int width, int height) {
  AgentScript script;
  script.width = width;
  script.height = height;
  return script;
}

std::vector<uint8_t> Zeros(int64_t frames) { return std::vector<uint8_t>(static_cast<size_t>(frames * 4), 0); }

TEST(AgentSourceRequests, ForwardFramesAndTheirAudioCallTheAgentOncePerPicture) {
  SourceFixture s;
  s.Open();
  // The first delivery was taken at construction: frame 0 and its audio
  // are held.
  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), 720, 480, 0));
  EXPECT_EQ(s.Audio(0, 1000), DeliveredAudio(s.agent.Script(), 0, 0, 4000));
  EXPECT_TRUE(s.agent.Calls().empty());
  for (int n = 1; n < 5; ++n) {
    EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, n));
    EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, n));  // a repeat calls nothing
  }
  EXPECT_EQ(s.Audio(1000, 4 * 1600), DeliveredAudio(s.agent.Script(), 0, 4000, 4 * 6400));
  EXPECT_EQ(s.agent.Calls(), (std::vector<AgentCall>{AgentCall::Transform(1), AgentCall::Transform(2),
                                                     AgentCall::Transform(3), AgentCall::Transform(4)}));
}

TEST(AgentSourceRequests, AudioAheadKeepsThePicturesForTheFrames) {
  SourceFixture s;
  s.Open();
  EXPECT_EQ(s.Audio(0, 8 * 1600), DeliveredAudio(s.agent.Script(), 0, 0, 8 * 6400));
  EXPECT_EQ(s.Transforms(), 7);
  for (int n = 0; n < 8; ++n) EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, n)) << n;
  EXPECT_EQ(s.Transforms(), 7);
  EXPECT_EQ(s.Skips(), 0);
}

TEST(AgentSourceRequests, EarlierAndFarFramesSeekToTheirMiddle) {
  SourceFixture s;
  s.Open();
  s.Frame(0);
  s.Frame(1);
  s.agent.ClearCalls();
  // Frame 20: the sample nearest its middle is 20.5 * 1920 = 39,360, at 0.82 s.
  EXPECT_TRUE(ShowsDelivery(*s.Frame(20), 720, 480, 20));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), 720, 480, 1));
  EXPECT_EQ(s.agent.Calls(), (std::vector<AgentCall>{AgentCall::Skip(39360.0 / 48000), AgentCall::Transform(20),
                                                     AgentCall::Skip(2880.0 / 48000), AgentCall::Transform(1)}));
  // A few frames ahead are read on, not sought.
  s.agent.ClearCalls();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(4), 720, 480, 4));
  EXPECT_EQ(s.agent.Calls(),
            (std::vector<AgentCall>{AgentCall::Transform(2), AgentCall::Transform(3), AgentCall::Transform(4)}));
}

TEST(AgentSourceRequests, WithoutAudioASeekGoesToTheMiddleOfTheFrame) {
  AgentScript script;
  script.audio_rate = 0;
  SourceFixture s(script);
  s.Open(3);
  s.Frame(100);
  EXPECT_EQ(s.agent.Calls().front(), AgentCall::Skip(100.0 * 166833 / 5000000 + 0.5 * 166833 / 5000000));
  EXPECT_EQ(s.Audio(0, 100), Zeros(100));
}

// Mid-frame positions are the doubles a build with double arithmetic
// computes, also on a 32-bit build that computes on the x87 unit: these are
// some that double rounding there would put one unit in the last place off.
TEST(AgentSourceRequests, MidFramePositionsAreTheSameDoublesOnEveryBuild) {
  struct Position {
    int32_t fps;
    int32_t n;
    uint64_t bits;
  };
  const Position positions[] = {{0, 2181, 0x4056bf25611848ccu},  {0, 4362, 0x4066be7a8ac5c13fu},
                                {1, 11291, 0x407d67a79555673au}, {3, 245, 0x4020620c53cb592fu},
                                {3, 490, 0x40305dc6f8777582u},   {3, 980, 0x40405ba44acd83abu}};
  for (const Position& p : positions) {
    AgentScript script = Size(2, 2);
    script.audio_rate = 0;
    SourceFixture s(script);
    s.Open(p.fps);
    s.Frame(p.n);
    double want = 0;
    std::memcpy(&want, &p.bits, sizeof want);
    EXPECT_EQ(s.agent.Calls().front(), AgentCall::Skip(want)) << "fps " << p.fps << ", frame " << p.n;
  }
}

// Widths that are not a multiple of 4 and odd sizes: the frame's pitches
// round the width up, the agent's rows and the ring's do not. Pictures come
// through the ring (frames 0 and 2) and straight from the agent (frame 1).
class AgentSourcePictureShapeTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(AgentSourcePictureShapeTest, ReadsEveryPictureWithItsOwnRows) {
  const auto [w, h] = GetParam();
  SourceFixture s(Size(w, h));
  s.Open();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), w, h, 0));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), w, h, 1));
  s.Audio(0, 3 * 1600);  // takes delivery 2 into the ring
  EXPECT_TRUE(ShowsDelivery(*s.Frame(2), w, h, 2));
  EXPECT_EQ(s.Transforms(), 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AgentSourcePictureShapeTest,
                         ::testing::Values(std::pair{720, 480}, std::pair{718, 480}, std::pair{14, 6}, std::pair{13, 9},
                                           std::pair{2, 2},
                                           // luma beyond the standard slot: the slots grow
                                           std::pair{2048, 1152}),
                         [](const auto& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

TEST(AgentSourceRequests, PictureOfAnotherSizeIsReportedAndShownBlack) {
  AgentScript script = Size(14, 6);
  script.picture_size = [](int64_t k, int* w, int* h) {
    if (k == 1) *w = 12, *h = 7;  // as many pixels in other rows, straight from the agent
    if (k == 3) *w = *h = 4000;   // far larger than a slot, through the ring
  };
  SourceFixture s(script);
  s.Open();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), 14, 6, 0));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), 14, 6, test::BLACK));
  s.Audio(0, 4 * 1600);  // deliveries 2 and 3 go to the ring
  EXPECT_TRUE(ShowsDelivery(*s.Frame(2), 14, 6, 2));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(3), 14, 6, test::BLACK));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(4), 14, 6, 4));
  EXPECT_EQ(s.reports.Reports(),
            (std::vector<std::string>{"AgentSource: A picture of 12x7 instead of 14x6 was shown black.",
                                      "AgentSource: A picture of 4000x4000 instead of 14x6 was shown black."}));
}

TEST(AgentSourceRequests, DeliveriesWithoutAudioKeepTheirPictures) {
  AgentScript script;
  script.audio_values = [](int64_t k) { return k % 2 == 0 ? 3200 : 0; };
  SourceFixture s(script);
  s.Open();
  EXPECT_EQ(s.Audio(0, 4800), DeliveredAudio(script, 0, 0, 4800 * 4));
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, n));
  EXPECT_EQ(s.Transforms(), 4);
}

TEST(AgentSourceRequests, CountOfZeroOrLessWritesNothing) {
  SourceFixture s;
  s.Open();
  for (int64_t count : {0, -1, -1600}) {
    uint8_t guard[16];
    std::memset(guard, 0xEE, sizeof guard);
    for (int64_t start : {0, 1600, 90000}) s.source->FetchAudio(guard, start, count, &s.env);
    for (uint8_t b : guard) ASSERT_EQ(b, 0xEE);
  }
  EXPECT_TRUE(s.agent.Calls().empty());
}

// Requests up to the ring's size and beyond come back whole and exact,
// starting inside what the first delivery brought.
class AgentSourceLargeRequestTest : public ::testing::TestWithParam<int64_t> {};

TEST_P(AgentSourceLargeRequestTest, ComesBackWholeAndExact) {
  const int64_t count = GetParam();
  SourceFixture s(Size(2, 2));
  s.Open();
  const std::vector<uint8_t> got = s.Audio(1500, count);
  ASSERT_TRUE(got == DeliveredAudio(s.agent.Script(), 0, 1500 * 4, count * 4)) << "count " << count;
  // The next request goes on where this one ended.
  EXPECT_EQ(s.Audio(1500 + count, 1000), DeliveredAudio(s.agent.Script(), 0, (1500 + count) * 4, 4000));
}

INSTANTIATE_TEST_SUITE_P(Counts, AgentSourceLargeRequestTest,
                         ::testing::Values(AUDIO_RING_BYTES / 4 - 1, AUDIO_RING_BYTES / 4, AUDIO_RING_BYTES / 4 + 1,
                                           11000000));

TEST(AgentSourceRequests, UnusableChunksAreReportedAndTakenAsNoAudio) {
  AgentScript script = Size(2, 2);
  const int oversize = static_cast<int>(AUDIO_RING_BYTES / 2 + 2);
  // Deliveries 1 and 3 are taken by frame requests, 4 and 6 by an audio request.
  script.audio_values = [oversize](int64_t k) {
    if (k == 1 || k == 4) return -8;
    if (k == 3 || k == 6) return oversize;
    return 3200;
  };
  SourceFixture s(script);
  s.Open();
  for (int n = 0; n <= 3; ++n) s.Frame(n);
  EXPECT_EQ(s.Audio(0, 5 * 1600), DeliveredAudio(script, 0, 0, 5 * 6400));
  const std::string oversized = "AgentSource: An audio chunk of " + std::to_string(oversize) + " values was refused.";
  EXPECT_EQ(s.reports.Reports(),
            (std::vector<std::string>{"AgentSource: An audio chunk of -8 values was refused.", oversized,
                                      "AgentSource: An audio chunk of -8 values was refused.", oversized}));
}

TEST(AgentSourceRequests, AFullRingMakesRoomAndKeepsTheNumbers) {
  AgentScript script = Size(2, 2);
  script.audio_values = [](int64_t k) { return k == 1 ? 41940000 / 2 : 3200; };
  SourceFixture s(script);
  s.Open();
  s.Frame(0);
  s.Frame(1);
  s.Frame(2);  // its chunk does not fit beside delivery 1's: the ring starts again
  const int64_t third = 1600 + 41940000 / 4;
  EXPECT_EQ(s.Audio(third, 1600), DeliveredAudio(script, 2, 0, 6400));
  EXPECT_EQ(s.Skips(), 0);
}

TEST(AgentSourceRequests, AfterTheStreamEndsFramesShowItsLastPictureAndAudioIsSilent) {
  AgentScript script;
  script.deliveries = 3;
  SourceFixture s(script);
  s.Open();
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, n));
  for (int n : {3, 5, 100}) EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, 2)) << n;
  // The host is told once where the source ends (10 s of frames at 25 a
  // second from 0).
  EXPECT_EQ(s.reports.Reports(),
            std::vector<std::string>{"AgentSource: The source ends at 0.12 s; 24997 frames repeat its last picture."});
  EXPECT_EQ(s.Audio(3 * 1600, 100), Zeros(100));
  s.agent.ClearCalls();
  EXPECT_EQ(s.Audio(3 * 1600 - 10, 20), [&] {
    std::vector<uint8_t> want = DeliveredAudio(script, 2, 1590 * 4, 40);
    want.resize(80, 0);
    return want;
  }());
  // Earlier frames are still there.
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), 720, 480, 1));
}

// A delivery the agent fails (memory ran out) fails the request, frame or
// audio, with the agent's reason, and is no end of the stream: asked again,
// it is served.
TEST(AgentSourceRequests, AFailedDeliveryFailsTheRequestAndIsAskedAgain) {
  bool failing = false;
  AgentScript script;
  script.fails = [&failing](int64_t k) { return failing && k == 2; };
  SourceFixture s(script);
  s.Open();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), 720, 480, 1));
  failing = true;
  const auto expect_failure = [](const auto& request) {
    try {
      request();
      ADD_FAILURE() << "served";
    } catch (const ClipError& e) {
      EXPECT_STREQ(e.message, "AgentSource: The decoding agent failed: Out of memory.");
    }
  };
  expect_failure([&] { s.Frame(2); });
  expect_failure([&] { s.Audio(2 * 1600, 100); });
  failing = false;
  EXPECT_EQ(s.Audio(2 * 1600, 100), DeliveredAudio(script, 2, 0, 400));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(2), 720, 480, 2));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(3), 720, 480, 3));
}

TEST(AgentSourceRequests, FramesOutsideTheClipFail) {
  SourceFixture s;
  s.Open();
  for (int32_t n : {-1, 25000, 2147483647}) {
    try {
      s.Frame(n);
      ADD_FAILURE() << "frame " << n << " served";
    } catch (const ClipError& e) {
      EXPECT_EQ(std::string(e.message),
                "AgentSource: There is no frame " + std::to_string(n) + ": the clip has 25000 frames.");
    }
  }
}

TEST(AgentSourceRequests, SamplesFarOutsideTheClipAreSilentWithoutOverflow) {
  SourceFixture s;
  s.Open();
  for (int64_t start : {INT64_MAX - 3, INT64_MIN, INT64_MIN + 2, int64_t{48000} * 1000}) {
    const std::vector<uint8_t> got = s.Audio(start, 4);
    EXPECT_EQ(got, Zeros(4)) << start;
  }
  EXPECT_TRUE(s.agent.Calls().empty());
}

}  // namespace
}  // namespace zf
