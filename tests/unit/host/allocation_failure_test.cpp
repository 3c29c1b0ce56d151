// Memory running out at any point of a connect, a frame or an audio request,
// over the agent's ramp pattern: every allocation of the call is made to
// fail in turn, until the call needs no more. Each time the call fails with
// -1 and a text, or serves exactly what it serves with memory to spare; a
// failed frame or audio request can be asked again and then serves it; and
// a clip already open goes on as if the call had not been made.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "agents/agent_settings.h"
#include "failing_allocation.h"
#include "host/host_api.h"

namespace zf::test {
namespace {

// Beyond this many allocations in one call the loop is taken to be stuck.
constexpr int64_t MOST_ALLOCATIONS = 100000;

std::string LastErrorText() {
  char text[1024] = {};
  aac_log(text, sizeof text);
  return text;
}

// The bytes of the three planes, row by row.
std::vector<uint8_t> PlaneBytes(const PlaneView (&views)[3]) {
  std::vector<uint8_t> bytes;
  for (const PlaneView& view : views) {
    for (int32_t y = 0; y < view.height; ++y) {
      const uint8_t* row = view.address + static_cast<ptrdiff_t>(y) * view.pitch;
      bytes.insert(bytes.end(), row, row + view.width);
    }
  }
  return bytes;
}

// What a connected slot serves for the frame and audio requests below.
struct Served {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<std::vector<int16_t>> audio;
};

// Frames asked for in this order: on, back, far ahead (a seek).
constexpr int32_t FRAMES[] = {0, 1, 0, 30, 31};
// Runs of sample frames: the start, across frame ends, far ahead, back.
constexpr SampleRange RUNS[] = {{0, 1500}, {1500, 4000}, {50000, 800}, {100, 50}};

class AllocationFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetPath("pattern:ramp,size=64x48,rate=48000");
    for (const char* name : {"audio", "subtitle", "title set", "title", "force", "synth"}) settings.Set(name, "0");
    settings.Set("start", "1.5");
    settings.Set("end", "4");
    settings.Set("fps", "2");
    env = aac_initial();
    ASSERT_EQ(aac_connect(env, 0, &want_info), 0);
    want = ServeAll(0);
    aac_disconnect(env, 0);
    env = nullptr;
  }

  void TearDown() override {
    if (env) aac_disconnect(env, slot);
  }

  void Connect() {
    env = aac_initial();
    ASSERT_NE(env, nullptr);
    slot = aac_connect(env, 0, &info);
    ASSERT_GE(slot, 0) << LastErrorText();
  }

  std::vector<uint8_t> Frame(int32_t n) {
    PlaneView views[3] = {};
    EXPECT_EQ(aac_transfer(env, slot, n, views), 0) << LastErrorText();
    return PlaneBytes(views);
  }

  std::vector<int16_t> Audio(const SampleRange& range) {
    std::vector<int16_t> samples(static_cast<size_t>(range.count) * 2);
    EXPECT_EQ(aac_getframe(env, slot, samples.data(), &range), 0) << LastErrorText();
    return samples;
  }

  Served ServeAll(int32_t on_slot) {
    slot = on_slot;
    Served served;
    for (int32_t n : FRAMES) served.frames.push_back(Frame(n));
    for (const SampleRange& range : RUNS) served.audio.push_back(Audio(range));
    return served;
  }

  AgentSettings settings;
  ConnectInfo want_info = {};
  Served want;
  void* env = nullptr;
  int32_t slot = -1;
  ConnectInfo info = {};
};

TEST_F(AllocationFailureTest, ConnectFailsWithATextOrServesTheSame) {
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, MOST_ALLOCATIONS);
    SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
    void* connect_env = aac_initial();
    ASSERT_NE(connect_env, nullptr);
    ConnectInfo got = {};
    int32_t got_slot = 0;
    bool failed = false;
    {
      FailingAllocation failing(n);
      got_slot = aac_connect(connect_env, 0, &got);
      failed = failing.Failed();
    }
    if (got_slot < 0) {
      EXPECT_TRUE(failed);
      EXPECT_NE(LastErrorText(), "");
      aac_disconnect(connect_env, -1);
      continue;
    }
    env = connect_env;
    slot = got_slot;
    EXPECT_EQ(std::memcmp(&got, &want_info, sizeof got), 0);
    const Served served = ServeAll(got_slot);
    EXPECT_TRUE(served.frames == want.frames) << "the frames differ";
    EXPECT_TRUE(served.audio == want.audio) << "the audio differs";
    aac_disconnect(env, slot);
    env = nullptr;
    if (!failed) {
      EXPECT_GT(n, 1) << "the connect allocated nothing that was counted";
      break;
    }
  }
}

// A clip stays open while another connect runs out of memory at each of
// its allocations in turn: whatever that connect does, the open clip serves
// exactly what it serves alone.
TEST_F(AllocationFailureTest, AConnectThatRunsOutLeavesTheOpenClipAsItWas) {
  Connect();
  ASSERT_EQ(slot, 0);
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, MOST_ALLOCATIONS);
    SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
    void* other_env = aac_initial();
    int32_t other = -1;
    bool failed = false;
    {
      FailingAllocation failing(n);
      other = aac_connect(other_env, 0, nullptr);
      failed = failing.Failed();
    }
    EXPECT_TRUE(other == 1 || (other == -1 && LastErrorText() != "")) << other;
    aac_disconnect(other_env, other);
    const Served served = ServeAll(0);
    ASSERT_TRUE(served.frames == want.frames) << "the frames differ";
    ASSERT_TRUE(served.audio == want.audio) << "the audio differs";
    if (!failed) break;
  }
}

// Request k of the sequence fails at allocation n, then is asked again.
TEST_F(AllocationFailureTest, FrameAndAudioRequestsFailWithATextOrServeTheSame) {
  for (size_t k = 0; k < std::size(FRAMES) + std::size(RUNS); ++k) {
    for (int64_t n = 1;; ++n) {
      ASSERT_LT(n, MOST_ALLOCATIONS);
      SCOPED_TRACE(::testing::Message() << "request " << k << ", allocation " << n << " fails");
      Connect();
      for (size_t j = 0; j < k; ++j) {
        if (j < std::size(FRAMES)) Frame(FRAMES[j]);
        else Audio(RUNS[j - std::size(FRAMES)]);
      }
      int32_t result = 0;
      bool failed = false;
      std::vector<uint8_t> frame;
      std::vector<int16_t> audio;
      PlaneView views[3] = {};
      if (k < std::size(FRAMES)) {
        {
          FailingAllocation failing(n);
          result = aac_transfer(env, slot, FRAMES[k], views);
          failed = failing.Failed();
        }
        if (result == 0) frame = PlaneBytes(views);
      } else {
        const SampleRange& range = RUNS[k - std::size(FRAMES)];
        audio.resize(static_cast<size_t>(range.count) * 2);
        {
          FailingAllocation failing(n);
          result = aac_getframe(env, slot, audio.data(), &range);
          failed = failing.Failed();
        }
      }
      if (result != 0) {
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(failed);
        EXPECT_NE(LastErrorText(), "");
        // Asked again, with memory to spare.
        if (k < std::size(FRAMES)) frame = Frame(FRAMES[k]);
        else audio = Audio(RUNS[k - std::size(FRAMES)]);
      }
      if (k < std::size(FRAMES)) {
        EXPECT_TRUE(frame == want.frames[k]) << "frame " << FRAMES[k] << " differs";
      } else {
        EXPECT_TRUE(audio == want.audio[k - std::size(FRAMES)]) << "the audio differs";
      }
      aac_disconnect(env, slot);
      env = nullptr;
      if (!failed) break;
    }
  }
}

}  // namespace
}  // namespace zf::test
