// Construction, timing, the create operation and the life of the source.

#include "source/agent_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "convert/align_planar.h"
#include "framework/clip_error.h"
#include "memory_limit.h"
#include "source/source_fixture.h"

namespace zf {
namespace {

using test::AgentCall;
using test::AgentScript;
using test::FreshParams;
using test::SourceFixture;

// One way of opening the source and the stream it then has to declare. A row with {} as its script
// keeps the scripted agent's defaults, which the expected values of these rows show to be 720x480
// with audio at 48000.
struct TimingCase {
  const char* name;
  int32_t fps;
  double start, end;
  AgentScript script;  // what the agent's open call reports
  int32_t width, height;
  // The rate equals ten million over the frame length in whole 100 ns ticks, fraction cut off,
  // then reduced: 24 fps gives 416666.67, cut to 416666, and 10000000/416666 reduces to
  // 5000000/208333. 25 fps divides evenly and becomes 25/1.
  uint32_t rate_num, rate_den;
  int64_t span_ticks;
  // Span times rate with the fraction dropped: 9.75 s at 25 fps is 243.75, so Pal10s declares 243.
  // An end before the start gives a negative count, not 0.
  int32_t frame_count;
  int32_t audio_rate;
  int64_t sample_count;
};

// An audio rate of 0 stands for a stream without audio. Fields not set here keep the script's
// defaults.
AgentScript Opens(int width, int height, int audio_rate) {
  AgentScript script;
  script.width = width;
  script.height = height;
  script.audio_rate = audio_rate;
  return script;
}

class AgentSourceTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(AgentSourceTimingTest, DeclaresTheStream) {
  const TimingCase& c = GetParam();
  ConversionParams& params = FreshParams();
  params.title = 3;
  params.title_set = 1;
  params.audio = 2;
  params.subtitle = 5;
  params.fps = c.fps;
  params.start = c.start;
  params.end = c.end;
  test::ScriptedAgent agent(c.script);
  ServerEnvironment env;
  // The agent and the environment are declared before the source so that they outlive it:
  // destroying the source still calls into the agent.
  const ClipRef source(new AgentSource("ignored", &env, agent.Functions()));

  const StreamInfo& info = source->Info();
  EXPECT_EQ(info.width, c.width);
  EXPECT_EQ(info.height, c.height);
  EXPECT_EQ(info.rate_num, c.rate_num);
  EXPECT_EQ(info.rate_den, c.rate_den);
  // The cast holds because the source is built bare here; the create operation would put an
  // AlignPlanar on top.
  EXPECT_EQ(static_cast<AgentSource*>(source.get())->SpanTicks(), c.span_ticks);
  EXPECT_EQ(info.frame_count, c.frame_count);
  EXPECT_EQ(info.pixel_type, static_cast<int32_t>(0xA0000010u));
  EXPECT_EQ(info.audio_rate, c.audio_rate);
  EXPECT_EQ(info.sample_type, 2);
  EXPECT_EQ(info.sample_count, c.sample_count);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.image_flags, 0);
  EXPECT_FALSE(source->FieldParity(0));

  // Opened with the parameters and the defaults, then moved to the start.
  ASSERT_EQ(agent.Calls().size(), 2u);
  // The call asks for 720x480 and 48000 in every row, even where the agent answers otherwise:
  // Pal704 opens with these values and still declares 704x576.
  const AgentCall want_run{AgentCall::RUN, 3, 1, 2, 5, c.fps, 720, 480, 48000, 0, -1};
  EXPECT_EQ(agent.Calls()[0], want_run);
  EXPECT_EQ(agent.Calls()[1], AgentCall::Skip(c.start));
}

// HugeSpan follows the saturated span on: INT64_MAX ticks are 922337203685.47 s, times 25 gives
// 23058430092136 frames, whose low 32 bits read as a signed number are -1249320088. The exact
// sample count would be 44272185776902923; the expected value is the double nearest to it.
INSTANTIATE_TEST_SUITE_P(
    Spans, AgentSourceTimingTest,
    ::testing::Values(
        TimingCase{"Ntsc60s", 3, 0.0, 60.5, {}, 720, 480, 5000000, 166833, 605000000, 1813, 48000, 2904000},
        TimingCase{"Pal10s", 2, 10.25, 20.0, {}, 720, 480, 25, 1, 97500000, 243, 48000, 468000},
        TimingCase{"Film10s", 0, 0.0, 10.0, Opens(720, 480, 44100), 720, 480, 10000000, 417083, 100000000, 239, 44100,
                   441000},
        TimingCase{"Fps24", 1, 0.0, 1.0, {}, 720, 480, 5000000, 208333, 10000000, 24, 48000, 48000},
        TimingCase{"Fps30", 4, 0.0, 1.0, {}, 720, 480, 10000000, 333333, 10000000, 30, 48000, 48000},
        TimingCase{"EmptySpan", 2, 5.0, 5.0, {}, 720, 480, 25, 1, 0, 0, 48000, 0},
        TimingCase{"EndBeforeStart", 2, 2.0, 1.0, {}, 720, 480, 25, 1, -10000000, -25, 48000, -48000},
        TimingCase{"NoAudio", 2, 0.0, 4.0, Opens(720, 480, 0), 720, 480, 25, 1, 40000000, 100, 0, 0},
        TimingCase{"Pal704", 2, 0.0, 1.0, Opens(704, 576, 48000), 704, 576, 25, 1, 10000000, 25, 48000, 48000},
        // A span beyond the 64-bit tick range saturates instead of wrapping.
        TimingCase{"HugeSpan", 2, 0.0, 1e300, {}, 720, 480, 25, 1, INT64_MAX, -1249320088, 48000,
                   44272185776902920}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AgentSourceCreate, WrapsTheSourceInAlignPlanarWhateverTheArguments) {
  FreshParams().fps = 2;
  ServerEnvironment env;
  const Value path("some/path");
  const Value not_a_string(true);
  // A string, a bool in the path's place and no argument at all: creation has to succeed alike for
  // each, since the agent is opened from the conversion parameters.
  const Value argument_lists[] = {Value(&path, 1), Value(&not_a_string, 1), Value(nullptr, 0)};
  for (const Value& args : argument_lists) {
    // Declared outside the inner block so that its calls can still be counted after the chain is
    // gone.
    test::ScriptedAgent agent;
    {
      // Both chain and top hold a reference, so the agent stays open until the two leave the
      // block.
      const Value chain = CreateAgentSourceWith(args, &env, agent.Functions());
      const ClipRef top = chain.GetClip();
      ASSERT_NE(dynamic_cast<AlignPlanar*>(top.get()), nullptr);
      EXPECT_EQ(top->Info().rate_num, 25u);
      EXPECT_EQ(top->Info().pixel_type, PIXEL_I420);
      EXPECT_EQ(agent.CountOf(AgentCall::RUN), 1);
      EXPECT_EQ(agent.CountOf(AgentCall::DISCONNECT), 0);
    }
    // The last reference went with the chain: the agent is closed, once.
    EXPECT_EQ(agent.CountOf(AgentCall::DISCONNECT), 1);
  }
}

struct RefusedSize {
  int width, height;
};

class AgentSourceRefusedSizeTest : public ::testing::TestWithParam<RefusedSize> {};

// The size is known only once the agent has been opened, so a refusal has to close it again. The
// recorded calls must be exactly the open and the close, with no move to the start between them.
TEST_P(AgentSourceRefusedSizeTest, ClosesTheAgentAndRaises) {
  FreshParams();
  test::ScriptedAgent agent(Opens(GetParam().width, GetParam().height, 48000));
  ServerEnvironment env;
  try {
    CreateAgentSourceWith(Value(), &env, agent.Functions());
    // FAIL returns from the test, so the call checks below run only when the error was raised.
    FAIL() << "no error";
  } catch (const ClipError& e) {
    EXPECT_STREQ(e.message, "AgentSource: The decoding agent reported an unusable picture size.");
  }
  ASSERT_EQ(agent.Calls().size(), 2u);
  EXPECT_EQ(agent.Calls()[0].kind, AgentCall::RUN);
  EXPECT_EQ(agent.Calls()[1].kind, AgentCall::DISCONNECT);
}

// Zero, negative and too large are each tried on one side while the other side stays usable, so a
// check that looks at only one side cannot pass.
INSTANTIATE_TEST_SUITE_P(Sizes, AgentSourceRefusedSizeTest,
                         ::testing::Values(RefusedSize{0, 480}, RefusedSize{720, 0}, RefusedSize{-720, 480},
                                           RefusedSize{720, -2}, RefusedSize{MAX_PICTURE_SIDE + 1, 2},
                                           RefusedSize{2, MAX_PICTURE_SIDE + 2}));

TEST(AgentSource, EndBeforeAnyPictureShowsBlackAtTheDeclaredSize) {
  AgentScript script = Opens(14, 6, 48000);
  script.deliveries = 0;
  SourceFixture s(script);
  s.Open();
  // Frame 0 meets the end at once. Frame 3 would otherwise be a forward jump with a seek, but
  // after the end no request reaches the agent, hence a single Transform for three frames.
  for (int n : {0, 3, 0}) {
    const FrameRef frame = s.Frame(n);
    EXPECT_TRUE(test::ShowsDelivery(*frame, 14, 6, test::BLACK));
  }
  EXPECT_EQ(s.Transforms(), 1);
}

// The outcome of building a source with the address space capped `headroom`
// bytes above what is mapped: 0 when the error named `what` was raised, the
// agent never opened, and everything made before was freed (so the same
// failure comes back on every attempt).
[[maybe_unused]] int FailedAllocationOutcome(uint64_t headroom, const char* what) {
  // The cap covers the whole process, so this function has to run in a child that exits
  // afterwards, as in the death test below.
  test::LimitAddressSpace(headroom);
  FreshParams();
  ServerEnvironment env;
  // A leak shows on a later attempt: a picture ring left behind leaves less room for the next one,
  // until that one fails with the picture ring's message where the audio ring's was expected,
  // which is outcome 2.
  for (int attempt = 0; attempt < 4; ++attempt) {
    test::ScriptedAgent agent;
    try {
      CreateAgentSourceWith(Value(), &env, agent.Functions());
      return 1;
    } catch (const ClipError& e) {
      if (std::string(e.message) != what) return 2;
    }
    // Both rings have to be allocated before the agent is opened, so even one recorded call is a
    // failure.
    if (!agent.Calls().empty()) return 3;
  }
  return 0;
}

TEST(AgentSourceDeathTest, FailedAllocationRaisesAndKeepsNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#elif defined(_WIN32)
  GTEST_SKIP() << "no address-space limit on Windows";
#else
  // This style runs the test binary afresh for each child, so the headroom is counted from a newly
  // started process and not from a copy of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(FailedAllocationOutcome(20u << 20, "AgentSource: Out of memory allocating the picture ring.")),
              ::testing::ExitedWithCode(0), "");
  // The audio ring's 40 MiB would fit into 64 MiB by itself. It fails because the picture ring,
  // allocated first, already holds part of the room.
  EXPECT_EXIT(std::exit(FailedAllocationOutcome(64u << 20, "AgentSource: Out of memory allocating the audio ring.")),
              ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace zf
