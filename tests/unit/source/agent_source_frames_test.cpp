// Frame requests of the agent source: sequential, repeated, earlier, ahead,
// from the picture ring, and pictures of any shape the agent delivers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/align_planar.h"
#include "source/source_fixture.h"

namespace zf {
namespace {

using test::AgentCall;
using test::AgentScript;
using test::FreshParams;
using test::ShowsDelivery;
using test::SourceFixture;

AgentScript Size(int width, int height) {
  AgentScript script;
  script.width = width;
  script.height = height;
  return script;
}

TEST(AgentSourceFrames, SequentialAndRepeatedRequests) {
  SourceFixture s;
  s.Open();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), 720, 480, 0));
  EXPECT_EQ(s.agent.Calls(), (std::vector<AgentCall>{AgentCall::Transform(0)}));
  EXPECT_EQ(s.source->Pictures().picture_count, 0);
  EXPECT_EQ(s.source->Pictures().picture_first, 1);
  EXPECT_EQ(s.source->Pictures().picture_last, 1);

  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), 720, 480, 0));  // again: no agent call
  EXPECT_EQ(s.Transforms(), 1);
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), 720, 480, 1));
  EXPECT_TRUE(ShowsDelivery(*s.Frame(2), 720, 480, 2));
  EXPECT_EQ(s.Transforms(), 3);
  EXPECT_EQ(s.Skips(), 0);
  // The audio of the three deliveries waits in the audio ring.
  EXPECT_EQ(s.source->Audio().audio_held, 3 * 6400);
  EXPECT_EQ(s.source->Audio().audio_first, 0);
  EXPECT_EQ(s.source->Audio().audio_last, 4799);
}

TEST(AgentSourceFrames, RequestAheadSeeksToTheMiddleOfTheFrame) {
  SourceFixture s;
  s.Open();
  s.Frame(0);
  s.agent.ClearCalls();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(5), 720, 480, 5));
  ASSERT_EQ(s.agent.Calls().size(), 2u);
  EXPECT_EQ(s.agent.Calls()[0].kind, AgentCall::SKIP);
  EXPECT_DOUBLE_EQ(s.agent.Calls()[0].seconds, 0.22);
  EXPECT_EQ(s.agent.Calls()[1], AgentCall::Transform(5));
  EXPECT_EQ(s.source->Pictures().picture_first, 6);
  EXPECT_EQ(s.source->Pictures().picture_last, 6);
  EXPECT_TRUE(s.source->RenumberAudio());
  EXPECT_EQ(s.source->Audio().audio_held, 6400);  // the seek's delivery alone
}

TEST(AgentSourceFrames, SeekPositionAtTheDeclaredNtscRate) {
  SourceFixture ntsc;
  ntsc.Open(3);
  ntsc.Frame(100);
  ASSERT_EQ(ntsc.agent.Calls()[0].kind, AgentCall::SKIP);
  EXPECT_DOUBLE_EQ(ntsc.agent.Calls()[0].seconds, 3.3533433);
}

TEST(AgentSourceFrames, SeekWithoutAudioLeavesTheAudioRingEmpty) {
  AgentScript script;
  script.audio_values = [](int64_t k) { return k == 0 ? 3200 : 0; };
  SourceFixture s(script);
  s.Open();
  s.Frame(0);
  s.Frame(9);
  EXPECT_EQ(s.source->Audio().audio_held, 0);
  EXPECT_EQ(s.source->Audio().audio_read, 0);
  EXPECT_EQ(s.source->Audio().audio_write, 0);
}

// With frames 5 to 7 in the picture ring (taken by an audio request after
// frame 4 was read from the agent), each request on its own.
struct RingRequest {
  int32_t n;
  int64_t shown;  // the delivery the frame then holds
  std::vector<AgentCall> calls;
  int64_t first, last, count;
};

class AgentSourceRingRequestTest : public ::testing::TestWithParam<RingRequest> {};

TEST_P(AgentSourceRingRequestTest, AnswersFromTheRingOrTheAgent) {
  const RingRequest& c = GetParam();
  SourceFixture s;
  s.Open();
  for (int n = 0; n <= 4; ++n) s.Frame(n);
  s.Audio(0, 5 * 1600 + 3 * 1600);
  const PictureRing& ring = s.source->Pictures();
  ASSERT_EQ(ring.picture_first, 5);
  ASSERT_EQ(ring.picture_last, 7);
  ASSERT_EQ(ring.picture_count, 3);
  ASSERT_EQ(ring.picture_read, 0);
  ASSERT_EQ(ring.picture_write, 2);
  s.agent.ClearCalls();

  EXPECT_TRUE(ShowsDelivery(*s.Frame(c.n), 720, 480, c.shown));
  EXPECT_EQ(s.agent.Calls(), c.calls);
  EXPECT_EQ(ring.picture_first, c.first);
  EXPECT_EQ(ring.picture_last, c.last);
  EXPECT_EQ(ring.picture_count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AgentSourceRingRequestTest,
    ::testing::Values(RingRequest{5, 5, {}, 6, 7, 2},                            // the oldest
                      RingRequest{6, 6, {}, 7, 7, 1},                            // frame 5 is lost
                      RingRequest{7, 7, {}, 8, 8, 0},                            // the newest
                      RingRequest{8, 8, {AgentCall::Transform(8)}, 9, 9, 0},     // next after the ring
                      RingRequest{3, 4, {}, 5, 7, 3},                            // earlier: the last picture
                      // ahead: a seek to the middle of frame 9 at 25 frames per second
                      RingRequest{9, 9, {AgentCall::Skip(9.0 / 25 + 0.5 / 25), AgentCall::Transform(9)}, 10, 10, 0}),
    [](const auto& i) { return "Frame" + std::to_string(i.param.n); });

TEST(AgentSourceFrames, AfterTheEndEveryRequestGetsTheLastPicture) {
  AgentScript script;
  script.deliveries = 3;
  SourceFixture s(script);
  s.Open();
  for (int n = 0; n <= 3; ++n) s.Frame(n);
  EXPECT_TRUE(s.source->EndOfStream());
  s.agent.ClearCalls();
  for (int n : {5, 1, 3, 3, 100}) EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, 2)) << "frame " << n;
  EXPECT_TRUE(s.agent.Calls().empty());
}

TEST(AgentSourceFrames, AlignedFramesPassAlignPlanarUnchanged) {
  FreshParams().fps = 2;
  test::ScriptedAgent agent;
  ServerEnvironment env;
  const ClipRef top = CreateAgentSourceWith(Value(), &env, agent.Functions()).GetClip();
  const FrameRef frame = top->FetchFrame(0, &env);
  EXPECT_EQ(frame->pitch, 720);
  EXPECT_EQ(frame->pitch_uv, 360);
  // Asking again returns the source's own frame, which AlignPlanar handed on.
  EXPECT_EQ(top->FetchFrame(0, &env).get(), frame.get());
  EXPECT_TRUE(ShowsDelivery(*frame, 720, 480, 0));
}

// Widths that are not a multiple of 4 and odd sizes: the frame's pitches
// round the width up, the agent's rows and the ring's do not. Pictures come
// straight from the agent (frame 0) and through the ring (frame 1).
class AgentSourcePictureShapeTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(AgentSourcePictureShapeTest, ReadsEveryPictureWithItsOwnRows) {
  const auto [w, h] = GetParam();
  SourceFixture s(Size(w, h));
  s.Open();
  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), w, h, 0));
  s.Audio(0, 1600 + 1600);  // takes delivery 1 into the ring
  EXPECT_EQ(s.Transforms(), 2);
  EXPECT_TRUE(ShowsDelivery(*s.Frame(1), w, h, 1));
  EXPECT_EQ(s.Transforms(), 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AgentSourcePictureShapeTest,
                         ::testing::Values(std::pair{720, 480}, std::pair{718, 480}, std::pair{14, 6},
                                           std::pair{13, 9}, std::pair{2, 2},
                                           // luma beyond the standard slot: the slots grow
                                           std::pair{2048, 1152}),
                         [](const auto& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

TEST(AgentSourceFrames, PictureOfAnotherSizeIsReportedAndShownBlack) {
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

}  // namespace
}  // namespace zf
