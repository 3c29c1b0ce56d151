// The agent source against a plain model of its rules: long random runs of
// frame and audio requests (forward, repeated, backward, jumps, interleaved)
// through the whole chain, comparing every picture, every audio byte, every
// agent call and the number of diagnostics.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "source/source_fixture.h"

namespace zf {
namespace {

using test::AgentCall;
using test::AgentScript;
using test::BLACK;
using test::ScriptedAgent;

// Every step of the seek arithmetic is a double, also on x87 builds.
double Rounded(double x) {
  volatile double v = x;
  return v;
}

// The source's rules, written over plain containers: the deliveries the
// picture ring holds and the audio bytes the audio ring holds, each with the
// number of its oldest element.
class ModelSource {
 public:
  ModelSource(const AgentScript& script, int width, int height, int audio_rate, uint32_t rate_num,
              uint32_t rate_den, double start)
      : script(script), width(width), height(height), audio_rate(audio_rate), rate_num(rate_num),
        rate_den(rate_den) {
    Skip(start);
  }

  // The delivery the frame then shows, or BLACK.
  int64_t Frame(int64_t n) {
    if (end_of_stream) return shown;
    if (renumber_pictures) {
      picture_first = n;
      renumber_pictures = false;
    }
    const int64_t held = static_cast<int64_t>(pictures.size());
    const int64_t next = picture_first + held;  // the number the next new picture gets
    if (held > 0 && n >= picture_first && n < next) {
      shown = ShowOf(pictures[n - picture_first]);
      pictures.erase(pictures.begin(), pictures.begin() + (n - picture_first + 1));
      picture_first = n + 1;
    } else if (n == next) {
      pictures.clear();
      picture_first = n + 1;
      int64_t k = 0;
      if (!Transform(&k)) return shown;
      const std::vector<uint8_t> chunk = Chunk(k);
      if (audio.size() + chunk.size() > static_cast<size_t>(AUDIO_RING_BYTES)) {
        audio_first += static_cast<int64_t>(audio.size()) / 4;
        audio.clear();
      }
      audio.insert(audio.end(), chunk.begin(), chunk.end());
      ShowDelivered(k);
    } else if (n > next) {
      pictures.clear();
      picture_first = n + 1;
      renumber_audio = true;
      Skip(Rounded(Rounded(Rounded(static_cast<double>(n) * rate_den) / rate_num) +
                   Rounded(Rounded(0.5 * rate_den) / rate_num)));
      int64_t k = 0;
      if (!Transform(&k)) return shown;
      const std::vector<uint8_t> chunk = Chunk(k);
      audio.assign(chunk.begin(), chunk.end());
      ShowDelivered(k);
    }
    return shown;
  }

  // The bytes the buffer then holds; nothing for a count of 0 or less.
  std::vector<uint8_t> Audio(int64_t start, int64_t count) {
    if (count <= 0) return {};
    const size_t bytes = static_cast<size_t>(count * 4);
    if (end_of_stream || audio_rate == 0) return std::vector<uint8_t>(bytes, 0);
    if (renumber_audio) {
      audio_first = start;
      renumber_audio = false;
    }
    const int64_t held_frames = static_cast<int64_t>(audio.size()) / 4;
    const int64_t audio_end = audio_first + held_frames;  // one past the newest held
    std::vector<uint8_t> out;
    if (held_frames > 0 && start >= audio_first && start < audio_end) {
      audio.erase(audio.begin(), audio.begin() + (start - audio_first) * 4);
      const size_t head = std::min(bytes, audio.size());
      out.assign(audio.begin(), audio.begin() + head);
      audio.erase(audio.begin(), audio.begin() + head);
    } else if (start > audio_end - (held_frames > 0 ? 1 : 0)) {
      audio.clear();
      pictures.clear();
      renumber_pictures = true;
      Skip(Rounded(static_cast<double>(start) / audio_rate));
    } else if (!(held_frames == 0 && start == audio_first)) {
      return std::vector<uint8_t>(bytes, 0);  // before what the agent can still give
    }
    while (out.size() + audio.size() < bytes && out.size() < bytes) {
      int64_t k = 0;
      if (!Transform(&k)) return std::vector<uint8_t>(bytes, 0);
      if (pictures.size() == PICTURE_SLOTS) {
        picture_first += PICTURE_SLOTS;
        pictures.clear();
      }
      pictures.push_back(k);
      if (ShowOf(k) == BLACK) ++reports;
      const std::vector<uint8_t> chunk = Chunk(k);
      audio.insert(audio.end(), chunk.begin(), chunk.end());
    }
    const size_t rest = bytes - out.size();
    out.insert(out.end(), audio.begin(), audio.begin() + rest);
    audio.erase(audio.begin(), audio.begin() + rest);
    audio_first = start + count;
    return out;
  }

  std::vector<AgentCall> calls;
  int reports = 0;

 private:
  bool Transform(int64_t* k) {
    if (position < 0 || position >= script.deliveries) {
      calls.push_back(AgentCall::Transform(-1));
      end_of_stream = true;
      return false;
    }
    calls.push_back(AgentCall::Transform(position));
    *k = position++;
    return true;
  }

  void Skip(double seconds) {
    calls.push_back(AgentCall::Skip(seconds));
    position = ScriptedAgent::DeliveryAt(seconds, script.pictures_per_second);
  }

  // The audio bytes of delivery k the source keeps.
  std::vector<uint8_t> Chunk(int64_t k) {
    if (audio_rate == 0) return {};
    const int64_t values = ScriptedAgent::AudioValuesOf(script, k);
    if (values < 0 || 2 * values > AUDIO_RING_BYTES) {
      ++reports;
      return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(values / 2 * 4));
    ScriptedAgent::FillAudio(k, 0, reinterpret_cast<int16_t*>(bytes.data()), bytes.size() / 2);
    return bytes;
  }

  // A delivery straight from the agent; one of another size is reported.
  void ShowDelivered(int64_t k) {
    shown = ShowOf(k);
    if (shown == BLACK) ++reports;
  }

  int64_t ShowOf(int64_t k) {
    int w = 0;
    int h = 0;
    ScriptedAgent::PictureSizeOf(script, k, width, height, &w, &h);
    if (w == width && h == height) return k;
    return BLACK;
  }

  const AgentScript& script;
  const int width, height, audio_rate;
  const uint32_t rate_num, rate_den;
  int64_t position = 0;
  bool end_of_stream = false;
  int64_t shown = BLACK;
  std::deque<int64_t> pictures;
  int64_t picture_first = 0;
  bool renumber_pictures = false;
  std::vector<uint8_t> audio;
  int64_t audio_first = 0;
  bool renumber_audio = false;
};

struct Scenario {
  const char* name;
  int width, height;
  int fps;
  double start;
  AgentScript script;
  int64_t largest_request;  // sample frames
  int frame_share;          // percent of the requests that are frame requests
  int steps;
};

AgentScript Script(int width, int height, int audio_rate, int64_t deliveries,
                   std::function<int(int64_t)> audio_values,
                   std::function<void(int64_t, int*, int*)> picture_size = {}) {
  AgentScript script;
  script.width = width;
  script.height = height;
  script.audio_rate = audio_rate;
  script.deliveries = deliveries;
  script.audio_values = std::move(audio_values);
  script.picture_size = std::move(picture_size);
  return script;
}

int RaggedAudio(int64_t k) {
  if (k % 5 == 0) return 0;
  if (k % 7 == 0) return 3841;
  if (k % 11 == 0) return -6;
  if (k % 13 == 0) return 1;
  return 2000 + static_cast<int>((k * 37) % 4000);
}

void RaggedPictures(int64_t k, int* w, int* h) {
  if (k % 17 == 0) *w += 2;
  if (k % 19 == 0) *h = 2;
}

// Requests a host might make, and some it should not.
class Requests {
 public:
  Requests(uint32_t seed, int64_t samples_per_frame, int64_t largest, int frame_share)
      : gen(seed), per_frame(samples_per_frame), largest(largest), frame_share(frame_share) {}

  bool NextIsFrame() { return Roll(100) < frame_share; }

  int64_t Frame() {
    const int r = Roll(100);
    if (r < 55) frame += 1;
    else if (r < 65) {}  // the same again
    else if (r < 75) frame -= 1 + Roll(4);
    else if (r < 93) frame += 2 + Roll(30);
    else frame += 100 + Roll(2000);
    frame = std::max<int64_t>(frame, 0);
    return frame;
  }

  std::pair<int64_t, int64_t> Audio() {
    const int r = Roll(100);
    int64_t start = next_sample;
    int64_t count = 1 + Roll(4000);
    if (r < 40) {
      start = frame * per_frame;  // the audio of the frame just asked for
      count = per_frame;
    } else if (r < 48) {
      start = next_sample - 1 - Roll(3000);
    } else if (r < 56) {
      start = next_sample + 1 + Roll(200000);
    } else if (r < 59) {
      count = -Roll(3);
    } else if (r < 67) {
      count = 1 + static_cast<int64_t>(gen() % static_cast<uint32_t>(largest));
    }
    start = std::max<int64_t>(start, 0);
    if (count > 0) next_sample = start + count;
    return {start, count};
  }

 private:
  int Roll(int n) { return static_cast<int>(gen() % static_cast<uint32_t>(n)); }

  std::mt19937 gen;
  int64_t per_frame, largest;
  int frame_share;
  int64_t frame = -1;
  int64_t next_sample = 0;
};

class AgentSourceModelTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(AgentSourceModelTest, RandomRequestsMatchTheModel) {
  const Scenario& c = GetParam();
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    ConversionParams& params = test::FreshParams();
    params.fps = c.fps;
    params.start = c.start;
    params.end = c.start + 600;
    test::ReportCapture reports;
    ServerEnvironment env;
    ScriptedAgent agent(c.script);
    const ClipRef chain = CreateAgentSourceWith(Value(), &env, agent.Functions()).GetClip();
    const StreamInfo& info = chain->Info();
    ModelSource model(agent.Script(), c.width, c.height, info.audio_rate, info.rate_num, info.rate_den, c.start);
    ASSERT_EQ(agent.Calls().size(), 2u);
    ASSERT_EQ(agent.Calls()[1], model.calls[0]);
    agent.ClearCalls();
    model.calls.clear();

    const int64_t per_frame = info.audio_rate * int64_t{info.rate_den} / info.rate_num;
    Requests requests(seed, per_frame, c.largest_request, c.frame_share);
    for (int step = 0; step < c.steps; ++step) {
      if (requests.NextIsFrame()) {
        const int64_t n = requests.Frame();
        SCOPED_TRACE(::testing::Message() << "step " << step << ": frame " << n);
        const FrameRef frame = chain->FetchFrame(static_cast<int32_t>(n), &env);
        ASSERT_TRUE(test::ShowsDelivery(*frame, c.width, c.height, model.Frame(n)));
      } else {
        const auto [start, count] = requests.Audio();
        SCOPED_TRACE(::testing::Message() << "step " << step << ": audio " << start << " + " << count);
        std::vector<uint8_t> got(static_cast<size_t>(std::max<int64_t>(count, 1) * 4), 0xEE);
        chain->FetchAudio(got.data(), start, count, &env);
        const std::vector<uint8_t> want = model.Audio(start, count);
        if (count <= 0) {
          ASSERT_EQ(got, std::vector<uint8_t>(4, 0xEE));
        } else {
          ASSERT_TRUE(got == want) << "first difference at byte "
                                   << std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
        }
      }
      ASSERT_EQ(agent.Calls(), model.calls);
      ASSERT_EQ(static_cast<int>(reports.Reports().size()), model.reports);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AgentSourceModelTest,
    ::testing::Values(
        // 1920 sample frames with every picture, as a 25 fps stream at 48000 has.
        Scenario{"Steady", 64, 48, 2, 0.0, Script(64, 48, 48000, 100000, [](int64_t) { return 3840; }), 20000, 50, 600},
        // Widths that need AlignPlanar's repair and a pitch beyond the width,
        // chunks of every size (none, odd, negative, a single value) and
        // pictures of other sizes.
        Scenario{"Ragged", 22, 10, 2, 3.0, Script(22, 10, 48000, 100000, RaggedAudio, RaggedPictures), 30000, 50, 600},
        // The agent ends early.
        Scenario{"ShortStream", 16, 8, 2, 0.0, Script(16, 8, 48000, 40, RaggedAudio), 9000, 50, 300},
        // Another rate and frame rate.
        Scenario{"Ntsc44100", 30, 12, 3, 1.5, Script(30, 12, 44100, 100000, [](int64_t k) { return 2942 + int(k % 3) * 2; }),
                 20000, 50, 400},
        // Chunks of megabytes: the audio ring overflows on frame requests,
        // and requests larger than the ring come back whole.
        Scenario{"Flood", 16, 8, 2, 0.0,
                 Script(16, 8, 48000, 100000, [](int64_t k) { return k % 3 == 0 ? 6000000 : 3840; }), 11000000, 75, 300}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zf
