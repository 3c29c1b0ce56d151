#include "convert/convert_to_yv12.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convert/convert_to_yuy2.h"
#include "framework/cpu_features.h"
#include "kernel_check.h"
#include "test_environment.h"

namespace zf {
namespace {

using ::testing::ElementsAre;
using test::ForcedEnvironment;
using test::ReportCapture;

constexpr int32_t WORD_PLAIN = 0;
constexpr int32_t WORD_MMX = CPU_MMX;
constexpr int32_t WORD_ISSE = CPU_MMX | CPU_ISSE;
constexpr int32_t WORD_SSE2 = CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2;
constexpr int32_t WORD_SSE2_WITHOUT_ISSE = CPU_MMX | CPU_SSE2;
// The same words with AVX2 instructions allowed for the rows CPU_SSE2 selects.
constexpr int32_t WORD_AVX2 = WORD_SSE2 | test::WITH_AVX2;
constexpr int32_t WORD_AVX2_WITHOUT_ISSE = WORD_SSE2_WITHOUT_ISSE | test::WITH_AVX2;
// And with the 512-bit ones too, where the rows have such a form.
constexpr int32_t WORD_AVX512 = WORD_AVX2 | test::WITH_AVX512;

// The rates, frame count and sample count are nonzero, so a filter that dropped one of them would
// fail the memcmp of whole descriptions in CreateConvertToYV12Test.
StreamInfo VideoInfo(int32_t pixel_type, int32_t width, int32_t height) {
  StreamInfo info{};
  info.width = width;
  info.height = height;
  info.rate_num = 30000;
  info.rate_den = 1001;
  info.frame_count = 250;
  info.pixel_type = pixel_type;
  info.audio_rate = 44100;
  info.sample_type = SAMPLE_S16;
  info.sample_count = 367500;
  info.channels = 2;
  info.image_flags = IMAGE_FIELD_BASED;
  return info;
}

// A child that serves one still frame of its declared format, `lines` rows
// high (its declared height unless given). The frame's buffer holds exactly
// those rows of `pitch` bytes, so that a read past the last row shows under
// the address sanitizer.
class StillClip : public Clip {
 public:
  StillClip(const StreamInfo& info, int32_t pitch, uint32_t seed, int32_t lines = -1)
      : info(info), frame(new VideoFrame) {
    // Rows are counted from lines when it is given, even 0; only a negative value falls back to
    // the declared height. The description keeps its own height, so the two can disagree on
    // purpose, as in TallerSourceFrame.
    frame->height = lines >= 0 ? lines : info.height;
    const size_t bytes = static_cast<size_t>(pitch) * std::max(frame->height, 0);
    // At least one byte is requested because malloc(0) may return null; capacity still records the
    // true size, which can be 0.
    frame->data = static_cast<uint8_t*>(std::malloc(std::max<size_t>(bytes, 1)));
    frame->capacity = static_cast<int32_t>(bytes);
    frame->pitch = pitch;
    frame->row_size = info.RowBytes();
    test::FillRandom(frame->data, bytes, seed);
  }

  // Each frame number yields the same buffer, so bytes changed through Frame() before a fetch are
  // what the filter reads. The number is kept to show that the filter asks its child for the frame
  // it was asked for.
  FrameRef FetchFrame(int32_t n, FrameEnvironment*) override {
    last_request = n;
    return frame;
  }
  bool FieldParity(int32_t) override { return false; }
  void FetchAudio(void*, int64_t, int64_t, FrameEnvironment*) override {}
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

  VideoFrame& Frame() { return *frame; }
  int32_t last_request = -1;

 private:
  StreamInfo info;
  FrameRef frame;
};

// Lays planar frames out with no room after the rows (luma pitch = width),
// so that a group running past a row would land in the next one or beyond
// the planes.
class TightEnvironment : public ForcedEnvironment {
 public:
  using ForcedEnvironment::ForcedEnvironment;
  void NewFrame(FrameRef frame, const StreamInfo& info, int32_t align) override {
    // Packed frames keep the base layout; only planar output is laid out tight.
    if (!info.IsPlanar()) return ForcedEnvironment::NewFrame(frame, info, align);
    LayoutPlanar(frame, info.width, info.height, -1, !info.IsType(PIXEL_YV12));
  }
};

// The planar picture the rules give, per byte: luma width x height, chroma
// (width / 2) x (height / 2).
struct Picture {
  std::vector<uint8_t> y, u, v;
};

// Average with halves rounded up: 10 and 13 give 24 >> 1 = 12. The sum is formed in int, so 255
// and 255 give 255 without wrapping.
int AverageUp(int a, int b) { return (a + b + 1) >> 1; }
// Weights near three to one against far. The exact form rounds once; the fast form averages, takes
// one off and averages with near again, which can come out one lower. For near 0 and far 2 the
// exact form gives (0 + 2 + 2) >> 2 = 1, the fast one AverageUp(1 - 1, 0) = 0. The floor at 0
// matters when both inputs are 0, where the subtraction would go negative.
int Blend(bool fast, int near, int far) {
  return fast ? AverageUp(std::max(AverageUp(near, far) - 1, 0), near) : (3 * near + far + 2) >> 2;
}

// Computes each output byte on its own from the source, without grouping pixels, so it shares no
// row-end handling with the filter. Both chroma sizes round down: 721 x 7 gives 360 x 3, and the
// odd last column and line then add luma only. The source is indexed with its own pitch, the
// result is packed without padding.
Picture Expected(const VideoFrame& src, int width, int height, bool interlaced, bool fast) {
  const int cw = width / 2;
  const int ch = height / 2;
  Picture p{std::vector<uint8_t>(static_cast<size_t>(width) * height), std::vector<uint8_t>(cw * ch),
            std::vector<uint8_t>(cw * ch)};
  const uint8_t* s = src.ReadPtr(PLANE_Y);
  for (int y = 0; y < height; ++y) {
    // In YUY2 luma sits at the even bytes, one per pixel.
    for (int x = 0; x < width; ++x) p.y[y * width + x] = s[y * src.pitch + 2 * x];
  }
  for (int plane = 0; plane < 2; ++plane) {
    std::vector<uint8_t>& out = plane == 0 ? p.u : p.v;
    for (int r = 0; r < ch; ++r) {
      for (int k = 0; k < cw; ++k) {
        // Four source bytes carry two pixels and share one U at byte 1 and one V at byte 3; the
        // plane index 0 or 1 selects between them.
        auto c = [&](int line) { return s[line * src.pitch + 4 * k + 1 + 2 * plane]; };
        int value = 0;
        const int top = 4 * (r / 2);  // first line of the quad
        if (!interlaced) {
          value = AverageUp(c(2 * r), c(2 * r + 1));
        } else if (top + 3 < height) {
          value = r % 2 == 0 ? Blend(fast, c(top), c(top + 2)) : Blend(fast, c(top + 3), c(top + 1));
        } else if (height - top == 3) {
          value = Blend(fast, c(top), c(top + 2));
        } else {
          // Two lines left are averaged evenly even in interlaced mode, as they hold one line of
          // each field. A single line left never gets here: height 5 has only chroma rows 0 and 1,
          // both from the first quad.
          value = AverageUp(c(top), c(top + 1));
        }
        out[r * cw + k] = static_cast<uint8_t>(value);
      }
    }
  }
  return p;
}

::testing::AssertionResult SamePlane(const char* name, const std::vector<uint8_t>& want, const uint8_t* got,
                                     int pitch, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The wanted plane is packed at width bytes a row, while the converted one steps by its
      // pitch; only the visible width is compared, so padding may hold anything.
      if (got[y * pitch + x] != want[y * width + x]) {
        return ::testing::AssertionFailure() << name << " row " << y << " byte " << x << ": "
                                             << int{got[y * pitch + x]} << " where " << int{want[y * width + x]}
                                             << " was expected";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// True when no byte of the frame's buffer outside its rows (each row with
// its pitch) differs from test::GUARD_BYTE.
::testing::AssertionResult WroteOnlyRows(const VideoFrame& f) {
  auto inside = [&](int32_t offset, int32_t pitch, int32_t rows, int32_t i) {
    // A row counts with its whole pitch, so a last group that spills into the padding is allowed,
    // while a write before a plane or after its last row is caught.
    return i >= offset && i < offset + pitch * rows;
  };
  for (int32_t i = 0; i < f.capacity; ++i) {
    // Chroma rows are the height halved downward, matching Expected: a frame of 7 lines has 3. A
    // stray write that happens to store the guard value itself goes unnoticed.
    if (inside(f.offset_y, f.pitch, f.height, i) || inside(f.offset_u, f.pitch_uv, f.height >> 1, i) ||
        inside(f.offset_v, f.pitch_uv, f.height >> 1, i) || f.data[i] == test::GUARD_BYTE) {
      continue;
    }
    return ::testing::AssertionFailure() << "byte " << i << " of the buffer, outside the planes, was written";
  }
  return ::testing::AssertionSuccess();
}

// One run of the conversion: the processor word, the field mode, the picture size and the room
// around the rows. Sizes that the constructor reports, such as odd widths, are allowed here
// because the filter is built and converts all the same.
struct WalkCase {
  const char* name;
  int32_t word;
  bool interlaced;
  int width;
  int height;
  int source_pitch;   // 0: twice the width rounded up to 16
  bool tight_output;  // output rows without room after them
  int source_lines = -1;  // the source frame's height, when not the declared one
};

class ConvertToYV12WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ConvertToYV12WalkTest, ConvertsByTheRulesWithinTheFrames) {
  const WalkCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.word);
  ForcedEnvironment forced(c.word);
  TightEnvironment tight(c.word);
  FrameEnvironment* env = c.tight_output ? static_cast<FrameEnvironment*>(&tight) : &forced;
  const int source_pitch = c.source_pitch != 0 ? c.source_pitch : (2 * c.width + 15) / 16 * 16;
  const uint32_t seed = static_cast<uint32_t>(c.width * 31 + c.height);
  SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << test::SeedNote());
  auto* child = new StillClip(VideoInfo(PIXEL_YUY2, c.width, c.height), source_pitch, seed, c.source_lines);
  const ClipRef source(child);
  ReportCapture quiet;
  const ClipRef filter(new ConvertToYV12(source, c.interlaced, env));

  // Lay the output frame out once, fence its whole buffer, and convert again
  // into the same layout.
  FrameRef out = filter->FetchFrame(3, env);
  std::memset(out->data, test::GUARD_BYTE, out->capacity);
  out = filter->FetchFrame(4, env);
  EXPECT_EQ(child->last_request, 4);

  const Picture want = Expected(child->Frame(), c.width, c.height, c.interlaced, (c.word & CPU_ISSE) != 0);
  EXPECT_TRUE(SamePlane("Y", want.y, out->ReadPtr(PLANE_Y), out->pitch, c.width, c.height));
  EXPECT_TRUE(SamePlane("U", want.u, out->ReadPtr(PLANE_U), out->pitch_uv, c.width / 2, c.height / 2));
  EXPECT_TRUE(SamePlane("V", want.v, out->ReadPtr(PLANE_V), out->pitch_uv, c.width / 2, c.height / 2));
  EXPECT_TRUE(WroteOnlyRows(*out));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ConvertToYV12WalkTest,
    ::testing::Values(
        // One case per form, each progressive and interlaced.
        WalkCase{"Plain", WORD_PLAIN, false, 64, 8, 0, false},
        WalkCase{"PlainInterlaced", WORD_PLAIN, true, 64, 8, 0, false},
        WalkCase{"Mmx", WORD_MMX, false, 64, 8, 0, false},
        WalkCase{"MmxInterlaced", WORD_MMX, true, 64, 8, 0, false},
        WalkCase{"Isse", WORD_ISSE, false, 64, 8, 0, false},
        WalkCase{"IsseInterlaced", WORD_ISSE, true, 64, 8, 0, false},
        WalkCase{"Sse2", WORD_SSE2, false, 720, 16, 0, false},
        WalkCase{"Sse2Interlaced", WORD_SSE2, true, 720, 16, 0, false},
        WalkCase{"Sse2WithoutIsseInterlaced", WORD_SSE2_WITHOUT_ISSE, true, 720, 16, 0, false},
        WalkCase{"Avx2", WORD_AVX2, false, 720, 16, 0, false},
        WalkCase{"Avx2Interlaced", WORD_AVX2, true, 720, 16, 0, false},
        WalkCase{"Avx2WithoutIsseInterlaced", WORD_AVX2_WITHOUT_ISSE, true, 720, 16, 0, false},
        // Heights the line grouping does not fill: an odd last line; an
        // interlaced rest of 1, 2 or 3 lines; frames shorter than a quad.
        WalkCase{"OddHeight", WORD_SSE2, false, 32, 7, 0, false},
        WalkCase{"OneLine", WORD_SSE2, false, 32, 1, 0, false},
        WalkCase{"InterlacedRestOfOne", WORD_SSE2, true, 32, 5, 0, false},
        WalkCase{"InterlacedRestOfTwo", WORD_SSE2, true, 32, 6, 0, false},
        WalkCase{"InterlacedRestOfThree", WORD_PLAIN, true, 32, 7, 0, false},
        WalkCase{"InterlacedTwoLines", WORD_ISSE, true, 32, 2, 0, false},
        // Pitches without room for the last group of a row: the source's
        // (718 pixels, 1436 bytes a row), the output's, and an odd width.
        WalkCase{"TightSource", WORD_SSE2, false, 718, 6, 1436, false},
        WalkCase{"TightSourceAvx2Interlaced", WORD_AVX2, true, 718, 8, 1436, false},
        WalkCase{"TightSourceInterlaced", WORD_MMX, true, 718, 8, 1436, false},
        WalkCase{"TightOutput", WORD_SSE2, false, 718, 6, 0, true},
        WalkCase{"TightOutputAvx2", WORD_AVX2, false, 718, 6, 0, true},
        WalkCase{"TightOutputPlain", WORD_PLAIN, true, 718, 8, 0, true},
        WalkCase{"TightBoth", WORD_ISSE, true, 722, 6, 1444, true},
        WalkCase{"OddWidth", WORD_SSE2, false, 721, 4, 1442, false},
        WalkCase{"OddWidthAvx2", WORD_AVX2, false, 721, 4, 1442, false},
        WalkCase{"OddWidthTightOutput", WORD_MMX, false, 17, 3, 34, true},
        // A source frame taller than its clip declares: only the output's lines.
        WalkCase{"TallerSourceFrame", WORD_SSE2, true, 32, 4, 0, false, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame of 8 x 4 pixels whose chroma is one value per line.
FrameRef ConvertLines(const int (&chroma)[4], bool interlaced, int32_t word) {
  ForcedEnvironment env(word);
  auto* child = new StillClip(VideoInfo(PIXEL_YUY2, 8, 4), 16, 1);
  for (int line = 0; line < 4; ++line) {
    for (int k = 0; k < 4; ++k) {
      // The pitch is 16 bytes, exactly 8 pixels, so four groups fill a line. U and V get the same
      // value, which lets one expected number serve both planes.
      child->Frame().data[16 * line + 4 * k + 1] = static_cast<uint8_t>(chroma[line]);
      child->Frame().data[16 * line + 4 * k + 3] = static_cast<uint8_t>(chroma[line]);
    }
  }
  const Value args[3] = {Value(child), Value(interlaced), Value()};
  return CreateConvertToYV12(Value(args, 3), &env).GetClip()->FetchFrame(0, &env);
}

TEST(ConvertToYV12Examples, KnownLinesGiveFixedChromaInEveryForm) {
  struct Example {
    int chroma[4];  // lines 0 to 3
    bool interlaced;
    int32_t word;
    int row0, row1;
  };
  const Example examples[] = {
      {{10, 13, 0, 255}, false, WORD_PLAIN, 12, 128},
      {{10, 13, 0, 255}, false, WORD_SSE2, 12, 128},
      {{10, 13, 0, 255}, false, WORD_AVX2, 12, 128},
      // Line 0 with line 2, toward line 0; line 3 with line 1, toward line 3.
      {{0, 0, 255, 255}, true, WORD_MMX, 64, 191},
      {{0, 0, 2, 0}, true, WORD_MMX, 1, 0},
      {{0, 0, 2, 0}, true, WORD_ISSE, 0, 0},
      {{0, 2, 0, 0}, true, WORD_PLAIN, 0, 1},
      {{0, 2, 0, 0}, true, WORD_SSE2, 0, 0},
      {{0, 2, 0, 0}, true, WORD_AVX2, 0, 0},
  };
  for (const Example& e : examples) {
    if (!test::RunsHere(e.word)) continue;
    SCOPED_TRACE(::testing::Message() << "word " << e.word << (e.interlaced ? ", interlaced" : ""));
    const FrameRef out = ConvertLines(e.chroma, e.interlaced, e.word);
    for (int32_t plane : {PLANE_U, PLANE_V}) {
      EXPECT_EQ(out->ReadPtr(plane)[0], e.row0);
      EXPECT_EQ(out->ReadPtr(plane)[out->pitch_uv], e.row1);
    }
  }
}

TEST(ConvertToYV12Examples, LastGroupOfA718PixelRowRunsTwoPixelsIntoThePitch) {
  for (int32_t word : {WORD_SSE2, WORD_AVX2}) {
    if (!test::RunsHere(word)) continue;
    SCOPED_TRACE(::testing::Message() << "word " << word);
    ForcedEnvironment env(word);
    auto* child = new StillClip(VideoInfo(PIXEL_YUY2, 718, 2), 1440, 7);
    const ClipRef filter(new ConvertToYV12(ClipRef(child), false, &env));
    const FrameRef out = filter->FetchFrame(0, &env);
    const uint8_t* s = child->Frame().data;
    for (int x : {718, 719}) EXPECT_EQ(out->ReadPtr(PLANE_Y)[x], s[2 * x]) << "luma " << x;
    EXPECT_EQ(out->ReadPtr(PLANE_U)[359], AverageUp(s[4 * 359 + 1], s[1440 + 4 * 359 + 1]));
  }
}

struct ConstructionCase {
  int width;
  int height;
  bool interlaced;
  int32_t word;
  std::vector<std::string> reports;
};

TEST(ConvertToYV12Construction, ReportsSizesAndProcessorAndBuildsTheFilter) {
  const std::string odd_width = "ConvertToYV12: Image width must be multiple of 2";
  const std::string odd_height = "ConvertToYV12: Image height must be multiple of 2";
  const std::string interlaced_height = "ConvertToYV12: Interlaced image height must be multiple of 4";
  const std::string no_mmx = "ConvertToYV12: YV12 support require a MMX capable processor.";
  // Reports are compared in order: width, height, processor. Interlaced mode has its own height
  // rule in place of the even one, so 481 lines give one height report, not two, and 482 passes
  // only when progressive because 482 leaves 2 after division by 4.
  const ConstructionCase cases[] = {
      {720, 480, false, WORD_MMX, {}},
      {720, 480, true, WORD_SSE2, {}},
      {721, 480, false, WORD_MMX, {odd_width}},
      {720, 481, false, WORD_MMX, {odd_height}},
      {720, 482, false, WORD_MMX, {}},
      {720, 482, true, WORD_MMX, {interlaced_height}},
      {720, 481, true, WORD_MMX, {interlaced_height}},
      {720, 480, false, WORD_PLAIN, {no_mmx}},
      {721, 483, true, WORD_PLAIN, {odd_width, interlaced_height, no_mmx}},
  };
  for (const ConstructionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.interlaced ? " interlaced" : "")
                                      << ", word " << c.word);
    ForcedEnvironment env(c.word);
    const ClipRef source(new StillClip(VideoInfo(PIXEL_YUY2, c.width, c.height), 2 * c.width + 2, 1));
    ReportCapture capture;
    const ClipRef filter(new ConvertToYV12(source, c.interlaced, &env));
    EXPECT_EQ(capture.Reports(), c.reports);
    // Checked for the reported cases too: a report does not stop the filter from being built with
    // a YV12 description.
    EXPECT_EQ(filter->Info().pixel_type, PIXEL_YV12);
  }
}

struct CreateCase {
  const char* name;
  int32_t pixel_type;
  bool with_matrix;
  bool filtered;  // a new YV12 clip rather than the source itself
  std::vector<std::string> reports;
};

class CreateConvertToYV12Test : public ::testing::TestWithParam<CreateCase> {};

// A source that needs no conversion must come back as the very same clip, not a wrapper. A matrix
// is reported for YUV sources whether or not a filter is made, as the I420 and YUY2 cases with a
// matrix show. The SSE2 word keeps the processor report out of the expected lists.
TEST_P(CreateConvertToYV12Test, FiltersOnlyPackedSourcesAndReportsAStrayMatrix) {
  const CreateCase& c = GetParam();
  ForcedEnvironment env(WORD_SSE2);
  const StreamInfo source_info = VideoInfo(c.pixel_type, 720, 480);
  const ClipRef source(new StillClip(source_info, 1440, 1));
  const Value args[3] = {Value(source), Value(), c.with_matrix ? Value("PC.601") : Value()};
  ReportCapture capture;
  const ClipRef result = CreateConvertToYV12(Value(args, 3), &env).GetClip();
  EXPECT_EQ(capture.Reports(), c.reports);
  if (!c.filtered) {
    EXPECT_EQ(result.get(), source.get());
    return;
  }
  // Fatal on failure, because the description check below makes sense only for a new clip.
  ASSERT_NE(result.get(), source.get());
  StreamInfo expected = source_info;
  expected.pixel_type = PIXEL_YV12;
  // Comparing the raw bytes covers the audio and timing fields as well as the picture size,
  // without naming each one.
  EXPECT_EQ(std::memcmp(&result->Info(), &expected, sizeof expected), 0)
      << "only the pixel type of the description changes";
}

const std::string STRAY_MATRIX = "ConvertToYV12: invalid \"matrix\" parameter (RGB data only)";

INSTANTIATE_TEST_SUITE_P(
    Sources, CreateConvertToYV12Test,
    ::testing::Values(CreateCase{"Yv12", PIXEL_YV12, false, false, {}},
                      CreateCase{"I420", PIXEL_I420, false, false, {}},
                      CreateCase{"I420WithMatrix", PIXEL_I420, true, false, {STRAY_MATRIX}},
                      CreateCase{"OtherCode", 0x12345, false, false, {}},
                      CreateCase{"Yuy2", PIXEL_YUY2, false, true, {}},
                      CreateCase{"Yuy2WithMatrix", PIXEL_YUY2, true, true, {STRAY_MATRIX}}),
    [](const auto& info) { return std::string(info.param.name); });

// The interlaced flag reaches the filter: a height of 6 is reported only
// in interlaced mode.
TEST(CreateConvertToYV12, PassesTheInterlacedFlag) {
  ForcedEnvironment env(WORD_SSE2);
  const ClipRef source(new StillClip(VideoInfo(PIXEL_YUY2, 16, 6), 32, 1));
  const Value args[3] = {Value(source), Value(true), Value()};
  ReportCapture capture;
  const Value result = CreateConvertToYV12(Value(args, 3), &env);
  EXPECT_THAT(capture.Reports(), ElementsAre("ConvertToYV12: Interlaced image height must be multiple of 4"));
}

// An RGB source goes through "ConvertToYUY2" (the matrix of element 2, the
// default without one) and then "ConvertToYV12": one colour everywhere gives
// that colour's planar values, on the scalar and on the vector path.
TEST(CreateConvertToYV12, PutsRgbSourcesThroughThePackedStage) {
  struct Example {
    int32_t pixel_type;
    const char* matrix;
    uint8_t bgr[3];
    int y, u, v;
  };
  const Example examples[] = {
      {PIXEL_RGB32, nullptr, {0, 0, 0}, 16, 128, 128},
      {PIXEL_RGB24, nullptr, {255, 255, 255}, 235, 128, 128},
      {PIXEL_RGB24, nullptr, {0, 0, 255}, 81, 90, 240},
      {PIXEL_RGB32, "PC.601", {0, 0, 255}, 76, 85, 255},
      {PIXEL_RGB32, "pc.601", {0, 0, 0}, 0, 128, 128},
  };
  for (int32_t word : {WORD_PLAIN, WORD_SSE2, WORD_AVX2}) {
    if (!test::RunsHere(word)) continue;
    for (const Example& e : examples) {
      SCOPED_TRACE(::testing::Message() << "word " << word << ", matrix " << (e.matrix ? e.matrix : "none")
                                        << ", pixel type " << std::hex << e.pixel_type);
      ForcedEnvironment env(word);
      const StreamInfo info = VideoInfo(e.pixel_type, 16, 4);
      auto* child = new StillClip(info, info.RowBytes(), 1);
      const int bytes_per_pixel = info.RowBytes() / info.width;
      for (int i = 0; i < child->Frame().capacity; ++i) {
        if (i % bytes_per_pixel < 3) child->Frame().data[i] = e.bgr[i % bytes_per_pixel];
      }
      const Value args[3] = {Value(child), Value(), e.matrix ? Value(e.matrix) : Value()};
      ReportCapture capture;
      const ClipRef result = CreateConvertToYV12(Value(args, 3), &env).GetClip();
      const std::vector<std::string> no_mmx = {"ConvertToYV12: YV12 support require a MMX capable processor."};
      EXPECT_EQ(capture.Reports(), word == WORD_PLAIN ? no_mmx : std::vector<std::string>{});
      ASSERT_NE(dynamic_cast<ConvertToYV12*>(result.get()), nullptr);
      EXPECT_EQ(result->Info().pixel_type, PIXEL_YV12);
      EXPECT_EQ(result->Info().width, 16);
      const FrameRef out = result->FetchFrame(0, &env);
      EXPECT_EQ(out->ReadPtr(PLANE_Y)[3 * out->pitch + 15], e.y);
      EXPECT_EQ(out->ReadPtr(PLANE_U)[out->pitch_uv + 7], e.u);
      EXPECT_EQ(out->ReadPtr(PLANE_V)[0], e.v);
    }
  }
}


// RGB through the chain gives, within the picture, what the two filters give
// one after the other: the packed frame of "ConvertToYUY2", then
// "ConvertToYV12" over a still copy of it. Frames of every shape the walk
// takes in one pass, and those it leaves to the two steps (a source pitch
// without room for the last pair, a source frame shorter than declared).
TEST(CreateConvertToYV12, GivesTheTwoFiltersBytesForRgb) {
  struct Shape {
    int32_t pixel_type;
    int width;
    int height;
    int source_pitch;  // 0: the row rounded up to 16
    int source_lines;  // -1: the declared height
  };
  const Shape shapes[] = {
      {PIXEL_RGB32, 720, 480, 0, -1}, {PIXEL_RGB24, 718, 6, 0, -1},  {PIXEL_RGB32, 17, 7, 0, -1},
      {PIXEL_RGB24, 33, 1, 0, -1},    {PIXEL_RGB24, 17, 5, 51, -1},  {PIXEL_RGB32, 64, 8, 0, 6},
      {PIXEL_RGB24, 1922, 4, 5766, -1},
  };
  for (int32_t word : {WORD_MMX, WORD_SSE2, WORD_AVX2, WORD_AVX512}) {
    if (!test::RunsHere(word)) continue;
    for (const Shape& shape : shapes) {
      const StreamInfo info = VideoInfo(shape.pixel_type, shape.width, shape.height);
      const int pitch = shape.source_pitch != 0 ? shape.source_pitch : (info.RowBytes() + 15) / 16 * 16;
      const uint32_t seed = static_cast<uint32_t>(shape.width * 7 + shape.height);
      SCOPED_TRACE(::testing::Message() << "word " << word << ", " << shape.width << " x " << shape.height
                                        << ", pitch " << pitch << ", seed " << seed);
      ForcedEnvironment env(word);
      ReportCapture quiet;
      const ClipRef rgb(new StillClip(info, pitch, seed, shape.source_lines));
      const Value args[3] = {Value(rgb), Value(), Value()};
      const ClipRef chain = CreateConvertToYV12(Value(args, 3), &env).GetClip();
      const FrameRef got = chain->FetchFrame(0, &env);

      const ClipRef packed(new ConvertToYUY2(rgb, false, nullptr, &env));
      const FrameRef yuy2 = packed->FetchFrame(0, &env);
      auto* copy = new StillClip(packed->Info(), yuy2->pitch, 1);
      std::memcpy(copy->Frame().data, yuy2->ReadPtr(PLANE_Y), static_cast<size_t>(yuy2->pitch) * yuy2->height);
      const ClipRef two_steps(new ConvertToYV12(ClipRef(copy), false, &env));
      const FrameRef want = two_steps->FetchFrame(0, &env);
      // Lines past a short source frame are not part of the picture.
      const int lines = shape.source_lines >= 0 ? shape.source_lines : shape.height;
      for (int32_t plane : {PLANE_Y, PLANE_U, PLANE_V}) {
        const int width = plane == PLANE_Y ? shape.width : shape.width / 2;
        const int height = plane == PLANE_Y ? lines : lines / 2;
        const std::vector<uint8_t> rows = [&] {
          std::vector<uint8_t> bytes;
          for (int y = 0; y < height; ++y) {
            const uint8_t* row = want->ReadPtr(plane) + static_cast<ptrdiff_t>(y) * want->PlanePitch(plane);
            bytes.insert(bytes.end(), row, row + width);
          }
          return bytes;
        }();
        EXPECT_TRUE(SamePlane(plane == PLANE_Y ? "Y" : plane == PLANE_U ? "U" : "V", rows, got->ReadPtr(plane),
                              got->PlanePitch(plane), width, height));
      }
    }
  }
}

}  // namespace
}  // namespace zf
