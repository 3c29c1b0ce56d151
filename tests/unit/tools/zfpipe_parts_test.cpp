// The parts of zfpipe that decide bytes and counts: the WAV header in both
// forms, which audio belongs to which frame, and the command line.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/zfpipe/audio_schedule.h"
#include "tools/zfpipe/frame_rate_choice.h"
#include "tools/zfpipe/pipe_options.h"
#include "tools/zfpipe/progress_line.h"
#include "tools/zfpipe/wav_header.h"

namespace zf::test {
namespace {

// Reads a little-endian number from its highest byte down: 00 4C 1D 00 gives 0x1D4C00, which is
// 1920000. The cast to uint8_t matters where char is signed, as a byte of 0x80 or more would
// otherwise set all the higher bits. The string must reach at + size.
uint64_t Field(const std::string& bytes, size_t at, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(WavHeaderTest, PlainRiffBelowFourGiB) {
  // The third argument is the sample frames written and the fourth the number planned. Here they
  // agree: 480000 frames of 4 bytes are 1920000 bytes of data.
  const std::string h = WavHeader(2, 48000, 480000, 480000);
  ASSERT_EQ(h.size(), 44u);
  EXPECT_EQ(h.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own tag and size field, so 44 header bytes count as 36.
  EXPECT_EQ(Field(h, 4, 4), 36u + 1920000);
  EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Field(h, 16, 4), 16u);
  EXPECT_EQ(Field(h, 20, 2), 1u);       // PCM
  EXPECT_EQ(Field(h, 22, 2), 2u);       // channels
  EXPECT_EQ(Field(h, 24, 4), 48000u);   // rate
  EXPECT_EQ(Field(h, 28, 4), 192000u);  // bytes per second
  EXPECT_EQ(Field(h, 32, 2), 4u);       // block
  EXPECT_EQ(Field(h, 34, 2), 16u);      // bits
  EXPECT_EQ(h.substr(36, 4), "data");
  EXPECT_EQ(Field(h, 40, 4), 1920000u);
}

// The largest data that still fits a RIFF size field, and one block more.
TEST(WavHeaderTest, Rf64OnceTheSizesPassThirtyTwoBits) {
  // Rounds down to whole blocks of 4 bytes: 1073741814 frames are 4294967256 bytes, and 36 more
  // make 4294967292, 3 below the limit. Another block would pass it.
  const int64_t fits = (0xFFFFFFFFll - 36) / 4;
  const std::string riff = WavHeader(2, 48000, fits, fits);
  EXPECT_EQ(riff.substr(0, 4), "RIFF");
  EXPECT_EQ(Field(riff, 4, 4), 36u + 4 * fits);

  const int64_t frames = fits + 1;
  const uint64_t data = 4 * static_cast<uint64_t>(frames);
  const std::string h = WavHeader(2, 48000, frames, frames);
  // The ds64 chunk adds 36 bytes to the plain 44: an 8-byte chunk header and 28 bytes of content.
  ASSERT_EQ(h.size(), 80u);
  EXPECT_EQ(h.substr(0, 4), "RF64");
  // All ones in a 32-bit size field sends the reader to the 64-bit sizes in ds64; the data size at
  // 76 does the same.
  EXPECT_EQ(Field(h, 4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(h.substr(8, 8), "WAVEds64");
  EXPECT_EQ(Field(h, 16, 4), 28u);
  EXPECT_EQ(Field(h, 20, 8), h.size() - 8 + data);  // the whole file after "RF64" and its size
  EXPECT_EQ(Field(h, 28, 8), data);
  EXPECT_EQ(Field(h, 36, 8), static_cast<uint64_t>(frames));
  EXPECT_EQ(h.substr(48, 4), "fmt ");
  EXPECT_EQ(h.substr(72, 4), "data");
  EXPECT_EQ(Field(h, 76, 4), 0xFFFFFFFFu);
}

// A run stopped early is described in the form of the header written for
// the whole span, so that it overwrites that header exactly.
TEST(WavHeaderTest, AShorterRunKeepsThePlannedForm) {
  // One frame more than a plain RIFF can describe. The 1000 frames written would fit one, but a
  // 44-byte header would not cover the 80 bytes already in front of the audio.
  const int64_t planned = (0xFFFFFFFFll - 36) / 4 + 1;
  const std::string rf64 = WavHeader(2, 48000, 1000, planned);
  ASSERT_EQ(rf64.size(), 80u);
  EXPECT_EQ(rf64.substr(0, 4), "RF64");
  EXPECT_EQ(Field(rf64, 20, 8), 72u + 4000);
  EXPECT_EQ(Field(rf64, 28, 8), 4000u);
  EXPECT_EQ(Field(rf64, 36, 8), 1000u);

  const std::string riff = WavHeader(2, 48000, 1000, 480000);
  ASSERT_EQ(riff.size(), 44u);
  EXPECT_EQ(Field(riff, 4, 4), 36u + 4000);
  EXPECT_EQ(Field(riff, 40, 4), 4000u);
}

// The rates the library declares: frame n owns the sample frames from
// floor(n * den * rate / num), and the runs add up to the whole clip.
TEST(AudioScheduleTest, FramesOwnTheirTimeAndTheTailGoesLast) {
  struct Case {
    uint32_t num, den;
    int32_t rate;
    int64_t frames, samples;
  };
  // The first three clips end inside a frame, which leaves a tail: at 25 a second, 243 frames own
  // 466560 of the 468000 sample frames and 1440 remain. The last clip is shorter than one frame,
  // so it has no whole frame at all.
  for (const Case& c : {Case{10000000, 417083, 48000, 239, 480000}, Case{5000000, 166833, 44100, 1813, 2668050},
                        Case{25, 1, 48000, 243, 468000}, Case{10000000, 333333, 44100, 0, 1000}}) {
    SCOPED_TRACE(::testing::Message() << c.num << ":" << c.den << " at " << c.rate);
    const AudioSchedule schedule(c.num, c.den, c.rate, c.samples);
    ASSERT_TRUE(schedule.Valid());
    EXPECT_EQ(schedule.FirstSample(0), 0);
    for (int64_t n = 0; n < c.frames; ++n) {
      const int64_t first = schedule.FirstSample(n);
      // Computed from n each time, so rounding does not build up. In the first case frames 1 and 2
      // start at 2001 and 4003, giving runs of 2001 and 2002, and MostPerFrame must cover the
      // longer.
      ASSERT_EQ(first, n * c.den * c.rate / c.num) << "frame " << n;
      ASSERT_LE(schedule.FirstSample(n + 1) - first, schedule.MostPerFrame());
    }
    EXPECT_LE(schedule.FirstSample(c.frames), c.samples);
    // Far past the end the start is held at the clip's length, so no frame reaches beyond the
    // audio.
    EXPECT_EQ(schedule.FirstSample(c.frames + 1000000), c.samples);
  }
  // The numerator is the divisor in the schedule, so zero cannot be used.
  EXPECT_FALSE(AudioSchedule(0, 1, 48000, 10).Valid());
}

// Puts the program name in front, as in a real argument list. The vector is a copy, so the
// caller's list stays as it was.
bool Parse(std::vector<const char*> args, PipeOptions* options, std::string* error) {
  args.insert(args.begin(), "zfpipe");
  return ParsePipeOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(PipeOptionsTest, DefaultsAndValues) {
  PipeOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"-o", "out.y4m"}, &o, &error)) << error;
  // What is left open is chosen from the source (ChooseSpan).
  EXPECT_EQ(o.path, "pattern:bars");
  EXPECT_EQ(o.start, "");
  EXPECT_EQ(o.end, "");
  EXPECT_EQ(o.fps, FPS_FROM_SOURCE);
  EXPECT_EQ(o.first_frame, -1);
  EXPECT_FALSE(o.stop_at_end);

  // The -2 after --title-set is read as a value although it begins with a dash. No -o is needed,
  // since --wav already names an output.
  ASSERT_TRUE(Parse({"--path", "pattern:ramp", "--title", "3", "--title-set", "-2", "--audio", "1", "--subtitle",
                     "4", "--start", "10.25", "--end", "20", "--fps", "29.97", "--force", "1", "--synth", "7",
                     "--wav", "-", "--library", "lib.so", "--quiet"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.path, "pattern:ramp");
  EXPECT_EQ(o.title, 3);
  EXPECT_EQ(o.title_set, -2);
  EXPECT_EQ(o.audio, 1);
  EXPECT_EQ(o.subtitle, 4);
  EXPECT_EQ(o.start, "10.25");
  EXPECT_EQ(o.end, "20");
  EXPECT_EQ(o.fps, 3);
  EXPECT_EQ(o.force, 1);
  EXPECT_EQ(o.synth, 7);
  EXPECT_EQ(o.wav_output, "-");
  EXPECT_EQ(o.library, "lib.so");
  EXPECT_TRUE(o.quiet);

  // The same options object still holds the start and end of the parse before, and --frames next
  // to either is refused. That this succeeds shows each parse starts from the defaults.
  ASSERT_TRUE(Parse({"--frames", "100:25", "--fps", "source", "--stop-at-end", "-o", "-"}, &o, &error)) << error;
  EXPECT_EQ(o.first_frame, 100);
  EXPECT_EQ(o.frame_count, 25);
  EXPECT_EQ(o.fps, FPS_FROM_SOURCE);
  EXPECT_TRUE(o.stop_at_end);
  // An empty count after the colon leaves the span open, held as -1.
  ASSERT_TRUE(Parse({"--frames", "7:", "-o", "-"}, &o, &error)) << error;
  EXPECT_EQ(o.first_frame, 7);
  EXPECT_EQ(o.frame_count, -1);

  ASSERT_TRUE(Parse({"--help"}, &o, &error));
  EXPECT_TRUE(o.help);
  // Listing writes nothing but the listing; its path may follow --list.
  for (const auto& args : {std::vector<const char*>{"--list", "--path", "disc"}, {"--list", "disc"},
                           {"--list", "disc", "--quiet"}, {"--quiet", "--list", "disc"}}) {
    ASSERT_TRUE(Parse(args, &o, &error)) << error;
    EXPECT_TRUE(o.list);
    EXPECT_EQ(o.path, "disc");
  }
  // An option after --list is not taken for its path, and the "disc" of the parses before does not
  // linger.
  ASSERT_TRUE(Parse({"--list", "--quiet"}, &o, &error)) << error;
  EXPECT_EQ(o.path, "pattern:bars");
}

TEST(PipeOptionsTest, RejectsWhatCannotRun) {
  // Several entries sit right at a limit: 2147483648 is one more than a signed 32-bit number
  // holds, and "1:+5" fails for its sign alone. A bare path is accepted directly after --list but
  // not before it.
  const std::vector<std::vector<const char*>> bad = {
      {},                                          // nothing to write
      {"-o", "-", "--wav", "-"},                   // both on standard output
      {"-o", "a.y4m", "--start", "5", "--end", "4"},
      {"-o", "a.y4m", "--fps", "27"},
      {"-o", "a.y4m", "--frames", "10:5", "--start", "1"},  // a span given twice
      {"-o", "a.y4m", "--frames", "10:5", "--end", "9"},
      {"-o", "a.y4m", "--frames", "10"},
      {"-o", "a.y4m", "--frames", ":5"},
      {"-o", "a.y4m", "--frames", "-1:5"},
      {"-o", "a.y4m", "--frames", "1:+5"},
      {"-o", "a.y4m", "--frames", "2147483648:1"},
      {"-o", "a.y4m", "--title", "1x"},
      {"-o", "a.y4m", "--title", "99999999999"},
      {"-o", "a.y4m", "--start", "abc"},
      {"-o", "a.y4m", "--end", "inf"},
      {"-o", "a.y4m", "--frobnicate", "1"},
      {"-o"},
      {"-o", "a.y4m", "stray"},
      {"--list", "disc", "stray"},
      {"stray", "--list"},
  };
  for (const auto& args : bad) {
    // Options and error are new for each case, so a message left by an earlier one cannot satisfy
    // the check.
    PipeOptions o;
    std::string error;
    std::string shown;
    for (const char* a : args) shown += std::string(a) + " ";
    EXPECT_FALSE(Parse(args, &o, &error)) << shown;
    EXPECT_FALSE(error.empty()) << shown;
  }
}

TEST(ProgressTextTest, ShareSpeedAndTimes) {
  struct Case {
    int64_t done, total;
    double seconds;
    const char* text;
  };
  // Percentages and times are cut down while speed is rounded: 120 of 4800 is 2.5 %, shown as 2,
  // and 4680 frames at 48 a second take 97.5 s, shown as 0:01:37. Time left uses the unrounded
  // speed: 100000 frames at 1000 in 3725 s take 372500 s, or 103:28:20. With no frame done there
  // is no speed and the time left is "?", unless the total is 0 too.
  for (const Case& c : {
           Case{0, 100, 0.0, "frame 0 of 100 (0%), 0.0 frames/s, 0:00:00 elapsed, ? left"},
           Case{120, 4800, 2.5, "frame 120 of 4800 (2%), 48.0 frames/s, 0:00:02 elapsed, 0:01:37 left"},
           // 99.5 % is not yet all.
           Case{199, 200, 19.9, "frame 199 of 200 (99%), 10.0 frames/s, 0:00:19 elapsed, 0:00:00 left"},
           Case{200, 200, 20.0, "frame 200 of 200 (100%), 10.0 frames/s, 0:00:20 elapsed, 0:00:00 left"},
           Case{1000, 101000, 3725.0, "frame 1000 of 101000 (0%), 0.3 frames/s, 1:02:05 elapsed, 103:28:20 left"},
           Case{0, 0, 1.0, "frame 0 of 0 (100%), 0.0 frames/s, 0:00:01 elapsed, 0:00:00 left"}}) {
    EXPECT_EQ(ProgressText(c.done, c.total, c.seconds), c.text);
  }
}

// Rates as films and tools write them: decimals rounded to their digits,
// fractions of the same value, and the table's indices.
TEST(FrameRateChoiceTest, ReadsTheWaysRatesAreWritten) {
  // A decimal matches when the exact rate rounds to it at the digits given: 24000/1001 is
  // 23.97602..., so 23.98 and 23.9760 both fit. Bare 0, 4 and 8 are table indices. The index order
  // is not the order of the rates, as 48 comes last.
  const std::pair<const char*, int> rates[] = {
      {"23.976", 0}, {"23.98", 0},   {"23.9760", 0}, {"24000/1001", 0}, {"24", 1},         {"24.0", 1},
      {"24/1", 1},   {"48/2", 1},    {"25", 2},      {"25.000", 2},     {"29.97", 3},      {"29.970", 3},
      {"30000/1001", 3}, {"30", 4},  {"50", 5},      {"50/1", 5},       {"59.94", 6},      {"59.9", 6},
      {"60000/1001", 6}, {"60", 7},  {"48", 8},      {"0", 0},          {"4", 4},          {"8", 8}};
  for (const auto& [text, index] : rates) {
    int parsed = -1;
    EXPECT_TRUE(ParseFrameRate(text, &parsed)) << text;
    EXPECT_EQ(parsed, index) << text;
  }
  // Off by more than the last digit, outside the table, or not a rate.
  for (const char* text : {"23.97", "23.9", "29.96", "59.8", "27", "9", "12", "120", "0/1", "24000/0", "-25", "25.",
                           ".5", "25x", "", "2/5/1", "1e1", "23.9760001"}) {
    // 23.97 is a rate cut short rather than rounded, and 23.9760001 fails because the seventh
    // decimal should be 0 after 23.976024. 9 is one past the last index.
    int parsed = -1;
    EXPECT_FALSE(ParseFrameRate(text, &parsed)) << text;
  }
  std::string error;
  PipeOptions o;
  EXPECT_FALSE(Parse({"-o", "a.y4m", "--fps", "27"}, &o, &error));
  // The message must name every rate on offer, in table order.
  EXPECT_NE(error.find("23.976 (24000/1001), 24, 25, 29.97 (30000/1001), 30, 50, 59.94 (60000/1001), 60, 48"),
            std::string::npos)
      << error;
}

TEST(FrameRateChoiceTest, NearestRateOfASource) {
  struct Case {
    int64_t num, den;
    int index;
    bool exact;
  };
  // Rates outside the table go to its nearest end: 120 to 60, and 15 to 24000/1001. 2997/100 picks
  // index 3 but is not exact, since 2997 * 1001 is 2999997 and 30000 * 100 is 3000000.
  for (const Case& c : {Case{30000, 1001, 3, true}, Case{25, 1, 2, true}, Case{50, 1, 5, true}, Case{48, 1, 8, true},
                        Case{120, 1, 7, false}, Case{15, 1, 0, false}, Case{2997, 100, 3, false},
                        Case{24, 1, 1, true}, Case{12, 1, 0, false}}) {
    // Starts as the opposite of what is expected, so a call that leaves the flag alone fails the
    // test.
    bool exact = !c.exact;
    EXPECT_EQ(NearestFrameRate(c.num, c.den, &exact), c.index) << c.num << "/" << c.den;
    EXPECT_EQ(exact, c.exact) << c.num << "/" << c.den;
  }
}

}  // namespace
}  // namespace zf::test
