// Construction, timing, the create operation and the life of the source.

#include "source/agent_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/clip_error.h"
#include "memory_limit.h"
#include "source/source_fixture.h"

namespace zf {
namespace {

using test::AgentCall;
using test::AgentScript;
using test::FreshParams;
using test::SourceFixture;

// One row gives the settings and the stream the source must declare for them. rate_num over
// rate_den is the frame rate as a reduced fraction, frame_count is the span in whole frames
// rounded down, and sample_count is the span times audio_rate. An audio_rate of 0 stands for a
// source without sound and a size of 0 x 0 for one without pictures.
struct TimingCase {
  const char* name;
  int32_t fps;
  double start, end;
  AgentScript script;  // what the agent's open call reports
  int32_t width, height;
  uint32_t rate_num, rate_den;
  int32_t frame_count;
  int32_t audio_rate;
  int64_t sample_count;
};

// Scripts an open call that succeeds and reports these values. Zero and negative values pass
// through unchanged, since the refusal cases need them. Rows that give {} instead keep the
// script's defaults, which the tests expect as 720 x 480 at 48000.
AgentScript Opens(int width, int height, int audio_rate) {
  AgentScript script;
  script.width = width;
  script.height = height;
  script.audio_rate = audio_rate;
  return script;
}

class AgentSourceTimingTest : public ::testing::TestWithParam<TimingCase> {};

// The title, its flag, the audio and the subtitle get the distinct values 3, 1, 2 and 5, so two
// arguments passed to the agent in the wrong order would show in want_run.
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
  // The agent is declared before the source because the source calls it once more when it is
  // destroyed, and locals are destroyed in reverse order.
  test::ScriptedAgent agent(c.script);
  ServerEnvironment env;
  const ClipRef source(new AgentSource(params, &env, agent.Functions()));

  const StreamInfo& info = source->Info();
  EXPECT_EQ(info.width, c.width);
  EXPECT_EQ(info.height, c.height);
  EXPECT_EQ(info.rate_num, c.rate_num);
  EXPECT_EQ(info.rate_den, c.rate_den);
  EXPECT_EQ(info.frame_count, c.frame_count);
  EXPECT_EQ(info.pixel_type, static_cast<int32_t>(0xA0000010u));
  EXPECT_EQ(info.audio_rate, c.audio_rate);
  EXPECT_EQ(info.sample_type, 2);
  EXPECT_EQ(info.sample_count, c.sample_count);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.image_flags, 0);
  EXPECT_FALSE(source->FieldParity(0));

  // Opened with the parameters and the defaults, moved to the start, and
  // the first delivery taken.
  const AgentCall want_run{AgentCall::RUN, 3, 1, 2, 5, c.fps, 720, 480, 48000, 0, -1};
  // The whole list is compared, so an extra, missing or reordered call fails. The source still
  // lives here, hence no DISCONNECT. The same three calls are expected for an empty span and for a
  // source without video. The agent also gets fps as it was set: 9 arrives as 9, although the
  // declared rate is then that of fps 0.
  EXPECT_EQ(agent.Calls(), (std::vector<AgentCall>{want_run, AgentCall::Skip(c.start),
                                                   AgentCall::Transform(test::ScriptedAgent::DeliveryAt(c.start, 25))}));
}

INSTANTIATE_TEST_SUITE_P(
    Spans, AgentSourceTimingTest,
    ::testing::Values(
        TimingCase{"Ntsc60s", 3, 0.0, 60.5, {}, 720, 480, 5000000, 166833, 1813, 48000, 2904000},
        TimingCase{"Pal10s", 2, 10.25, 20.0, {}, 720, 480, 25, 1, 243, 48000, 468000},
        TimingCase{"Film10s", 0, 0.0, 10.0, Opens(720, 480, 44100), 720, 480, 10000000, 417083, 239, 44100, 441000},
        TimingCase{"Fps24", 1, 0.0, 1.0, {}, 720, 480, 5000000, 208333, 24, 48000, 48000},
        TimingCase{"Fps30", 4, 0.0, 1.0, {}, 720, 480, 10000000, 333333, 30, 48000, 48000},
        // The further rates: 200,000, 166,833, 166,666 and 208,333 ticks a frame.
        TimingCase{"Fps50", 5, 0.0, 2.0, {}, 720, 480, 50, 1, 100, 48000, 96000},
        TimingCase{"Fps5994", 6, 0.0, 1.0, {}, 720, 480, 10000000, 166833, 59, 48000, 48000},
        TimingCase{"Fps60", 7, 0.0, 1.0, {}, 720, 480, 5000000, 83333, 60, 48000, 48000},
        TimingCase{"Fps48", 8, 0.0, 1.0, {}, 720, 480, 10000000, 208333, 48, 48000, 48000},
        TimingCase{"FpsOutsideTheTable", 9, 0.0, 10.0, {}, 720, 480, 10000000, 417083, 239, 48000, 480000},
        TimingCase{"EmptySpan", 2, 5.0, 5.0, {}, 720, 480, 25, 1, 0, 48000, 0},
        TimingCase{"NoAudio", 2, 0.0, 4.0, Opens(720, 480, 0), 720, 480, 25, 1, 100, 0, 0},
        TimingCase{"NoVideo", 2, 0.0, 4.0, Opens(0, 0, 44100), 0, 0, 25, 1, 100, 44100, 176400},
        TimingCase{"Pal704", 2, 0.0, 1.0, Opens(704, 576, 48000), 704, 576, 25, 1, 25, 48000, 48000},
        // The most frames a clip can count: 2^31 - 1 frames of 1/25 s.
        TimingCase{"LongestSpan", 2, 0.0, 85899345.88, {}, 720, 480, 25, 1, 2147483647, 48000, 4123168602240}),
    [](const auto& i) { return std::string(i.param.name); });

// A string, a non-string and an empty list must all give the same source. The expected rate of 25
// comes from the fps of 2 set in the parameters, which shows that the arguments do not decide it.
TEST(AgentSourceCreate, BuildsTheSourceWhateverTheArguments) {
  FreshParams().fps = 2;
  ServerEnvironment env;
  const Value path("some/path");
  const Value not_a_string(true);
  const Value argument_lists[] = {Value(&path, 1), Value(&not_a_string, 1), Value(nullptr, 0)};
  for (const Value& args : argument_lists) {
    // A new agent for each list starts the call counts at zero, so the counts below belong to one
    // source alone.
    test::ScriptedAgent agent;
    {
      const Value source = CreateAgentSourceWith(args, &env, agent.Functions());
      EXPECT_EQ(source.GetClip()->Info().rate_num, 25u);
      EXPECT_EQ(source.GetClip()->Info().pixel_type, PIXEL_I420);
      EXPECT_EQ(agent.CountOf(AgentCall::RUN), 1);
      EXPECT_EQ(agent.CountOf(AgentCall::DISCONNECT), 0);
    }
    // The last reference went with the source: the agent is closed, once.
    EXPECT_EQ(agent.CountOf(AgentCall::DISCONNECT), 1);
  }
}

// Sources that cannot be served: each fails with its text, and the agent is
// closed again.
struct RefusedSource {
  const char* name;
  // The rows with a bad span leave this at {}, so the agent itself works and only start and end
  // can cause the refusal.
  AgentScript script;
  double start, end;
  const char* message;
};

// The text given here must come back at the end of the raised message, after the source's own
// prefix.
AgentScript FailsToOpen(const char* why) {
  AgentScript script;
  script.open_failure = why;
  return script;
}

// The open call succeeds, but the first delivery already yields nothing. This reaches the failure
// that comes after opening and moving to the start.
AgentScript DeliversNothing() {
  AgentScript script;
  script.deliveries = 0;
  return script;
}

class AgentSourceRefusedTest : public ::testing::TestWithParam<RefusedSource> {};

// The error leaves a constructor, so no source object remains whose destructor could close the
// agent. The checks after the catch demand that the agent was opened first and closed last,
// exactly once. This holds for a bad span too, which is therefore refused only after the agent has
// been opened.
TEST_P(AgentSourceRefusedTest, ClosesTheAgentAndRaises) {
  const RefusedSource& c = GetParam();
  ConversionParams& params = FreshParams();
  params.fps = 2;
  params.start = c.start;
  params.end = c.end;
  test::ScriptedAgent agent(c.script);
  ServerEnvironment env;
  try {
    CreateAgentSourceWith(Value(), &env, agent.Functions());
    // FAIL returns from the test, so the call checks below run only when an error was raised.
    FAIL() << "no error";
  } catch (const ClipError& e) {
    EXPECT_STREQ(e.message, c.message);
  }
  EXPECT_EQ(agent.Calls().front().kind, AgentCall::RUN);
  EXPECT_EQ(agent.Calls().back().kind, AgentCall::DISCONNECT);
  EXPECT_EQ(agent.CountOf(AgentCall::DISCONNECT), 1);
}

constexpr char UNUSABLE_SIZE[] = "AgentSource: The decoding agent reported an unusable picture size.";

// One zero side is an unusable size, but 0 x 0 means that there is no video. That is refused here
// only because the audio rate is 0 as well; the NoVideo timing case has the same size with audio
// and is accepted. TooWide and TooHigh exceed the limit in one side and keep the other at 2, so
// each side's check is tested alone.
INSTANTIATE_TEST_SUITE_P(
    Sources, AgentSourceRefusedTest,
    ::testing::Values(
        RefusedSource{"Width0", Opens(0, 480, 48000), 0, 1, UNUSABLE_SIZE},
        RefusedSource{"Height0", Opens(720, 0, 48000), 0, 1, UNUSABLE_SIZE},
        RefusedSource{"NegativeWidth", Opens(-720, 480, 48000), 0, 1, UNUSABLE_SIZE},
        RefusedSource{"NegativeHeight", Opens(720, -2, 48000), 0, 1, UNUSABLE_SIZE},
        RefusedSource{"TooWide", Opens(MAX_PICTURE_SIDE + 1, 2, 48000), 0, 1, UNUSABLE_SIZE},
        RefusedSource{"TooHigh", Opens(2, MAX_PICTURE_SIDE + 2, 48000), 0, 1, UNUSABLE_SIZE},
        RefusedSource{"NegativeRate", Opens(720, 480, -1), 0, 1,
                      "AgentSource: The decoding agent reported a negative audio rate."},
        RefusedSource{"NeitherVideoNorAudio", Opens(0, 0, 0), 0, 1,
                      "AgentSource: The source has neither video nor audio."},
        RefusedSource{"AgentsReason", FailsToOpen("cannot serve \"x.mkv\": No such file or directory"), 0, 1,
                      "AgentSource: The decoding agent cannot open the source: cannot serve \"x.mkv\": No such "
                      "file or directory"},
        RefusedSource{"NothingAtTheStart", DeliversNothing(), 0, 1,
                      "AgentSource: The decoding agent delivers nothing at the start position."},
        RefusedSource{"EndBeforeStart", {}, 2, 1, "AgentSource: The span ends before it starts."},
        RefusedSource{"NegativeStart", {}, -5, 2, "AgentSource: The span starts at -5 s, before the source begins (0)."},
        // --end 179135784.7 at 25 frames per second: 4,478,394,617 frames.
        RefusedSource{"FramesBeyond32Bits", {}, 0, 179135784.7,
                      "AgentSource: The span has 4478394617 frames, more than a clip can count (2147483647)."},
        RefusedSource{"HugeSpan", {}, 0, 1e300,
                      "AgentSource: The span has 23058430092136 frames, more than a clip can count (2147483647)."}),
    [](const auto& i) { return std::string(i.param.name); });

// The outcome of building a source with the address space capped `headroom`
// bytes above what is mapped: 0 when the error named `what` was raised, the
// agent never opened, and everything made before was freed (so the same
// failure comes back on every attempt).
[[maybe_unused]] int FailedAllocationOutcome(uint64_t headroom, const char* what) {
  // The cap holds for the whole process from here on, which is why this function has to run in a
  // child process.
  test::LimitAddressSpace(headroom);
  FreshParams();
  ServerEnvironment env;
  // A single failure would not reveal a leak. If an attempt kept its picture ring, the next one
  // would have less room under the same cap and could fail at the picture ring instead of the
  // audio ring, which the text comparison reports as 2.
  for (int attempt = 0; attempt < 4; ++attempt) {
    test::ScriptedAgent agent;
    try {
      CreateAgentSourceWith(Value(), &env, agent.Functions());
      // The results become the child's exit code: 1 means that a source was built despite the cap,
      // 2 that another error was raised, and 3 that the agent was called before the memory was
      // there.
      return 1;
    } catch (const ClipError& e) {
      if (std::string(e.message) != what) return 2;
    }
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
  // In this style the child starts the test program afresh and runs only this test, instead of
  // going on from a fork of a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // With 20 MiB of headroom even the picture ring does not fit. The audio ring would not fit
  // either, so the expected text also fixes that the picture ring is allocated first.
  EXPECT_EXIT(std::exit(FailedAllocationOutcome(20u << 20, "AgentSource: Out of memory allocating the picture ring.")),
              ::testing::ExitedWithCode(0), "");
  // With 64 MiB the picture ring fits, but not the 40 MiB audio ring on top of it. This is the
  // case in which a ring already made has to be freed again.
  EXPECT_EXIT(std::exit(FailedAllocationOutcome(64u << 20, "AgentSource: Out of memory allocating the audio ring.")),
              ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace zf
