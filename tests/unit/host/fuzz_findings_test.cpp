// Cases the fuzz targets found, kept as they were found: host calls over the
// agent's ramp pattern that once went wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/agent_fixture.h"
#include "agents/agent_settings.h"
#include "host/host_api.h"

namespace zf::test {
namespace {

struct FarAudioCase {
  const char* name;
  const char* path;
  int64_t first;
  int64_t count;
};

void PrintTo(const FarAudioCase& c, std::ostream* out) { *out << c.name; }

class FarAudioTest : public ::testing::TestWithParam<FarAudioCase> {};

// Audio asked for far past the end of a short stream, or far past the span,
// is answered at once with silence (both once kept the call reading the
// stream picture by picture).
TEST_P(FarAudioTest, IsAnsweredAtOnce) {
  const FarAudioCase& c = GetParam();
  AgentSettings settings;
  settings.SetPath(c.path);
  for (const char* name : {"audio", "subtitle", "title set", "title", "force", "synth"}) settings.Set(name, "0");
  settings.Set("start", "0");
  settings.Set("end", "80000");
  settings.Set("fps", "2");
  void* env = aac_initial();
  ConnectInfo info{};
  const int32_t slot = aac_connect(env, 0, &info);
  ASSERT_EQ(slot, 0);
  std::vector<int16_t> samples(static_cast<size_t>(2 * c.count), 1);
  const SampleRange range{c.first, c.count};
  ASSERT_EQ(aac_getframe(env, slot, samples.data(), &range), 0);
  aac_disconnect(env, slot);
  for (int64_t i = 0; i < c.count; ++i) {
    EXPECT_EQ(samples[2 * i], 0) << i;
    EXPECT_EQ(samples[2 * i + 1], 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Found, FarAudioTest,
    ::testing::Values(FarAudioCase{"PastAShortStream", "pattern:bars,size=2x16,rate=96000,frames=15", 196629, 837},
                      FarAudioCase{"PastTheSpan", "pattern:ramp,size=14x46,rate=8000", 8142508126285856767, 4048}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf::test
