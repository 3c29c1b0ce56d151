// Ten clips open at once through the real library, as a host loads it
// (libzarfoaac.so, or zarfoaac.dll under wine), over the real agent:
// patterns and media files of different sizes and rates, one film twice
// at different spans. Each clip gets a random plan of requests, and every
// picture and every run of samples it gives while the others are asked in
// between has the bytes it gives when it is the only clip open. A clip
// disconnected, or a connect that fails, changes nothing for the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "agents/agent_settings.h"
#include "agents/ffmpeg/fixture.h"
#include "tools/zfpipe/host_library.h"

namespace zf::test {
namespace {

// What a clip is: its path (a pattern, or a file the test makes with the
// ffmpeg arguments `make`), frame-rate index and span.
struct ClipSettings {
  const char* name;
  const char* path;
  std::string make;  // empty for a pattern
  int fps;
  const char* start;
  const char* end;
};

// Tones on two channels at `rate`.
std::string Tones(int rate) {
  return " -f lavfi -i aevalsrc='sin(2*PI*(300+200*t)*t)|sin(2*PI*(500+50*t)*t)':s=" + std::to_string(rate);
}

// One request and a digest of the bytes it was answered with.
struct Request {
  bool frame = true;
  int32_t n = 0;      // frame
  int64_t first = 0;  // samples
  int64_t count = 0;
};

uint64_t Digest(const uint8_t* bytes, size_t size, uint64_t digest = 14695981039346656037ull) {
  for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
  return digest;
}

// A clip connected through the library's six functions, with its own
// environment.
class HostClip {
 public:
  HostClip(const HostFunctions& host, AgentSettings& settings, const ClipSettings& asked, const std::string& path)
      : host(host) {
    settings.SetPath(path.c_str());
    for (const char* name : {"audio", "subtitle", "title set", "title", "force", "synth"}) settings.Set(name, "0");
    settings.Set("start", asked.start);
    settings.Set("end", asked.end);
    settings.Set("fps", std::to_string(asked.fps));
    env = host.initial();
    slot = host.connect(env, 0, &info);
  }
  ~HostClip() { Disconnect(); }
  HostClip(const HostClip&) = delete;
  HostClip& operator=(const HostClip&) = delete;

  // Ends the environment, and the clip where the connect succeeded.
  void Disconnect() {
    if (env) host.disconnect(env, slot);
    env = nullptr;
    slot = -1;
  }

  // The digest of the answer to `r`; a failed request fails the test.
  uint64_t Answer(const Request& r) const {
    if (r.frame) {
      PlaneView views[3];
      EXPECT_EQ(host.transfer(env, slot, r.n, views), 0) << "frame " << r.n << ": " << LastError(host);
      uint64_t digest = Digest(nullptr, 0);
      for (const PlaneView& view : views) {
        for (int y = 0; y < view.height; ++y) {
          digest = Digest(view.address + int64_t{y} * view.pitch, static_cast<size_t>(view.width), digest);
        }
      }
      return digest;
    }
    std::vector<int16_t> samples(static_cast<size_t>(2 * r.count), 0x5A5A);
    const SampleRange range{r.first, r.count};
    EXPECT_EQ(host.getframe(env, slot, samples.data(), &range), 0)
        << "samples " << r.first << "+" << r.count << ": " << LastError(host);
    return Digest(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * sizeof(int16_t));
  }

  static std::string LastError(const HostFunctions& host) {
    char text[1024];
    host.log(text, sizeof text);
    return text;
  }

  const HostFunctions& host;
  void* env = nullptr;
  int32_t slot = -1;
  ConnectInfo info{};
};

// A random plan over the clip `info` describes: runs of frames each with
// its sound, as a converter pulls, jumps both ways, repeats, sound far
// ahead of the pictures or behind them, and runs over the clip's edges.
std::vector<Request> Plan(const ConnectInfo& info, uint32_t seed, int steps) {
  std::mt19937 random(seed);
  auto pick = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random); };
  const bool pictures = info.width > 0;
  const bool sound = info.audio_rate > 0;
  auto sample_of = [&](int64_t n) { return n * info.rate_den * info.audio_rate / info.rate_num; };
  std::vector<Request> plan;
  int32_t at = 0;
  for (int step = 0; step < steps; ++step) {
    const int64_t kind = pick(0, 4);
    if (pictures && (kind <= 1 || !sound)) {
      if (kind == 1) at = static_cast<int32_t>(pick(0, info.frame_count - 1));
      const int64_t run = pick(1, 6);
      for (int64_t i = 0; i < run && at < info.frame_count; ++i, ++at) {
        plan.push_back({true, at, 0, 0});
        if (sound) plan.push_back({false, 0, sample_of(at), sample_of(at + 1) - sample_of(at)});
      }
      at = std::min(at, info.frame_count - 1);
    } else if (pictures && kind == 2) {
      plan.push_back({true, static_cast<int32_t>(std::max<int64_t>(0, at - pick(0, 3))), 0, 0});
    } else {
      const int64_t count = pick(1, info.audio_rate);
      const int64_t first = kind == 3 ? pick(-count / 2, info.sample_count) : sample_of(at) + pick(-2, 2) * count;
      plan.push_back({false, 0, first, count});
    }
  }
  return plan;
}

class TenClipsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library.Ready()) << library.Error(); }

  // The clips' paths: a pattern's own, or a file in the media folder, made
  // where the clip says how.
  std::vector<std::string> Paths(const std::vector<ClipSettings>& clips_asked) {
    std::vector<std::string> paths;
    for (const ClipSettings& asked : clips_asked) {
      if (std::string(asked.path).rfind("pattern:", 0) == 0) {
        paths.push_back(asked.path);
      } else {
        paths.push_back(asked.make.empty() ? media.Path(asked.path) : media.Make(asked.path, asked.make));
      }
    }
    return paths;
  }

  // Reads every clip alone with its plan, then all at once with the plans
  // interleaved at random, and compares the answers.
  void ServesEachAsAlone(const std::vector<ClipSettings>& clips_asked, int steps) {
    const std::vector<std::string> paths = Paths(clips_asked);
    std::vector<ConnectInfo> infos;
    std::vector<std::vector<Request>> plans;
    std::vector<std::vector<uint64_t>> alone;
    for (size_t c = 0; c < clips_asked.size(); ++c) {
      SCOPED_TRACE(clips_asked[c].name);
      const HostClip clip(host, settings, clips_asked[c], paths[c]);
      ASSERT_EQ(clip.slot, 0) << HostClip::LastError(host);
      infos.push_back(clip.info);
      plans.push_back(Plan(clip.info, 100 + static_cast<uint32_t>(c), steps));
      alone.emplace_back();
      for (const Request& r : plans.back()) alone.back().push_back(clip.Answer(r));
    }

    // Each connect reads the settings written just before it. Half way,
    // a connect that fails.
    std::vector<std::unique_ptr<HostClip>> clips;
    for (size_t c = 0; c < clips_asked.size(); ++c) {
      SCOPED_TRACE(clips_asked[c].name);
      if (c == clips_asked.size() / 2) FailToConnect();
      clips.push_back(std::make_unique<HostClip>(host, settings, clips_asked[c], paths[c]));
      ASSERT_EQ(clips[c]->slot, static_cast<int32_t>(c)) << HostClip::LastError(host);
      EXPECT_EQ(clips[c]->info.frame_count, infos[c].frame_count);
      EXPECT_EQ(clips[c]->info.sample_count, infos[c].sample_count);
      EXPECT_EQ(clips[c]->info.width, infos[c].width);
    }
    std::vector<size_t> next(clips_asked.size(), 0);
    std::mt19937 random(7);
    for (size_t left = clips_asked.size(); left > 0;) {
      std::vector<size_t> open;
      for (size_t c = 0; c < clips_asked.size(); ++c) {
        if (next[c] < plans[c].size()) open.push_back(c);
      }
      const size_t c = open[random() % open.size()];
      const Request& r = plans[c][next[c]];
      ASSERT_EQ(clips[c]->Answer(r), alone[c][next[c]])
          << clips_asked[c].name << ", request " << next[c] << ": " << (r.frame ? "frame " : "samples ")
          << (r.frame ? r.n : r.first) << (r.frame ? "" : "+" + std::to_string(r.count));
      if (++next[c] == plans[c].size()) {
        // Done: its slot is given back, and another connect may fail in it.
        clips[c]->Disconnect();
        if (--left == clips_asked.size() / 2) FailToConnect();
      }
    }
  }

  // A connect to a file that is not there fails with the reason and takes
  // no slot.
  void FailToConnect() {
    const ClipSettings missing{"missing", "", "", 2, "0", "1"};
    const HostClip clip(host, settings, missing, media.Path("missing.mkv"));
    EXPECT_EQ(clip.slot, -1);
    EXPECT_NE(HostClip::LastError(host).find("No such file"), std::string::npos) << HostClip::LastError(host);
  }

  MediaFolder media;
  AgentSettings settings;
  const HostLibrary library{HostLibrary::DefaultPath()};
  const HostFunctions& host = library.Functions();
};

TEST_F(TenClipsTest, EachClipGivesWhatItGivesAlone) {
  const std::string pictures = " -f lavfi -i testsrc2=size=";
  ServesEachAsAlone(
      {
          {"ramp at 25", "pattern:ramp,size=32x16,rate=48000", "", 2, "0", "4"},
          {"bars at 29.97 with sound at 44.1 kHz", "pattern:bars,size=48x32,rate=44100", "", 3, "1.5", "5"},
          {"ramp sound alone at 22.05 kHz", "pattern:ramp,size=0x0,rate=22050", "", 0, "0.25", "4"},
          {"ramp without sound at 30", "pattern:ramp,size=16x8,rate=0", "", 4, "2", "6"},
          {"H.264 and AAC", "film.mp4", pictures + "160x120:rate=25" + Tones(48000) + " -t 3 -c:v libx264 -c:a aac",
           2, "0", "3"},
          {"the same film later, at 24", "film.mp4", "", 1, "1.2", "3.5"},
          {"MPEG-2 and MPEG audio at 44.1 kHz", "film.mpg",
           pictures + "176x144:rate=30000/1001" + Tones(44100) + " -t 3 -c:v mpeg2video -c:a mp2", 3, "0.5", "3"},
          {"MPEG-4 and FLAC at 32 kHz", "film.mkv",
           pictures + "128x96:rate=24" + Tones(32000) + " -t 3 -c:v mpeg4 -c:a flac", 1, "0", "3"},
          {"sound alone", "tones.wav", Tones(16000) + " -t 3 -c:a pcm_s16le", 0, "0.3", "3"},
          {"H.264 and AC-3 in a transport stream", "film.ts",
           pictures + "192x108:rate=30" + Tones(48000) + " -t 3 -c:v libx264 -bf 2 -c:a ac3", 4, "1", "3"},
      },
      40);
}

// Ten streams of a 1080p film fit beside each other, also into the 2 GiB
// of a 32-bit process, and each is read as when alone.
TEST_F(TenClipsTest, TenFilmsAt1080pEachGiveWhatTheyGiveAlone) {
  const std::string make = " -f lavfi -i testsrc2=size=1920x1080:rate=25" + Tones(48000) +
                           " -t 2 -c:v libx264 -preset ultrafast -g 25 -bf 2 -c:a aac";
  std::vector<ClipSettings> clips_asked;
  const char* starts[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"};
  for (const char* start : starts) clips_asked.push_back({start, "film1080.mp4", clips_asked.empty() ? make : "", 2, start, "2"});
  ServesEachAsAlone(clips_asked, 6);
}

}  // namespace
}  // namespace zf::test
