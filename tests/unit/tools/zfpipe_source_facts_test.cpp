// What zfpipe makes of the agent's facts of a source: the y4m stream header
// and the span it asks for where the command line leaves it open.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/zfpipe/span_choice.h"
#include "tools/zfpipe/y4m_writer.h"

namespace zf::test {
namespace {

// rate_num and rate_den keep the zero of the initialiser, so the result names no rate; Source()
// fills them in for the span tests.
SourceFacts Facts(int aspect_num, int aspect_den, int fields, int siting, int full_range) {
  SourceFacts facts{};
  facts.size = sizeof facts;
  facts.aspect_num = aspect_num;
  facts.aspect_den = aspect_den;
  facts.field_order = fields;
  facts.chroma_siting = siting;
  facts.full_range = full_range;
  // A negative end stands for none known: the Pattern row passes -1 and expects an empty
  // source_end.
  facts.end_ticks = -1;
  return facts;
}

// The rate goes in as the library declares it, 10^7 over the ticks of a frame in lowest terms:
// 333,666 ticks give 10000000/333666, which halves to 5000000/166833.
ConnectInfo Clip(int width, int height, uint32_t rate_num, uint32_t rate_den) {
  ConnectInfo info{};
  info.width = width;
  info.height = height;
  info.rate_num = rate_num;
  info.rate_den = rate_den;
  return info;
}

// Without facts the header has I?, A0:0 and C420jpeg and no XCOLORRANGE tag. Facts with unknown
// fields and a 0:0 aspect still state the range, so the two situations stay distinct.
TEST(Y4mHeaderTest, LabelsTheClipWithWhatTheSourceSays) {
  struct Case {
    ConnectInfo info;
    std::optional<SourceFacts> facts;
    const char* header;
  };
  const Case cases[] = {
      // The library's rates of the table, written as the table's fractions.
      {Clip(720, 480, 10000000, 417083), std::nullopt, "YUV4MPEG2 W720 H480 F24000:1001 I? A0:0 C420jpeg\n"},
      {Clip(720, 480, 5000000, 166833), Facts(32, 27, FIELDS_TOP_FIRST, CHROMA_LEFT, 0),
       "YUV4MPEG2 W720 H480 F30000:1001 It A32:27 C420mpeg2 XCOLORRANGE=LIMITED\n"},
      {Clip(720, 576, 25, 1), Facts(16, 15, FIELDS_BOTTOM_FIRST, CHROMA_TOP_LEFT, 1),
       "YUV4MPEG2 W720 H576 F25:1 Ib A16:15 C420paldv XCOLORRANGE=FULL\n"},
      {Clip(64, 48, 5000000, 208333), Facts(1, 1, FIELDS_PROGRESSIVE, CHROMA_CENTRE, 0),
       "YUV4MPEG2 W64 H48 F24:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n"},
      {Clip(64, 48, 10000000, 333333), Facts(0, 0, FIELDS_UNKNOWN, CHROMA_CENTRE, 0),
       "YUV4MPEG2 W64 H48 F30:1 I? A0:0 C420jpeg XCOLORRANGE=LIMITED\n"},
      {Clip(64, 48, 50, 1), std::nullopt, "YUV4MPEG2 W64 H48 F50:1 I? A0:0 C420jpeg\n"},
      {Clip(64, 48, 10000000, 166833), std::nullopt, "YUV4MPEG2 W64 H48 F60000:1001 I? A0:0 C420jpeg\n"},
      {Clip(64, 48, 5000000, 83333), std::nullopt, "YUV4MPEG2 W64 H48 F60:1 I? A0:0 C420jpeg\n"},
      {Clip(64, 48, 10000000, 208333), std::nullopt, "YUV4MPEG2 W64 H48 F48:1 I? A0:0 C420jpeg\n"},
      // A rate of no table entry stays as the library declares it.
      {Clip(64, 48, 7, 3), std::nullopt, "YUV4MPEG2 W64 H48 F7:3 I? A0:0 C420jpeg\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Y4mHeader(c.info, c.facts), c.header);
}

// Ticks run at 10^7 to the second, so an end_ticks of 200000000 is 20 s.
SourceFacts Source(int rate_num, int rate_den, int64_t end_ticks) {
  SourceFacts facts = Facts(1, 1, FIELDS_PROGRESSIVE, CHROMA_CENTRE, 0);
  facts.rate_num = rate_num;
  facts.rate_den = rate_den;
  facts.end_ticks = end_ticks;
  return facts;
}

TEST(SpanChoiceTest, FillsWhatTheCommandLineLeavesOpen) {
  struct Case {
    const char* name;
    std::optional<SourceFacts> facts;
    PipeOptions asked;
    int fps;
    const char* start;
    const char* end;
    // Counted from the span's start, not the source's: FromTwo takes the 20000000 ticks of its 2 s
    // start from 100100000, which leaves 80100000.
    std::optional<int64_t> source_end;
    const char* notice;  // the first, or "" for none
  };
  PipeOptions from_two;
  from_two.start = "2";
  // fps is an index into the rates, here 2 for 25. The RateGiven source runs at 50, yet the rate
  // asked for stands and brings no notice.
  PipeOptions at_25;
  at_25.fps = 2;
  PipeOptions frames;  // 25 frames from frame 100 at 29.97: frame 100 is 100 * 1001 / 30000 s in
  frames.first_frame = 100;
  frames.frame_count = 25;
  // With no frame_count the span runs to the source's end: 10 frames at 25 a second put the start
  // at 0.4 s, and 16000000 of the 20000000 ticks remain.
  PipeOptions frames_to_end;
  frames_to_end.first_frame = 10;
  // The row's source ends at 30 s, so an end of 100 s is pulled back to it with a notice, while
  // the 12.5 s of `within` keeps its text.
  PipeOptions stopping;
  stopping.end = "100";
  stopping.stop_at_end = true;
  PipeOptions within;
  within.end = "12.5";
  within.stop_at_end = true;
  // A rate has to match as a fraction: 30000/1001 passes silently, but 2997/100 gets a notice
  // although both select index 3.
  const Case cases[] = {
      {"NothingKnown", std::nullopt, PipeOptions(), 0, "0", "10", std::nullopt, ""},
      {"Pattern", Source(0, 0, -1), PipeOptions(), 0, "0", "10", std::nullopt, ""},
      {"FileAt25", Source(25, 1, 200000000), PipeOptions(), 2, "0", "20.0000000", 200000000, ""},
      {"FromTwo", Source(30000, 1001, 100100000), from_two, 3, "2", "10.0100000", 80100000, ""},
      {"RateGiven", Source(50, 1, 30000000), at_25, 2, "0", "3.0000000", 30000000, ""},
      {"RateOutsideTheTable", Source(15, 1, 40000000), PipeOptions(), 0, "0", "4.0000000", 40000000,
       "the source's rate of 15.000 pictures a second (15/1) is not among the rates; it is served at the nearest, "
       "23.976"},
      {"NearlyTheRate", Source(2997, 100, 40000000), PipeOptions(), 3, "0", "4.0000000", 40000000,
       "the source's rate of 29.970 pictures a second (2997/100) is not among the rates; it is served at the "
       "nearest, 29.97"},
      // 33,366,667 ticks in, and 25 frames of 333,666 ticks and half a tick.
      {"Frames", Source(30000, 1001, 600000000), frames, 3, "3.3366667", "4.17083175", 566633333, ""},
      {"FramesToTheEnd", Source(25, 1, 20000000), frames_to_end, 2, "0.4000000", "2.0000000", 16000000, ""},
      {"StopAtTheEnd", Source(25, 1, 300000000), stopping, 2, "0", "30.0000000", 300000000,
       "the source ends at 30.000 s; the run stops there"},
      {"StopWithinTheSource", Source(25, 1, 300000000), within, 2, "0", "12.5", 300000000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ChooseSpan fills the options in place, so it gets a copy and the table stays as written.
    PipeOptions options = c.asked;
    SpanChoice choice;
    std::string error;
    // A refusal ends the whole test here, since the values below would mean nothing; the EXPECT
    // lines let later rows run.
    ASSERT_TRUE(ChooseSpan(c.facts, &options, &choice, &error)) << error;
    EXPECT_EQ(options.fps, c.fps);
    EXPECT_EQ(options.start, c.start);
    // Compared as text, so the digits count: a derived end has seven decimals, one per tick, or
    // eight where half a tick is left.
    EXPECT_EQ(options.end, c.end);
    EXPECT_EQ(choice.source_end, c.source_end);
    // front() must not be called on an empty list, hence the test first.
    EXPECT_EQ(choice.notices.empty() ? "" : choice.notices.front(), c.notice);
  }
}

TEST(SpanChoiceTest, RefusesASpanAfterTheSource) {
  PipeOptions late;
  late.start = "40";
  SpanChoice choice;
  std::string error;
  EXPECT_FALSE(ChooseSpan(Source(25, 1, 300000000), &late, &choice, &error));
  EXPECT_EQ(error, "the span starts at 40 s, after the source's end at 30.0000000 s");
  // With neither facts nor an end given, the end is 10 s, which a start of 12 s has already
  // passed.
  PipeOptions backwards;
  backwards.start = "12";
  EXPECT_FALSE(ChooseSpan(std::nullopt, &backwards, &choice, &error));
  EXPECT_EQ(error, "the end (10 s) lies before the start (12 s)");
}

}  // namespace
}  // namespace zf::test
