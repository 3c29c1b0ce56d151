// Connects agent sources: through the library's own create operation and
// the decoding agent's ramp pattern, with the parameters written to a
// settings store of the test's own; and on a scripted agent.

#include <gtest/gtest.h>

#include <string>

#include "agents/agent_fixture.h"
#include "agents/agent_settings.h"
#include "host/host_api.h"
#include "host_fixture.h"
#include "source/agent_source.h"
#include "source/scripted_agent.h"

namespace zf::test {
namespace {

struct AgentSpan {
  const char* name;
  const char* fps;
  const char* start;
  const char* end;
  uint32_t rate_num;
  uint32_t rate_den;
  int32_t frame_count;
  int64_t sample_count;
  int64_t first_picture;  // the ramp picture of frame 0
  int64_t first_sample;   // the ramp sample of sample frame 0
};

class HostAgentConnectTest : public ::testing::TestWithParam<AgentSpan> {};

TEST_P(HostAgentConnectTest, DescribesAndServesTheSpan) {
  const AgentSpan& c = GetParam();
  AgentSettings settings;
  settings.SetPath("pattern:ramp");
  for (const char* name : {"audio", "subtitle", "title set", "title", "force", "synth"}) settings.Set(name, "0");
  settings.Set("start", c.start);
  settings.Set("end", c.end);
  settings.Set("fps", c.fps);

  void* env = aac_initial();
  ConnectInfo info{};
  ASSERT_EQ(aac_connect(env, 0, &info), 0);
  EXPECT_EQ(info.width, 720);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.rate_num, c.rate_num);
  EXPECT_EQ(info.rate_den, c.rate_den);
  EXPECT_EQ(info.frame_count, c.frame_count);
  EXPECT_EQ(info.audio_rate, 48000);
  EXPECT_EQ(info.sample_count, c.sample_count);
  EXPECT_EQ(info.sample_type, 2);
  EXPECT_EQ(info.channels, 2);

  // The first samples, then a frame further on (a seek of the agent).
  int16_t samples[8];
  const SampleRange range = {0, 4};
  ASSERT_EQ(aac_getframe(env, 0, samples, &range), 0);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(samples[2 * s], RampLeft(c.first_sample + s)) << s;
    EXPECT_EQ(samples[2 * s + 1], RampRight(c.first_sample + s)) << s;
  }
  PlaneView views[3];
  ASSERT_EQ(aac_transfer(env, 0, 2, views), 0);
  const int64_t k = c.first_picture + 2;
  for (const int p : {0, 1, 100, 359}) {
    EXPECT_EQ(views[0].address[p * views[0].pitch + 2 * p], RampLuma(2 * p, p, k)) << p;
    EXPECT_EQ(views[1].address[(p / 2) * views[1].pitch + p], RampU(p, k)) << p;
    EXPECT_EQ(views[2].address[p / 2 + p / 2 * views[2].pitch], RampV(p / 2, k)) << p;
  }
  EXPECT_EQ(aac_disconnect(env, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Host, HostAgentConnectTest,
                         ::testing::Values(AgentSpan{"Fps3From0To60_5", "3", "0", "60.5", 5000000, 166833, 1813,
                                                     2904000, 0, 0},
                                           AgentSpan{"Fps2From10_25To20", "2", "10.25", "20.0", 25, 1, 243, 468000,
                                                     256, 492000}),
                         [](const auto& i) { return std::string(i.param.name); });

// The scripted agent the next agent source is bound to.
ScriptedAgent* scripted_agent = nullptr;

Value CreateScriptedSource(const Value& args, FrameEnvironment* env) {
  return CreateAgentSourceWith(args, env, scripted_agent->Functions());
}

TEST_F(HostTest, EleventhConnectLeavesTheLiveAgentAlone) {
  AgentSettings settings;
  settings.Set("end", "1");
  ScriptedAgent agent;
  scripted_agent = &agent;
  for (int32_t i = 0; i < CLIP_SLOTS - 1; ++i) ASSERT_EQ(Connect(), i);
  SetSourceCreator(&CreateScriptedSource);
  ASSERT_EQ(Connect(), 9) << LastError();
  EXPECT_EQ(agent.CountOf(AgentCall::RUN), 1);
  const int64_t delivery = agent.Calls().back().delivery;  // where the start position put the stream
  agent.ClearCalls();

  // The agent holds one stream for the process: a connect without a free
  // slot must neither open nor close it.
  EXPECT_EQ(Connect(), -1);
  EXPECT_EQ(LastError(), "Too many open clips");
  EXPECT_TRUE(agent.Calls().empty());

  PlaneView views[3];
  ASSERT_EQ(aac_transfer(envs[9], 9, 0, views), 0) << LastError();
  EXPECT_EQ(views[0].address[1], ScriptedAgent::PictureByte(delivery, 0, 1));
  EXPECT_EQ(views[2].address[1], ScriptedAgent::PictureByte(delivery, 2, 1));
  EXPECT_EQ(Disconnect(9), 0);
  EXPECT_EQ(agent.CountOf(AgentCall::DISCONNECT), 1);
  scripted_agent = nullptr;
}

}  // namespace
}  // namespace zf::test
