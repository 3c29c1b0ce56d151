// Seeks in media files: wherever the agent is moved, the next delivery is
// exactly the picture and the sample frames at that position, as ffmpeg
// decodes them playing the file through.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "agents/ffmpeg/fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

constexpr int SEEKS = 100;

// MPEG-2 and AC-3 in a program stream. Made on three encoder threads, its
// sound has a frame that the demuxer gives the time stamp of the next one.
const std::string PROGRAM_STREAM =
    PATTERN + "720x576:rate=25" + TONES + " -t 4 -c:v mpeg2video -bf 2 -g 40 -b:v 3M -c:a ac3 -f vob -threads 3";

struct SeekCase {
  const char* name;
  const char* file;
  std::string make;
  int fps;
  std::string decoding;
  // Steps of 16 bits a sample may be off: a decoder whose output depends on
  // how far back it started (rounding in floating point, generated noise)
  // is not exact after a seek.
  int slack;
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.name; }

class SeekingTest : public MediaAgentTest {
 protected:
  // Random positions in `file`, forward and back, each followed by one
  // delivery.
  void SeekAtRandom(const std::string& file, int fps, const std::string& decoding, int slack);
};

void SeekingTest::SeekAtRandom(const std::string& file, int fps, const std::string& decoding, int slack) {
  const DecodedPictures pictures = media.Pictures(file, decoding, "-fps_mode passthrough");
  const std::vector<int16_t> sound = media.Sound(file, 48000, decoding);
  const int64_t lead = media.SoundLead(file);
  const int64_t t = PICTURE_TICKS[fps];
  OpenMedia(file, fps);
  v_vorbisfile_skip_func(0.0);
  std::mt19937 random(2024);
  for (int i = 0; i < SEEKS; ++i) {
    const int64_t j = random() % pictures.Count();
    const int64_t ticks = j * t + random() % t;
    SCOPED_TRACE(::testing::Message() << "seek " << i << " to picture " << j << " at " << ticks << " ticks");
    v_vorbisfile_skip_func(static_cast<double>(ticks) / 1e7);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    const std::vector<uint8_t> picture = d.Picture();
    ASSERT_TRUE(SamePicture(picture, pictures.Even(j)));
    ASSERT_TRUE(SoundMatches(std::vector<int16_t>(d.audio, d.audio + d.count), sound,
                             lead + NearestSample(ticks, 48000), slack));
  }
}

class SeekTest : public SeekingTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, LandsOnTheExactPictureAndSample) {
  const SeekCase& c = GetParam();
  SeekAtRandom(media.Make(c.file, c.make), c.fps, c.decoding, c.slack);
}

// A program stream cut at a key frame of open groups of pictures: the
// pictures before it in display order cannot be decoded, and after a seek
// the demuxer gives the first whole picture another's decoding time.
TEST_F(SeekingTest, LandsInAProgramStreamThatStartsInsideAnOpenGroup) {
  const std::string whole = media.Make("whole.vob", PATTERN + "720x576:rate=25" + TONES +
                                                        " -t 6 -c:v mpeg2video -bf 2 -g 15 -b:v 3M -c:a ac3 -f vob");
  SeekAtRandom(media.Make("cut.vob", "-ss 1.3 -i " + whole + " -c copy -f vob"), 2, "-cons_noisegen 1", 0);
}

using MisstampedSoundTest = MediaAgentTest;

// The frame with its successor's time stamp follows on from the one before
// it, as a player plays it: played through, and in deliveries reached by a
// seek on every picture around it.
TEST_F(MisstampedSoundTest, FollowsOnFromTheFrameBefore) {
  const std::string file = media.Make("ps.mpg", PROGRAM_STREAM);
  const std::vector<int64_t> stamps = media.FrameStamps(file, "a:0");
  const auto repeated = std::adjacent_find(stamps.begin(), stamps.end());
  ASSERT_NE(repeated, stamps.end()) << "the file has no repeated time stamp";
  const std::vector<int16_t> sound = media.Sound(file, 48000, "-cons_noisegen 1");
  const int64_t lead = media.SoundLead(file);
  const OpenedFormat format = OpenMedia(file, 2);
  v_vorbisfile_skip_func(0.0);
  EXPECT_TRUE(SoundMatches(PlayToEnd(format).sound, sound, lead, 0));

  // The repeated frame starts 1536 sample frames after the one before it.
  const StreamStart start = media.Start(file, "a:0");
  const int64_t at = (*repeated - start.pts) * 48000 / 90000 + 1536 - lead;
  const int64_t t = PICTURE_TICKS[2];
  for (int64_t j = at * 25 / 48000 - 3; j <= at * 25 / 48000 + 2; ++j) {
    for (const int64_t ticks : {j * t, j * t + t / 2}) {
      SCOPED_TRACE(::testing::Message() << "seek to " << ticks << " ticks");
      v_vorbisfile_skip_func(static_cast<double>(ticks) / 1e7);
      const Delivery d = Deliver();
      ASSERT_EQ(d.result, 1);
      EXPECT_TRUE(SoundMatches(std::vector<int16_t>(d.audio, d.audio + d.count), sound,
                               lead + NearestSample(ticks, 48000), 0));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SeekTest,
    ::testing::Values(
        // A seek in a program stream can land after the position asked for.
        // AC-3 noise is seeded from each frame.
        SeekCase{"ProgramStream", "ps.mpg", PROGRAM_STREAM, 2, "-cons_noisegen 1", 0},
        // AAC without noise substitution decodes the same from any start.
        SeekCase{"H264InMp4", "h264.mp4",
                 PATTERN + "320x240:rate=25" + TONES +
                     " -t 4 -c:v libx264 -preset veryfast -bf 3 -g 30 -c:a aac -aac_pns 0",
                 2, "", 0},
        // Matroska counts in milliseconds: the sound's time stamps are
        // rounded, its frames follow on exactly.
        SeekCase{"AacInMatroska", "film.mkv",
                 PATTERN + "320x240:rate=25" + TONES +
                     " -t 4 -c:v libx264 -preset veryfast -g 30 -c:a aac -aac_pns 0",
                 2, "", 0},
        // The decoder's own pictures, whose rows it does not pad, delivered
        // after every seek.
        SeekCase{"UnpaddedRows", "rows.mkv",
                 PATTERN + "256x144:rate=25" + TONES +
                     " -t 4 -c:v libx264 -preset veryfast -bf 3 -g 30 -c:a aac -aac_pns 0",
                 2, "", 0},
        // MPEG audio is decoded in floating point.
        SeekCase{"TransportStream", "film.ts",
                 PATTERN + "320x240:rate=30000/1001" + TONES + " -t 4 -c:v libx264 -preset veryfast -g 45 -c:a mp2", 3,
                 "-c:a mp2float", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf::test
