// The library through its six functions over the decoding agent's ramp
// pattern, against the ideal stream: frame n is the picture on screen at
// start + n frame periods and sample frame s the sound at start + s / rate,
// whatever the order of the requests. Every byte of every picture and every
// sample is compared with the ramp's formula.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "agents/agent_fixture.h"
#include "agents/agent_settings.h"
#include "convert/align_planar.h"
#include "host/host_api.h"
#include "host/source_creator.h"
#include "source/agent_source.h"

namespace zf::test {
namespace {

constexpr int64_t TICKS = 10000000;
constexpr int64_t TICKS_PER_FRAME[5] = {417083, 416666, 400000, 333666, 333333};

// Writes the ten parameters for `path` from `start` to `end` seconds.
void WriteSpan(AgentSettings& settings, const std::string& path, const std::string& start, const std::string& end,
               int fps) {
  settings.SetPath(path.c_str());
  for (const char* name : {"audio", "subtitle", "title set", "title", "force", "synth"}) settings.Set(name, "0");
  settings.Set("start", start);
  settings.Set("end", end);
  settings.Set("fps", std::to_string(fps));
}

std::string LastError() {
  char text[1024];
  aac_log(text, sizeof text);
  return text;
}

// One connected ramp clip and the ideal stream it must serve.
class RampClip {
 public:
  RampClip(double start, int fps, int width, int height, int audio_rate) : width(width), height(height) {
    const int64_t start_ticks = std::llround(start * TICKS);
    first_picture = start_ticks / TICKS_PER_FRAME[fps];
    first_sample = (start_ticks * audio_rate + TICKS / 2) / TICKS;
    env = aac_initial();
    slot = aac_connect(env, 0, &info);
  }
  ~RampClip() { aac_disconnect(env, slot); }

  // Frame n holds picture first_picture + n in every byte.
  ::testing::AssertionResult Frame(int32_t n) const {
    PlaneView views[3];
    if (aac_transfer(env, slot, n, views) != 0)
      return ::testing::AssertionFailure() << "frame " << n << ": " << LastError();
    const int64_t k = first_picture + n;
    for (int p = 0; p < 3; ++p) {
      const int w = p == 0 ? width : width / 2;
      const int h = p == 0 ? height : height / 2;
      if (views[p].width != w || views[p].height != h) return ::testing::AssertionFailure() << "plane size";
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = views[p].address + int64_t{y} * views[p].pitch;
        for (int x = 0; x < w; ++x) {
          const uint8_t want = p == 0 ? RampLuma(x, y, k) : p == 1 ? RampU(x, k) : RampV(y, k);
          if (row[x] != want) {
            return ::testing::AssertionFailure() << "frame " << n << " plane " << p << " (" << x << ", " << y
                                                 << "): " << int{row[x]} << ", picture " << k << " has " << int{want};
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Samples [first, first + count) are the ramp's from first_sample on
  // within the clip, silence outside it.
  ::testing::AssertionResult Audio(int64_t first, int64_t count) const {
    std::vector<int16_t> buffer(static_cast<size_t>(2 * count), 0x5A5A);
    const SampleRange range{first, count};
    if (aac_getframe(env, slot, buffer.data(), &range) != 0) {
      return ::testing::AssertionFailure() << "audio " << first << "+" << count << ": " << LastError();
    }
    for (int64_t i = 0; i < count; ++i) {
      const int64_t s = first + i;
      const bool sounds = s >= 0 && s < info.sample_count;
      const int left = sounds ? RampLeft(first_sample + s) : 0;
      const int right = sounds ? RampRight(first_sample + s) : 0;
      if (buffer[2 * i] != left || buffer[2 * i + 1] != right) {
        return ::testing::AssertionFailure()
               << "sample " << s << " of request " << first << "+" << count << ": " << buffer[2 * i] << "/"
               << buffer[2 * i + 1] << " instead of " << left << "/" << right;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The first sample frame of frame n.
  int64_t SampleOfFrame(int64_t n) const { return n * info.rate_den * info.audio_rate / info.rate_num; }

  int width, height;
  int64_t first_picture = 0;
  int64_t first_sample = 0;
  void* env = nullptr;
  int32_t slot = -1;
  ConnectInfo info{};
};

struct IdealCase {
  const char* name;
  const char* start;
  int fps;
  int width, height, audio_rate;
  uint32_t seed;
  int steps;
};

class IdealStreamTest : public ::testing::TestWithParam<IdealCase> {};

// Random requests: forward runs with their audio (as a converter pulls),
// repeats, jumps both ways, audio seconds ahead of the pictures or behind
// them, single samples and ranges of seconds, and ranges over the clip's
// edges.
TEST_P(IdealStreamTest, ServesTheIdealStreamInAnyOrder) {
  const IdealCase& c = GetParam();
  AgentSettings settings;
  WriteSpan(settings,
            "pattern:ramp,size=" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                ",rate=" + std::to_string(c.audio_rate),
            c.start, "700", c.fps);
  const RampClip clip(std::atof(c.start), c.fps, c.width, c.height, c.audio_rate);
  ASSERT_EQ(clip.slot, 0) << LastError();
  const int32_t frames = clip.info.frame_count;
  const int64_t samples = clip.info.sample_count;
  std::mt19937 random(c.seed);
  auto Pick = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random); };
  int32_t at = 0;
  for (int step = 0; step < c.steps; ++step) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << ", step " << step);
    switch (Pick(0, 7)) {
      case 0:  // a forward run, each frame with its audio
      case 1: {
        const int32_t run = static_cast<int32_t>(Pick(1, 30));
        for (int32_t n = at; n < std::min(at + run, frames); ++n) {
          ASSERT_TRUE(clip.Frame(n));
          const int64_t first = clip.SampleOfFrame(n);
          ASSERT_TRUE(clip.Audio(first, clip.SampleOfFrame(n + 1) - first));
        }
        at = std::min(at + run, frames - 1);
        break;
      }
      case 2:  // a repeat, or a step back
        at = std::max<int32_t>(0, at - static_cast<int32_t>(Pick(0, 12)));
        ASSERT_TRUE(clip.Frame(at));
        break;
      case 3:  // a jump anywhere
        at = static_cast<int32_t>(Pick(0, frames - 1));
        ASSERT_TRUE(clip.Frame(at));
        break;
      case 4:  // audio seconds ahead of the pictures, then those pictures
        ASSERT_TRUE(clip.Audio(clip.SampleOfFrame(at), Pick(1, 3) * c.audio_rate));
        for (int32_t n = at; n < std::min(at + 40, frames); n += static_cast<int32_t>(Pick(1, 3))) {
          ASSERT_TRUE(clip.Frame(n));
        }
        break;
      case 5:  // audio behind the pictures
        ASSERT_TRUE(
            clip.Audio(std::max<int64_t>(0, clip.SampleOfFrame(at) - Pick(1, 2 * c.audio_rate)), Pick(1, 5000)));
        break;
      case 6:  // tiny ranges anywhere
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(clip.Audio(Pick(0, samples - 1), Pick(1, 3)));
        break;
      case 7:  // ranges over the clip's edges
        ASSERT_TRUE(clip.Audio(-Pick(1, 3000), Pick(1, 6000)));
        ASSERT_TRUE(clip.Audio(samples - Pick(1, 3000), Pick(1, 6000)));
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ramp, IdealStreamTest,
                         ::testing::Values(IdealCase{"Pal", "0", 2, 32, 16, 48000, 1, 3000},
                                           IdealCase{"NtscFromOffGrid", "2.5", 3, 34, 18, 48000, 2, 3000},
                                           IdealCase{"FilmAt44100", "13.37", 0, 16, 8, 44100, 3, 600},
                                           IdealCase{"Fps24At32000", "1", 1, 8, 4, 32000, 4, 400},
                                           IdealCase{"Fps30AtOddRate", "0.7", 4, 8, 4, 22050, 5, 400},
                                           IdealCase{"Dvd", "3", 3, 720, 480, 48000, 6, 60}),
                         [](const auto& i) { return std::string(i.param.name); });

// A source of sound only: no frames, and every sample exact in any order.
TEST(IdealStreamAudioOnly, ServesItsSoundAndRefusesFrames) {
  AgentSettings settings;
  WriteSpan(settings, "pattern:ramp,size=0x0,rate=44100", "1.5", "60", 2);
  const RampClip clip(1.5, 2, 0, 0, 44100);
  ASSERT_EQ(clip.slot, 0) << LastError();
  EXPECT_EQ(clip.info.width, 0);
  EXPECT_EQ(clip.info.height, 0);
  EXPECT_EQ(clip.info.sample_count, 2579850);
  PlaneView views[3];
  EXPECT_EQ(aac_transfer(clip.env, clip.slot, 0, views), -1);
  EXPECT_EQ(LastError(), "AgentSource: The clip has no video.");
  std::mt19937 random(11);
  for (int i = 0; i < 200; ++i) {
    const int64_t first = static_cast<int64_t>(random() % clip.info.sample_count);
    ASSERT_TRUE(clip.Audio(first, 1 + static_cast<int64_t>(random() % 50000))) << "request " << i;
  }
  for (int64_t first = 0; first < 441000; first += 1764) ASSERT_TRUE(clip.Audio(first, 1764));
}

// The agent source on the agent's four handle-free functions alone, as on
// an agent that offers no streams with a handle.
Value CreateHandleFreeSource(const Value& args, FrameEnvironment* env) {
  const AgentFunctions handle_free{&v_vorbisfile_run_func, &v_vorbisfile_skip_func, &v_vorbisfile_transform_func,
                                   &v_vorbisfile_disconnect_func, &zfvorbis_open_failure,
                                   &zfvorbis_delivery_failure};
  return Value(CreateAlignPlanar(CreateAgentSourceWith(args, env, handle_free).GetClip()));
}

// Connects create their sources with `create` while it lives.
class SourceCreatorInForce {
 public:
  explicit SourceCreatorInForce(SourceCreator create) : previous(SetSourceCreator(create)) {}
  ~SourceCreatorInForce() { SetSourceCreator(previous); }
  SourceCreatorInForce(const SourceCreatorInForce&) = delete;
  SourceCreatorInForce& operator=(const SourceCreatorInForce&) = delete;

 private:
  const SourceCreator previous;
};

// Two clips open at once on an agent that has one stream for the process:
// the later one is served its own stream; the earlier one gives what it
// holds and fails clearly for anything else, also when the later one has
// no audio.
TEST(IdealStreamTwoClips, TheEarlierClipFailsClearlyOnceALaterOneTakesTheAgent) {
  const SourceCreatorInForce handle_free(&CreateHandleFreeSource);
  AgentSettings settings;
  WriteSpan(settings, "pattern:ramp,size=16x8,rate=48000", "0", "100", 2);
  const RampClip first(0, 2, 16, 8, 48000);
  ASSERT_EQ(first.slot, 0) << LastError();
  ASSERT_TRUE(first.Frame(0));
  ASSERT_TRUE(first.Frame(1));
  WriteSpan(settings, "pattern:ramp,size=8x4,rate=0", "40", "100", 3);
  const RampClip second(40, 3, 8, 4, 0);
  ASSERT_EQ(second.slot, 1) << LastError();
  EXPECT_EQ(second.info.audio_rate, 0);
  const std::string taken =
      "AgentSource: A later connect has taken over the decoding agent; this clip can only give what it holds.";
  for (int32_t n : {0, 1, 2, 50, 3, 4, 100}) {
    ASSERT_TRUE(second.Frame(n));
    ASSERT_TRUE(second.Frame(n + 1));
    PlaneView views[3];
    EXPECT_EQ(aac_transfer(first.env, first.slot, n + 2, views), -1);
    EXPECT_EQ(LastError(), taken);
    int16_t samples[2 * 1920];
    const SampleRange range{first.SampleOfFrame(n + 2), 1920};
    EXPECT_EQ(aac_getframe(first.env, first.slot, samples, &range), -1);
    EXPECT_EQ(LastError(), taken);
  }
  ASSERT_TRUE(first.Frame(1));  // still held
}

}  // namespace
}  // namespace zf::test
