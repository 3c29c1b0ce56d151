#ifndef ZF_TESTS_UNIT_SOURCE_SOURCE_FIXTURE_H_
#define ZF_TESTS_UNIT_SOURCE_SOURCE_FIXTURE_H_

// What the agent source tests share: a source over a scripted agent, and the
// pictures and audio the script's deliveries hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/clip.h"
#include "framework/server_environment.h"
#include "source/agent_source.h"
#include "source/conversion_params.h"
#include "source/scripted_agent.h"
#include "test_environment.h"

namespace zf::test {

// Shown instead of a delivery: the black picture.
inline constexpr int64_t BLACK = -1;

// True when the frame holds delivery k (or black) as a w x h picture: luma
// rows of w bytes and chroma rows of w / 2, each row read at the frame's
// pitches.
inline ::testing::AssertionResult ShowsDelivery(const VideoFrame& f, int w, int h, int64_t k) {
  if (f.row_size != w || f.height != h) {
    return ::testing::AssertionFailure() << "frame of " << f.row_size << "x" << f.height << ", not " << w << "x" << h;
  }
  const int plane_w[3] = {w, w / 2, w / 2};
  const int plane_h[3] = {h, h / 2, h / 2};
  const int selector[3] = {PLANE_Y, PLANE_U, PLANE_V};
  for (int p = 0; p < 3; ++p) {
    const uint8_t* start = f.ReadPtr(selector[p]);
    const int pitch = f.PlanePitch(selector[p]);
    for (int y = 0; y < plane_h[p]; ++y) {
      for (int x = 0; x < plane_w[p]; ++x) {
        const int64_t i = int64_t{y} * plane_w[p] + x;
        const uint8_t want = k == BLACK ? (p == 0 ? 16 : 128) : ScriptedAgent::PictureByte(k, p, i);
        const uint8_t got = start[int64_t{y} * pitch + x];
        if (got != want) {
          return ::testing::AssertionFailure() << "plane " << p << " row " << y << " byte " << x << ": " << int{got}
                                               << " where delivery " << k << " has " << int{want};
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The bytes of the audio the deliveries from k on carry, one after another,
// whole sample frames of each chunk only and no refused chunk (as the source
// keeps them), from
// byte `skip` on, `bytes` of them.
inline std::vector<uint8_t> DeliveredAudio(const AgentScript& script, int64_t k, int64_t skip, int64_t bytes) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(bytes));
  for (; static_cast<int64_t>(out.size()) < bytes; ++k) {
    const int64_t chunk = 2 * int64_t{ScriptedAgent::AudioValuesOf(script, k)};
    const int64_t usable = chunk < 0 || chunk > AUDIO_RING_BYTES ? 0 : chunk & ~int64_t{3};
    if (skip >= usable) {
      skip -= usable;
      continue;
    }
    std::vector<int16_t> values(static_cast<size_t>(usable / 2));
    ScriptedAgent::FillAudio(k, 0, values.data(), values.size());
    const auto* chunk_bytes = reinterpret_cast<const uint8_t*>(values.data());
    const int64_t take = std::min(usable - skip, bytes - static_cast<int64_t>(out.size()));
    out.insert(out.end(), chunk_bytes + skip, chunk_bytes + skip + take);
    skip = 0;
  }
  return out;
}

// Conversion parameters for a source: everything 0 but what the test sets.
inline ConversionParams& FreshParams() {
  ResetConversionParams();
  return conversion_params;
}

// An agent source over a scripted agent, with the diagnostics captured.
class SourceFixture {
 public:
  explicit SourceFixture(AgentScript script = {}) : agent(std::move(script)) {}

  // Builds the source with conversion parameters that are all 0 but fps
  // (2: 25 frames per second) and an end of 1000 s; the agent's record then
  // starts empty (the first delivery, taken at construction, included).
  AgentSource& Open(int32_t fps = 2) {
    FreshParams().fps = fps;
    conversion_params.end = 1000;
    source_ref = ClipRef(new AgentSource(conversion_params, &env, agent.Functions()));
    source = static_cast<AgentSource*>(source_ref.get());
    agent.ClearCalls();
    return *source;
  }

  FrameRef Frame(int32_t n) { return source->FetchFrame(n, &env); }

  std::vector<uint8_t> Audio(int64_t start, int64_t count) {
    std::vector<uint8_t> buffer(static_cast<size_t>(count * 4), 0xEE);
    source->FetchAudio(buffer.data(), start, count, &env);
    return buffer;
  }

  int Transforms() const { return agent.CountOf(AgentCall::TRANSFORM); }
  int Skips() const { return agent.CountOf(AgentCall::SKIP); }

  ReportCapture reports;
  ServerEnvironment env;
  ScriptedAgent agent;
  ClipRef source_ref;
  AgentSource* source = nullptr;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_SOURCE_SOURCE_FIXTURE_H_
