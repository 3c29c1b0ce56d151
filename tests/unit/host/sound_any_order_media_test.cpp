// Sound through the library's six functions in any order of requests: every
// answer to a random plan (single runs, runs far ahead of and behind the
// pictures, runs across the end and before the sound starts, interleaved
// with pictures) has the bytes of the same samples read forward, over
// every kind of sound the agent decodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "agents/ffmpeg/fixture.h"
#include "host/host_api.h"

namespace zf::test {
namespace {

struct SoundFile {
  const char* name;
  const char* file;
  std::string make;  // ffmpeg arguments that make the file
  double seconds;    // how long it plays
};

void PrintTo(const SoundFile& c, std::ostream* out) { *out << c.name; }

// A rising tone on each of two channels (the rest repeat the second), and
// small moving pictures.
std::string Tones(int rate, const char* channels = "stereo") {
  return " -f lavfi -i aevalsrc='sin(2*PI*(300+200*t)*t)|sin(2*PI*(500+50*t)*t)':s=" + std::to_string(rate) +
         ":c=" + channels;
}
const std::string PICTURES = PATTERN + "160x120:rate=25";

std::string LastError() {
  char text[1024];
  aac_log(text, sizeof text);
  return text;
}

class SoundInAnyOrder : public ::testing::TestWithParam<SoundFile> {
 protected:
  // Connects to `file` at 25 per second, over half a second more than it
  // plays; `slot` is then -1 when it cannot.
  void Connect(const std::string& file, double seconds) {
    settings.SetSpan(file, std::to_string(seconds + 0.5), 2);
    env = aac_initial();
    slot = aac_connect(env, 0, &info);
  }

  void TearDown() override {
    if (slot >= 0) aac_disconnect(env, slot);
  }

  std::vector<int16_t> Samples(int64_t first, int64_t count) {
    std::vector<int16_t> buffer(static_cast<size_t>(2 * count), 0x5A5A);
    const SampleRange range{first, count};
    EXPECT_EQ(aac_getframe(env, slot, buffer.data(), &range), 0) << LastError();
    return buffer;
  }

  void Picture(int32_t n) {
    if (info.width == 0) return;  // sound alone
    PlaneView views[3];
    EXPECT_EQ(aac_transfer(env, slot, std::clamp(n, 0, info.frame_count - 1), views), 0) << LastError();
  }

  MediaFolder media;
  AgentSettings settings;
  void* env = nullptr;
  int32_t slot = -1;
  ConnectInfo info{};
};

::testing::AssertionResult SameSamples(const std::vector<int16_t>& got, const std::vector<int16_t>& forward,
                                       int64_t first) {
  for (size_t i = 0; i < got.size(); ++i) {
    const size_t at = static_cast<size_t>(2 * first) + i;
    const int16_t want = at < forward.size() ? forward[at] : 0;
    if (got[i] != want) {
      return ::testing::AssertionFailure() << "sample frame " << first + static_cast<int64_t>(i / 2) << " channel "
                                           << i % 2 << ": " << got[i] << ", read forward " << want;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(SoundInAnyOrder, EverySampleHasTheBytesOfTheForwardRead) {
  const SoundFile& c = GetParam();
  const std::string path = media.Make(c.file, c.make);
  Connect(path, c.seconds);
  ASSERT_EQ(slot, 0) << LastError();
  ASSERT_EQ(info.audio_rate, 48000);

  // Read forward as a host encoding the clip: each picture, then its sound,
  // in runs of one picture's length.
  const int64_t total = info.sample_count;
  std::vector<int16_t> forward;
  for (int32_t n = 0; n < info.frame_count; ++n) {
    Picture(n);
    const int64_t first = n * total / info.frame_count;
    const int64_t end = (n + 1) * total / info.frame_count;
    const std::vector<int16_t> run = Samples(first, end - first);
    forward.insert(forward.end(), run.begin(), run.end());
  }
  ASSERT_EQ(static_cast<int64_t>(forward.size()), 2 * total);
  ASSERT_TRUE(std::any_of(forward.begin(), forward.end(), [](int16_t v) { return v != 0; })) << "no sound";

  // The same plan twice: the second time after all the first has moved.
  for (int pass = 0; pass < 2; ++pass) {
    std::mt19937 random(2027);
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(::testing::Message() << "pass " << pass << " step " << step);
      const int kind = static_cast<int>(random() % 5);
      const int64_t count = 1 + static_cast<int64_t>(random() % 12000);
      int64_t first = static_cast<int64_t>(random() % total);
      if (kind == 0) first = std::max<int64_t>(0, total - count / 2);  // across the end
      if (kind == 1) first = static_cast<int64_t>(random() % 4800);    // where the sound may not have begun
      const int32_t here = static_cast<int32_t>(first * info.frame_count / total);
      // Pictures far ahead of the run, or behind it, in between.
      if (kind == 2) Picture(here + 60);
      if (kind == 3) Picture(here - 60);
      ASSERT_TRUE(SameSamples(Samples(first, count), forward, first)) << "samples " << first << " to " << first + count;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SoundInAnyOrder,
    ::testing::Values(
        // AAC's noise substitution draws on a generator that runs on from
        // all the decoder has decoded.
        SoundFile{"AacWithNoiseSubstitution", "aac.mp4",
                  PICTURES + Tones(44100) + " -t 3 -c:v libx264 -preset veryfast -c:a aac -aac_pns 1", 3},
        SoundFile{"Mp3Mono", "mp3.mkv", PICTURES + Tones(22050) + " -t 3 -ac 1 -c:v mpeg4 -c:a libmp3lame -b:a 32k", 3},
        SoundFile{"Mp2InTransportStream", "mp2.ts", PICTURES + Tones(48000) + " -t 3 -c:v mpeg2video -c:a mp2", 3},
        SoundFile{"Ac3InProgramStream", "ac3.mpg",
                  PICTURES + Tones(44100) + " -t 3 -c:v mpeg2video -c:a ac3 -f mpeg", 3},
        SoundFile{"Eac3FiveOne", "eac3.mkv",
                  PICTURES + Tones(32000, "5.1") + " -t 3 -c:v mpeg4 -c:a eac3", 3},
        SoundFile{"VorbisInOgg", "vorbis.ogg", Tones(44100) + " -t 3 -c:a libvorbis", 3},
        SoundFile{"OpusInMatroska", "opus.mkv", PICTURES + Tones(48000) + " -t 3 -c:v mpeg4 -c:a libopus", 3},
        SoundFile{"OpusInOgg", "opus.ogg", Tones(48000) + " -t 3 -c:a libopus", 3},
        SoundFile{"FlacAt96k", "flac.mkv", PICTURES + Tones(96000) + " -t 3 -c:v mpeg4 -c:a flac", 3},
        SoundFile{"Pcm16At8kMono", "pcm.wav", Tones(8000) + " -t 3 -ac 1 -c:a pcm_s16le", 3},
        SoundFile{"Pcm24FiveOne", "pcm24.mkv",
                  PICTURES + Tones(48000, "5.1") + " -t 3 -c:v mpeg4 -c:a pcm_s24le", 3},
        SoundFile{"LpcmInProgramStream", "lpcm.mpg",
                  PICTURES + Tones(48000) + " -t 3 -c:v mpeg2video -c:a pcm_dvd -f vob", 3},
        // Sound that begins 0.7 s after the pictures, and sound that goes
        // on for a second after them.
        SoundFile{"SoundStartsLate", "late.mkv",
                  PICTURES + Tones(44100) + " -t 3 -af adelay=700:all=1 -c:v mpeg4 -c:a aac -aac_pns 1", 3},
        SoundFile{"SoundOutlastsPictures", "longer.mkv",
                  "-t 2 " + PICTURES + " -t 3" + Tones(48000) + " -c:v mpeg4 -c:a aac", 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf::test
