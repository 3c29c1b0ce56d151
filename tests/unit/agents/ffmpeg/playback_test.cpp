// Media files played through from the start: every picture and every
// sample frame against ffmpeg's own decoding of the same file, at the
// file's rate and at others, and the selection of the audio stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "agents/ffmpeg/fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

struct PlaybackCase {
  const char* name;
  const char* file;
  std::string make;      // ffmpeg arguments that make the file
  int fps;               // the file's own rate
  std::string decoding;  // options of ffmpeg's decoders for the reference
  // Steps of 16 bits a sample may be off.
  int slack = 0;
};

void PrintTo(const PlaybackCase& c, std::ostream* out) { *out << c.name; }

class PlaybackTest : public MediaAgentTest, public ::testing::WithParamInterface<PlaybackCase> {};

// The agent serves exactly the pictures ffmpeg decodes, the audio ffmpeg
// decodes aligned by time stamp with the first picture (the file's streams
// need not start together), and, while sound lasts after the last picture,
// that picture again.
TEST_P(PlaybackTest, MatchesTheReferenceDecodingThroughout) {
  const PlaybackCase& c = GetParam();
  const std::string file = media.Make(c.file, c.make);
  const DecodedPictures want = media.Pictures(file, c.decoding);
  const OpenedFormat format = OpenMedia(file, c.fps);
  ASSERT_EQ(format.width, want.width & ~1);
  ASSERT_EQ(format.height, want.height & ~1);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  std::vector<int16_t> sound;
  int64_t lead = 0;
  if (format.audio_rate != 0) {
    sound = media.Sound(file, 48000, c.decoding);
    lead = media.SoundLead(file);
  }
  const int64_t deliveries = DeliveriesFor(want.Count(), static_cast<int64_t>(sound.size() / 2) - lead, c.fps);
  ASSERT_EQ(static_cast<int64_t>(played.pictures.size()), deliveries);
  for (size_t k = 0; k < played.pictures.size(); ++k) {
    ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(std::min<int64_t>(k, want.Count() - 1)))) << k;
  }

  if (format.audio_rate == 0) return;
  EXPECT_EQ(static_cast<int64_t>(played.sound.size() / 2), FloorSample(deliveries * PICTURE_TICKS[c.fps], 48000));
  EXPECT_TRUE(SoundMatches(played.sound, sound, lead, c.slack));
}

using VorbisTest = MediaAgentTest;

// Vorbis frames come in several lengths, stamped to the millisecond in
// WebM: each block of sound, decoded on its own, is put back where the
// stream plays it, so the forward read is ffmpeg's decoding to the sample
// (aligned by the first decoded frame's stamp, which the codec's priming
// puts after the stream's start).
TEST_F(VorbisTest, PlaysAsTheStreamDoesThroughout) {
  const std::string file =
      media.Make("vorbis.webm", PATTERN + "320x240:rate=25" + TONES + " -t 4 -c:v libvpx -b:v 300k -c:a libvorbis");
  const StreamStart audio = media.Start(file, "a:0");
  const double first_sound = static_cast<double>(media.FrameStamps(file, "a:0").front()) * audio.time_base_num /
                             audio.time_base_den;
  const int64_t lead = std::llround((media.Start(file, "v:0").Seconds() - first_sound) * 48000);
  const OpenedFormat format = OpenMedia(file, 2);
  v_vorbisfile_skip_func(0.0);
  EXPECT_TRUE(SoundMatches(PlayToEnd(format).sound, media.Sound(file), lead, 0));
}

using LongerSoundTest = MediaAgentTest;

// Half a second of sound after the last of 25 pictures: delivered in 13
// more deliveries, each with the last picture.
TEST_F(LongerSoundTest, ComesWithTheLastPicture) {
  const std::string file = media.Make("longer.mkv", "-t 1 " + PATTERN + "160x120:rate=25 -t 1.5" + TONES +
                                                        " -c:v libx264 -preset veryfast -c:a flac");
  const DecodedPictures want = media.Pictures(file);
  ASSERT_EQ(want.Count(), 25);
  const OpenedFormat format = OpenMedia(file, 2);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  ASSERT_EQ(played.pictures.size(), 38u);
  for (size_t k = 0; k < played.pictures.size(); ++k) {
    ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(std::min<int64_t>(k, 24)))) << k;
  }
  EXPECT_TRUE(SoundMatches(played.sound, media.Sound(file), media.SoundLead(file), 0));

  // A seek into the sound after the pictures lands there too.
  v_vorbisfile_skip_func(1.3);
  const Delivery d = Deliver();
  ASSERT_EQ(d.result, 1);
  EXPECT_TRUE(SamePicture(d.Picture(), want.Even(24)));
  EXPECT_TRUE(SoundMatches(std::vector<int16_t>(d.audio, d.audio + d.count), media.Sound(file),
                           media.SoundLead(file) + NearestSample(13000000, 48000), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlaybackTest,
    ::testing::Values(
        // DVD-like: MPEG-2 with B-frames and AC-3 in a program stream, whose
        // sound starts before its first picture.
        PlaybackCase{"ProgramStream", "ps.mpg",
                     PATTERN + "720x576:rate=25" + TONES +
                         " -t 3 -c:v mpeg2video -bf 2 -g 15 -b:v 3M -c:a ac3 -b:a 192k -f vob",
                     2, "-cons_noisegen 1"},
        // LPCM packets are stamped for a sample inside them, not their first,
        // and in 24 bits a packet may begin inside a group of samples.
        PlaybackCase{"LpcmProgramStream", "lpcm.vob",
                     PATTERN + "352x288:rate=25" + TONES + " -t 8 -c:v mpeg2video -c:a pcm_dvd -sample_fmt s16 -f vob",
                     2, ""},
        PlaybackCase{"Lpcm24ProgramStream", "lpcm24.vob",
                     PATTERN + "352x288:rate=25" + TONES + " -t 3 -c:v mpeg2video -c:a pcm_dvd -sample_fmt s32 -f vob",
                     2, ""},
        PlaybackCase{"H264InMp4", "h264.mp4",
                     PATTERN + "320x240:rate=25" + TONES +
                         " -t 3 -c:v libx264 -preset veryfast -bf 3 -c:a aac -aac_pns 0",
                     2, ""},
        // A transport stream starts its clock well after 0.
        PlaybackCase{"TransportStream", "film.ts",
                     PATTERN + "320x240:rate=30000/1001" + TONES + " -t 3 -c:v libx264 -preset veryfast -c:a mp2", 3,
                     "-c:a mp2float", 0},
        // 721 x 481 comes out as 720 x 480.
        PlaybackCase{"OddSize", "odd.mkv",
                     PATTERN + "722x482:rate=25 -vf scale=721:481,format=yuv420p -t 1 -c:v ffv1", 2, ""},
        PlaybackCase{"TenBit", "ten.mp4",
                     PATTERN + "320x240:rate=24 -t 1 -c:v libx264 -preset veryfast -pix_fmt yuv420p10le", 1, ""},
        PlaybackCase{"FourTwoTwo", "422.mpg", PATTERN + "320x240:rate=30 -t 1 -c:v mpeg2video -pix_fmt yuv422p", 4,
                     ""},
        // Pictures of palette indices, whose palette is a plane of its own.
        PlaybackCase{"Palette", "palette.mkv", PATTERN + "320x240:rate=25 -t 1 -c:v png -pix_fmt pal8", 2, ""},
        // Rows of 256 and 128 bytes, which the decoder does not pad: its
        // own pictures are delivered.
        PlaybackCase{"UnpaddedRows", "rows.mp4",
                     PATTERN + "256x144:rate=25" + TONES +
                         " -t 2 -c:v libx264 -preset veryfast -bf 3 -c:a aac -aac_pns 0",
                     2, ""},
        // Two pictures held back for reordering: the first comes only at
        // the end of the file, so the decoder that serves them cannot
        // start again on what was read to find it, and reads the file anew.
        PlaybackCase{"TwoReorderedPictures", "two.mp4",
                     PATTERN + "320x240:rate=25 -frames:v 2 -c:v libx264 -preset veryfast -bf 3", 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RateCase {
  int fps;
  int64_t num;  // output pictures per second, as a fraction
  int64_t den;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << "fps " << c.fps; }

class RateConversionTest : public MediaAgentTest, public ::testing::WithParamInterface<RateCase> {};

// A 25 per second file at another rate: output picture k is the source
// picture on screen at k / rate seconds, repeated or dropped as needed,
// until the last source picture has been on screen for its 1/25 s.
TEST_P(RateConversionTest, ShowsThePictureOnScreenAtEachInstant) {
  const RateCase& c = GetParam();
  const std::string file = media.Make("film.mp4", PATTERN + "160x120:rate=25 -t 2 -c:v libx264 -preset veryfast");
  const DecodedPictures want = media.Pictures(file);
  const OpenedFormat format = OpenMedia(file, c.fps);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  int64_t expected = 0;
  while (expected * c.den * 25 < want.Count() * c.num) ++expected;
  ASSERT_EQ(static_cast<int64_t>(played.pictures.size()), expected);
  for (int64_t k = 0; k < expected; ++k) {
    ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(k * c.den * 25 / c.num))) << "picture " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, RateConversionTest,
                         ::testing::Values(RateCase{3, 30000, 1001}, RateCase{0, 24000, 1001}, RateCase{4, 30, 1},
                                           RateCase{5, 50, 1}, RateCase{6, 60000, 1001}),
                         [](const auto& info) { return "Fps" + std::to_string(info.param.fps); });

// A 25 per second film of 4 s with sound, in one container.
struct StartFilm {
  const char* name;
  const char* file;
  std::string make;
  std::string decoding;  // options of ffmpeg's decoders for the reference
  int slack;             // as in the seek test
};

// AAC without noise substitution decodes the same from any start; AC-3
// noise is seeded from each frame; MPEG audio is decoded in floating point.
const StartFilm MP4{"Mp4", "film.mp4",
                    PATTERN + "160x120:rate=25" + TONES + " -t 4 -c:v libx264 -preset veryfast -c:a aac -aac_pns 0",
                    "", 0};
const StartFilm MATROSKA{"Matroska", "film.mkv",
                         PATTERN + "160x120:rate=25" + TONES +
                             " -t 4 -c:v libx264 -preset veryfast -c:a aac -aac_pns 0",
                         "", 0};
const StartFilm PROGRAM_STREAM{"ProgramStream", "film.mpg",
                               PATTERN + "352x288:rate=25" + TONES + " -t 4 -c:v mpeg2video -bf 2 -c:a ac3 -f vob",
                               "-cons_noisegen 1", 0};
const StartFilm TRANSPORT_STREAM{"TransportStream", "film.ts",
                                 PATTERN + "160x120:rate=25" + TONES + " -t 4 -c:v libx264 -preset veryfast -c:a mp2",
                                 "-c:a mp2float", 0};

struct StartCase {
  const StartFilm* film;
  RateCase rate;
  int64_t start_ticks;
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.film->name << " at fps " << c.rate.fps << " from " << c.start_ticks;
}

class StartTest : public MediaAgentTest, public ::testing::WithParamInterface<StartCase> {};

// A 25 per second film started anywhere, at any rate: delivery j carries
// the film picture on screen j pictures of the output rate after the start,
// and the sound from the start on; so does the first delivery after each
// later seek.
TEST_P(StartTest, DeliversThePictureAndSoundFromTheStart) {
  const StartCase& c = GetParam();
  const std::string file = media.Make(c.film->file, c.film->make);
  const DecodedPictures want = media.Pictures(file, c.film->decoding, "-fps_mode passthrough");
  const std::vector<int16_t> sound = media.Sound(file, 48000, c.film->decoding);
  const int64_t start_sample = media.SoundLead(file) + NearestSample(c.start_ticks, 48000);
  OpenMedia(file, c.rate.fps);
  // 25 film pictures a second: the one on screen j output pictures after
  // the start.
  const auto film_picture = [&](int64_t j) {
    return want.Even((c.start_ticks * c.rate.num + j * c.rate.den * 10000000) * 25 / (c.rate.num * 10000000));
  };
  const auto delivered_picture = [&](const Delivery& d) {
    return d.Picture();
  };
  v_vorbisfile_skip_func(static_cast<double>(c.start_ticks) / 1e7);
  std::vector<int16_t> played;
  for (int64_t j = 0; j < 24; ++j) {
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    ASSERT_TRUE(SamePicture(delivered_picture(d), film_picture(j))) << "delivery " << j;
    played.insert(played.end(), d.audio, d.audio + d.count);
  }
  EXPECT_TRUE(SoundMatches(played, sound, start_sample, c.film->slack));

  // Later seeks count from the start: the picture on screen a whole number
  // of output pictures after it, the sound from the offset itself.
  for (const int64_t offset : {9000000, 1234567, 0, 5000001}) {
    SCOPED_TRACE(::testing::Message() << "seek to " << offset << " ticks after the start");
    v_vorbisfile_skip_func(static_cast<double>(offset) / 1e7);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    EXPECT_TRUE(SamePicture(delivered_picture(d), film_picture(offset / PICTURE_TICKS[c.rate.fps])));
    EXPECT_TRUE(SoundMatches(std::vector<int16_t>(d.audio, d.audio + d.count), sound,
                             start_sample + NearestSample(offset, 48000), c.film->slack));
  }
}

constexpr RateCase FPS0{0, 24000, 1001};
constexpr RateCase FPS1{1, 24, 1};
constexpr RateCase FPS2{2, 25, 1};
constexpr RateCase FPS3{3, 30000, 1001};
constexpr RateCase FPS4{4, 30, 1};

INSTANTIATE_TEST_SUITE_P(Starts, StartTest,
                         ::testing::Values(StartCase{&MP4, FPS0, 25000000}, StartCase{&MP4, FPS2, 25000000},
                                           StartCase{&MP4, FPS3, 13000000}, StartCase{&MP4, FPS4, 7770000},
                                           StartCase{&MP4, FPS1, 10100000}, StartCase{&MATROSKA, FPS0, 25000000},
                                           StartCase{&MATROSKA, FPS3, 13000000},
                                           StartCase{&PROGRAM_STREAM, FPS0, 25000000},
                                           StartCase{&PROGRAM_STREAM, FPS4, 7770000},
                                           StartCase{&TRANSPORT_STREAM, FPS0, 25000000}),
                         [](const auto& info) {
                           return std::string(info.param.film->name) + "Fps" + std::to_string(info.param.rate.fps) +
                                  "From" + std::to_string(info.param.start_ticks);
                         });

using VariableRateTest = MediaAgentTest;

// Pictures at irregular times: each output picture is the one on screen at
// its instant, and the sound, played through, stays on the reference's
// samples to the end, so picture and sound keep in step.
TEST_F(VariableRateTest, KeepsPicturesAndSoundInStep) {
  const std::string file = media.Make(
      "vfr.mkv", PATTERN + "160x120:rate=50" + TONES +
                     " -t 4 -vf select='not(mod(n\\,3))+not(mod(n\\,7))' -fps_mode vfr -c:v libx264 -preset veryfast "
                     "-c:a flac");
  const DecodedPictures want = media.Pictures(file, "", "-fps_mode passthrough");
  const std::vector<int64_t> stamps = media.FrameStamps(file);
  ASSERT_EQ(static_cast<int64_t>(stamps.size()), want.Count());
  const OpenedFormat format = OpenMedia(file, 2);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  // Matroska counts in milliseconds.
  const std::vector<size_t> shown = PicturesOnScreen(stamps, 40);
  ASSERT_EQ(played.pictures.size(), shown.size());
  for (size_t k = 0; k < shown.size(); ++k) ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(shown[k]))) << k;
  EXPECT_TRUE(SoundMatches(played.sound, media.Sound(file), media.SoundLead(file), 0));
}

struct ShiftCase {
  const char* name;
  const char* shift;  // what the sound's time stamps after 1 s move by
  int64_t silence;    // sample frames of silence the agent puts in at 1 s
  int64_t cut;        // sample frames it cuts there
};

void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class SoundShiftTest : public MediaAgentTest, public ::testing::WithParamInterface<ShiftCase> {};

// Sound whose time stamps jump 1 s in: forward, the gap is filled with
// silence; back, the overlap is cut from what comes after it; the rest
// follows on, sample for sample.
TEST_P(SoundShiftTest, FillsGapsAndCutsOverlaps) {
  const ShiftCase& c = GetParam();
  const std::string file = media.Make(
      "shifted.mkv", PATTERN + "160x120:rate=25" + TONES + ":nb_samples=4800 -t 3 -af \"asetpts='if(gte(T,1),PTS" +
                         c.shift + "/TB,PTS)'\" -c:v libx264 -preset veryfast -c:a flac -frame_size 4800");
  const std::vector<int16_t> want = media.Sound(file);
  const OpenedFormat format = OpenMedia(file, 2);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  constexpr int64_t AT = 48000;
  ASSERT_GT(played.sound.size(), 2 * static_cast<size_t>(AT + c.silence));
  const auto at = played.sound.begin() + 2 * AT;
  EXPECT_TRUE(SoundMatches(std::vector<int16_t>(played.sound.begin(), at), want, 0, 0));
  EXPECT_TRUE(SoundMatches(std::vector<int16_t>(at, at + 2 * c.silence), {}, 0, 0)) << "the gap is silent";
  EXPECT_TRUE(SoundMatches(std::vector<int16_t>(at + 2 * c.silence, played.sound.end()), want, AT + c.cut, 0));
}

INSTANTIATE_TEST_SUITE_P(Shifts, SoundShiftTest,
                         // Frames of 0.1 s: a stamp off by less than half of one
                         // follows on; a lost frame leaves its gap.
                         ::testing::Values(ShiftCase{"Gap", "+0.5", 24000, 0}, ShiftCase{"Overlap", "-0.2", 0, 9600},
                                           ShiftCase{"WithinAMillisecond", "+0.0008", 0, 0},
                                           ShiftCase{"WithinHalfAFrame", "+0.03", 0, 0},
                                           ShiftCase{"OneFrame", "+0.1", 4800, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using SizeChangeTest = MediaAgentTest;

// Two transport streams of different picture sizes, one after the other in
// one file: the smaller pictures after the change are scaled to the first
// size, as ffmpeg scales them, never read past their own.
TEST_F(SizeChangeTest, ScalesLaterPicturesToTheFirstSize) {
  const std::string large = media.Make("large.ts", PATTERN + "640x480:rate=25 -t 1 -c:v libx264 -preset veryfast");
  const std::string small = media.Make(
      "small.ts", PATTERN + "320x240:rate=25 -t 1 -output_ts_offset 1.04 -c:v libx264 -preset veryfast");
  const std::string file = media.Path("both.ts");
  {
    std::ofstream both(file, std::ios::binary);
    both << std::ifstream(large, std::ios::binary).rdbuf() << std::ifstream(small, std::ios::binary).rdbuf();
  }
  const DecodedPictures want = media.Pictures(file, "", "-vf scale=640:480:flags=bicubic -fps_mode passthrough");
  const std::vector<size_t> shown = PicturesOnScreen(media.FrameStamps(file), 90000 / 25);
  const OpenedFormat format = OpenMedia(file, 2);
  ASSERT_EQ(format.width, 640);
  ASSERT_EQ(format.height, 480);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  ASSERT_EQ(played.pictures.size(), shown.size());
  ASSERT_GT(shown.size(), 45u);
  for (size_t k = 0; k < shown.size(); ++k) ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(shown[k]))) << k;
}

using AudioChoiceTest = MediaAgentTest;

// `audio` counts the audio streams from 0; a stream the file does not have
// is a failure, said on the debug output. A file without sound has no
// audio rate.
TEST_F(AudioChoiceTest, SelectsTheStreamByItsOrder) {
  const std::string file =
      media.Make("two.mkv", PATTERN + "160x120:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -f lavfi -i "
                                      "sine=frequency=1000:sample_rate=48000 -map 0 -map 1 -map 2 -t 1 -c:v libx264 "
                                      "-preset veryfast -c:a flac");
  for (int audio : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "audio " << audio);
    const OpenedFormat format = OpenMedia(file, 2, audio);
    ASSERT_EQ(format.audio_rate, 48000);
    v_vorbisfile_skip_func(0.0);
    const Played played = PlayToEnd(format);
    EXPECT_TRUE(SoundMatches(played.sound, media.Sound(file, 48000, "", "-map 0:a:" + std::to_string(audio)), 0, 0));
  }

  for (int audio : {2, -1}) {
    SCOPED_TRACE(::testing::Message() << "audio " << audio);
    const OpenedFormat format = OpenMedia(file, 2, audio);
    EXPECT_EQ(format.audio_rate, 48000) << "the proposed values stay";
    EXPECT_EQ(Deliver().result, 0);
    // The reason, where this platform shows the agent's debug output.
    if (const auto text = settings.TakeDebugText()) {
      EXPECT_NE(text->find("no audio stream " + std::to_string(audio)), std::string::npos) << *text;
    }
  }

  const std::string silent = media.Make("silent.mp4", PATTERN + "160x120:rate=25 -t 1 -c:v libx264 -preset veryfast");
  const OpenedFormat format = OpenMedia(silent, 2);
  EXPECT_EQ(format.audio_rate, 0);
  EXPECT_EQ(Deliver().result, 1);
}

using SoundOnlyTest = MediaAgentTest;

// A file without pictures is 0 x 0 at its audio rate, delivered while its
// sound lasts, sample for sample as ffmpeg decodes it; asked for no sound,
// it has nothing to serve.
TEST_F(SoundOnlyTest, PlaysTheSoundWithoutPictures) {
  for (const auto& [name, codec] : {std::pair{"sound.m4a", "aac -aac_pns 0"}, std::pair{"sound.flac", "flac"}}) {
    SCOPED_TRACE(name);
    const std::string file = media.Make(name, "-t 1.3" + TONES + " -c:a " + codec);
    const std::vector<int16_t> sound = media.Sound(file);
    const OpenedFormat format = OpenMedia(file, 2);
    EXPECT_EQ(format.width, 0);
    EXPECT_EQ(format.height, 0);
    ASSERT_EQ(format.audio_rate, 48000);
    v_vorbisfile_skip_func(0.0);
    const Played played = PlayToEnd(format);
    EXPECT_EQ(static_cast<int64_t>(played.pictures.size()), DeliveriesFor(0, static_cast<int64_t>(sound.size() / 2), 2));
    EXPECT_TRUE(SoundMatches(played.sound, sound, 0, 0));

    OpenMedia(file, 2, 0, 0, 0);
    EXPECT_EQ(Deliver().result, 0);
    EXPECT_NE(std::string(zfvorbis_open_failure()).find("no pictures, and no sound"), std::string::npos)
        << zfvorbis_open_failure();
  }
}

using ResampleTest = MediaAgentTest;

// Sound at another rate than the one asked for, and in mono, comes out
// resampled and on both channels, as ffmpeg resamples and mixes it.
TEST_F(ResampleTest, ConvertsToTheRateAskedFor) {
  const std::string file = media.Make(
      "mono.mp4", PATTERN + "160x120:rate=25 -f lavfi -i aevalsrc='sin(2*PI*(300+200*t)*t)':s=44100 -t 2 -c:v "
                            "libx264 -preset veryfast -c:a aac -aac_pns 0 -ac 1");
  for (int rate : {48000, 32000}) {
    SCOPED_TRACE(::testing::Message() << "rate " << rate);
    const OpenedFormat format = OpenMedia(file, 2, 0, 0, rate);
    ASSERT_EQ(format.audio_rate, rate);
    v_vorbisfile_skip_func(0.0);
    const Played played = PlayToEnd(format);
    EXPECT_TRUE(SoundMatches(played.sound, media.Sound(file, rate), 0, 1));
  }
}

}  // namespace
}  // namespace zf::test
