#include "convert/convert_to_yuy2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "convert/rgb_to_yuy2_model.h"
#include "framework/cpu_features.h"
#include "kernel_check.h"
#include "test_environment.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace zf {
namespace {

using ::testing::ElementsAreArray;
using test::ForcedEnvironment;
using test::ReportCapture;
using test::RgbForm;

constexpr int32_t WORD_PLAIN = 0;
constexpr int32_t WORD_MMX = CPU_MMX;
constexpr int32_t WORD_ISSE = CPU_MMX | CPU_ISSE;
constexpr int32_t WORD_SSE2 = CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2;
constexpr int32_t WORD_AVX2 = WORD_SSE2 | test::WITH_AVX2;
// With the 512-bit instructions too, which the RGB rows have.
constexpr int32_t WORD_AVX512 = WORD_AVX2 | test::WITH_AVX512;
// This processor's own word.
const int32_t WORD_HERE = DetectCpu();

constexpr uint8_t GUARD = test::GUARD_BYTE;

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
  return info;
}

bool IsPlanar(int32_t pixel_type) { return pixel_type == PIXEL_YV12 || pixel_type == PIXEL_I420; }

// A child serving one still frame whose buffer holds exactly its planes:
// luma `pitch` x height, then (planar) the two chroma planes `pitch_uv` x
// height / 2 in the format's memory order, the last one flush with the end of
// the buffer. The gaps between planes are unaddressable under the address
// sanitizer, so a read past any plane shows.
class StillClip : public Clip {
 public:
  StillClip(const StreamInfo& info, int32_t pitch, int32_t pitch_uv, uint32_t seed)
      : info(info), frame(new VideoFrame) {
    const int64_t luma = static_cast<int64_t>(pitch) * info.height;
    const int64_t chroma = IsPlanar(info.pixel_type) ? static_cast<int64_t>(pitch_uv) * (info.height >> 1) : 0;
    const int64_t first_chroma = RoundUp(luma + GAP);
    const int64_t second_chroma = RoundUp(first_chroma + chroma + GAP);
    const int64_t bytes = chroma > 0 ? second_chroma + chroma : luma;
    VideoFrame& f = *frame;
    f.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(std::max<int64_t>(bytes, 1))));
    f.capacity = static_cast<int32_t>(bytes);
    f.pitch = pitch;
    f.row_size = info.RowBytes();
    f.height = info.height;
    const bool u_first = info.pixel_type == PIXEL_I420;
    f.offset_u = static_cast<int32_t>(u_first ? first_chroma : second_chroma);
    f.offset_v = static_cast<int32_t>(u_first ? second_chroma : first_chroma);
    f.pitch_uv = pitch_uv;
    test::FillRandom(f.data, static_cast<size_t>(luma), seed);
    if (chroma > 0) {
      test::FillRandom(f.data + first_chroma, static_cast<size_t>(chroma), seed + 1);
      test::FillRandom(f.data + second_chroma, static_cast<size_t>(chroma), seed + 2);
      Poison(f.data + luma, first_chroma - luma);
      Poison(f.data + first_chroma + chroma, second_chroma - first_chroma - chroma);
    }
  }

  FrameRef FetchFrame(int32_t, FrameEnvironment*) override { return frame; }
  bool FieldParity(int32_t) override { return false; }
  void FetchAudio(void*, int64_t, int64_t, FrameEnvironment*) override {}
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

  VideoFrame& Frame() { return *frame; }
  uint8_t* Row(int32_t plane, int32_t row) { return frame->WritePtr(plane) + row * frame->PlanePitch(plane); }

 private:
  static constexpr int64_t GAP = 64;
  static int64_t RoundUp(int64_t x) { return (x + 63) / 64 * 64; }

  static void Poison(uint8_t* p, int64_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(p, static_cast<size_t>(bytes));
#else
    (void)p;
    (void)bytes;
#endif
  }

  StreamInfo info;
  FrameRef frame;
};

// A still RGB or planar source of the given size and pitches.
ClipRef Still(int32_t pixel_type, int32_t width, int32_t height, int32_t pitch, int32_t pitch_uv = 0,
              uint32_t seed = 1) {
  return ClipRef(new StillClip(VideoInfo(pixel_type, width, height), pitch, pitch_uv, seed));
}

StillClip& ChildOf(const ClipRef& clip) { return static_cast<StillClip&>(*clip.get()); }

// Fetches frame 0 twice: the first request lays the output out, the second
// writes into a buffer filled with guard bytes, so that what it leaves alone
// shows.
FrameRef FetchGuarded(const ClipRef& filter, FrameEnvironment* env) {
  FrameRef out = filter->FetchFrame(0, env);
  std::memset(out->data, GUARD, static_cast<size_t>(out->capacity));
  return filter->FetchFrame(0, env);
}

// True when no byte outside the output plane (before its first row, or in
// the 4096 bytes after its last pitch) was written.
::testing::AssertionResult OutsidePlaneIntact(const VideoFrame& out) {
  const int64_t end = out.offset_y + static_cast<int64_t>(out.pitch) * out.height;
  const int64_t checked_end = std::min<int64_t>(out.capacity, end + 4096);
  for (int64_t i = 0; i < checked_end; ++i) {
    if ((i < out.offset_y || i >= end) && out.data[i] != GUARD) {
      return ::testing::AssertionFailure() << "byte " << i - out.offset_y << " from the plane was written";
    }
  }
  return ::testing::AssertionSuccess();
}

const uint8_t* OutLine(const FrameRef& out, int32_t y) { return out->ReadPtr(PLANE_Y) + y * out->pitch; }

const char* MatrixText(int matrix) {
  const char* texts[] = {nullptr, "rec709", "PC.601", "PC.709"};
  return texts[matrix];
}

TEST(ConvertToYuy2Filter, ReportsAtConstructionAndDescribesPackedFrames) {
  const std::string interlaced_height =
      "ConvertToYUY2: Cannot convert from interlaced YV12 if height is not multiple of 4. Use Crop!";
  const std::string odd_height = "ConvertToYUY2: Cannot convert from YV12 if height is not even. Use Crop!";
  const std::string odd_width = "ConvertToYUY2: Image width must be even. Use Crop!";
  const std::string rgb_only = "ConvertToYUY2: invalid \"matrix\" parameter (RGB data only)";
  const std::string unknown =
      "ConvertToYUY2: invalid \"matrix\" parameter (must be matrix=\"Rec709\", \"PC.601\" or \"PC.709\")";
  struct Case {
    int32_t pixel_type;
    int32_t width, height;
    bool interlaced;
    const char* matrix;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {PIXEL_RGB32, 8, 6, false, nullptr, {}},
      {PIXEL_RGB24, 8, 5, true, "Rec709", {}},  // heights matter for planar sources only
      {PIXEL_RGB32, 7, 4, false, nullptr, {odd_width}},
      {PIXEL_RGB24, 8, 4, false, "bt709", {unknown}},
      {PIXEL_YV12, 8, 6, false, nullptr, {}},
      {PIXEL_YV12, 8, 6, true, nullptr, {interlaced_height}},
      {PIXEL_I420, 8, 5, false, nullptr, {odd_height}},
      {PIXEL_I420, 8, 5, true, nullptr, {interlaced_height, odd_height}},
      {PIXEL_YV12, 9, 4, true, nullptr, {odd_width}},
      {PIXEL_I420, 8, 4, false, "PC.601", {rgb_only}},
      {PIXEL_YV12, 8, 4, false, "nonsense", {rgb_only, unknown}},
      {PIXEL_YUY2, 8, 4, false, "rec709", {rgb_only}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.pixel_type << std::dec << " " << c.width << "x" << c.height
                                      << (c.interlaced ? " interlaced" : "") << ", matrix "
                                      << (c.matrix ? c.matrix : "none"));
    ForcedEnvironment env(WORD_HERE);
    const ClipRef child = Still(c.pixel_type, c.width, c.height, 4 * c.width, 2 * c.width);
    ReportCapture capture;
    const ClipRef filter(new ConvertToYUY2(child, c.interlaced, c.matrix, &env));
    EXPECT_THAT(capture.Reports(), ElementsAreArray(c.reports));
    const StreamInfo& in = child->Info();
    const StreamInfo& got = filter->Info();
    EXPECT_EQ(got.pixel_type, PIXEL_YUY2);
    EXPECT_EQ(std::tie(got.width, got.height, got.rate_num, got.rate_den, got.frame_count, got.audio_rate,
                       got.sample_type, got.sample_count, got.channels, got.image_flags),
              std::tie(in.width, in.height, in.rate_num, in.rate_den, in.frame_count, in.audio_rate, in.sample_type,
                       in.sample_count, in.channels, in.image_flags));
  }
}

TEST(ConvertToYuy2Filter, SelectsTheMatrixByNameIgnoringCase) {
  struct Case {
    const char* text;
    int matrix;
  };
  const Case cases[] = {{nullptr, 0},  {"rec709", 1}, {"REC709", 1}, {"Rec709", 1}, {"pc.601", 2}, {"PC.601", 2},
                        {"Pc.709", 3}, {"PC.709", 3}, {"rec601", 0}, {"PC601", 0},  {"", 0}};
  const uint8_t red_pair[8] = {0, 0, 255, 0, 0, 0, 255, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "none");
    ForcedEnvironment env(WORD_PLAIN);
    const ClipRef child = Still(PIXEL_RGB32, 2, 2, 8);
    for (int row = 0; row < 2; ++row) std::memcpy(ChildOf(child).Row(PLANE_Y, row), red_pair, 8);
    ReportCapture capture;
    const ClipRef filter(new ConvertToYUY2(child, false, c.text, &env));
    EXPECT_EQ(capture.Reports().size(), c.text && c.matrix == 0 ? 1u : 0u);
    const FrameRef out = filter->FetchFrame(0, &env);
    uint8_t want[4];
    test::ModelPair(RgbForm::SCALAR, c.matrix, red_pair, red_pair + 4, want);
    EXPECT_EQ(std::memcmp(OutLine(out, 0), want, 4), 0);
  }
}

// Black, white, red and gray 216 through both paths, every matrix, both
// pixel sizes; the fourth byte of 4-byte pixels is ignored.
TEST(ConvertToYuy2Filter, ConvertsBlackWhiteRedAndGrayByEveryMatrix) {
  struct Yuv {
    int y, u, v;
  };
  struct Case {
    uint8_t b, g, r;
    int matrix;
    Yuv scalar, vector;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {16, 128, 128}, {16, 128, 128}},         {0, 0, 0, 1, {16, 128, 128}, {16, 128, 128}},
      {0, 0, 0, 2, {0, 128, 128}, {0, 128, 128}},           {0, 0, 0, 3, {0, 128, 128}, {0, 128, 128}},
      {255, 255, 255, 0, {235, 128, 128}, {235, 128, 128}}, {255, 255, 255, 1, {235, 128, 128}, {235, 128, 128}},
      {255, 255, 255, 2, {255, 128, 128}, {255, 128, 128}}, {255, 255, 255, 3, {255, 128, 128}, {255, 128, 128}},
      {0, 0, 255, 0, {81, 90, 240}, {81, 90, 240}},         {0, 0, 255, 1, {63, 102, 240}, {63, 102, 240}},
      {0, 0, 255, 2, {76, 85, 255}, {76, 85, 255}},         {0, 0, 255, 3, {54, 99, 255}, {54, 99, 255}},
      {216, 216, 216, 0, {202, 128, 127}, {201, 128, 128}}, {216, 216, 216, 1, {202, 128, 127}, {202, 128, 127}},
      {216, 216, 216, 2, {216, 128, 128}, {216, 128, 128}}, {216, 216, 216, 3, {216, 128, 128}, {216, 128, 128}},
  };
  constexpr int32_t WIDTH = 22;  // 11 pairs: whole steps and a tail in every form
  constexpr int32_t HEIGHT = 3;
  for (const Case& c : cases) {
    for (int32_t pixel_type : {PIXEL_RGB24, PIXEL_RGB32}) {
      for (int32_t word : {WORD_PLAIN, WORD_MMX, WORD_ISSE, WORD_SSE2, WORD_AVX2, WORD_AVX512}) {
        if (!test::RunsHere(word)) continue;
        SCOPED_TRACE(::testing::Message() << "B " << int{c.b} << " G " << int{c.g} << " R " << int{c.r}
                                          << ", matrix " << c.matrix << ", pixel type " << std::hex << pixel_type
                                          << ", word " << word);
        const int bytes_per_pixel = pixel_type == PIXEL_RGB32 ? 4 : 3;
        const ClipRef child = Still(pixel_type, WIDTH, HEIGHT, bytes_per_pixel * WIDTH);
        for (int32_t row = 0; row < HEIGHT; ++row) {
          uint8_t* p = ChildOf(child).Row(PLANE_Y, row);
          for (int32_t x = 0; x < WIDTH; ++x) {
            p[bytes_per_pixel * x] = c.b;
            p[bytes_per_pixel * x + 1] = c.g;
            p[bytes_per_pixel * x + 2] = c.r;
          }
        }
        ForcedEnvironment env(word);
        const ClipRef filter(new ConvertToYUY2(child, false, MatrixText(c.matrix), &env));
        const FrameRef out = filter->FetchFrame(0, &env);
        const Yuv& want = (word & CPU_MMX) ? c.vector : c.scalar;
        for (int32_t y = 0; y < HEIGHT; ++y) {
          for (int32_t k = 0; k < WIDTH / 2; ++k) {
            const uint8_t* pair = OutLine(out, y) + 4 * k;
            ASSERT_EQ(pair[0], want.y) << "line " << y << ", pair " << k;
            ASSERT_EQ(pair[1], want.u) << "line " << y << ", pair " << k;
            ASSERT_EQ(pair[2], want.y) << "line " << y << ", pair " << k;
            ASSERT_EQ(pair[3], want.v) << "line " << y << ", pair " << k;
          }
        }
      }
    }
  }
}

// Random frames against the forms' pair rules, with output line y from source
// row height - 1 - y. The pitches include rows with no room after them, where
// the last pair of an odd width would read past the plane: what lies past a
// row's pitch is taken as 0. A child of another format (packed 4:2:2 here)
// takes the scalar form as 3-byte pixels, and so reads past its rows too.
TEST(ConvertToYuy2Rgb, MatchesTheFormOnRandomFramesBottomUp) {
  struct Shape {
    int32_t pixel_type;
    int32_t width, height, pitch;
  };
  const Shape shapes[] = {
      {PIXEL_RGB24, 8, 2, 32},   {PIXEL_RGB24, 7, 3, 21},  {PIXEL_RGB24, 1, 1, 3},    {PIXEL_RGB24, 100, 5, 301},
      {PIXEL_RGB32, 5, 4, 20},   {PIXEL_RGB32, 33, 3, 144}, {PIXEL_RGB32, 40, 6, 163}, {PIXEL_RGB32, 2, 1, 8},
      {PIXEL_YUY2, 6, 2, 12},
  };
  int run = 0;
  for (const Shape& s : shapes) {
    for (int32_t word : {WORD_PLAIN, WORD_MMX, WORD_ISSE, WORD_SSE2, WORD_AVX2, WORD_AVX512}) {
      if (!test::RunsHere(word)) continue;
      const int matrix = run++ % 4;
      const uint32_t seed = static_cast<uint32_t>(run * 977);
      SCOPED_TRACE(::testing::Message() << std::hex << s.pixel_type << std::dec << " " << s.width << "x" << s.height
                                        << ", pitch " << s.pitch << ", word " << word << ", matrix " << matrix
                                        << ", seed " << seed << ", " << test::SeedNote());
      const ClipRef child = Still(s.pixel_type, s.width, s.height, s.pitch, 0, seed);
      ForcedEnvironment env(word);
      const ClipRef filter(new ConvertToYUY2(child, false, MatrixText(matrix), &env));
      const FrameRef out = FetchGuarded(filter, &env);
      EXPECT_EQ(out->pitch, (2 * s.width + 15) / 16 * 16);
      ASSERT_TRUE(OutsidePlaneIntact(*out));
      const int bpp = s.pixel_type == PIXEL_RGB32 ? 4 : 3;
      const bool rgb = s.pixel_type != PIXEL_YUY2;
      const RgbForm form = (word & CPU_MMX) && rgb ? RgbForm::VECTOR : RgbForm::SCALAR;
      for (int32_t y = 0; y < s.height; ++y) {
        const uint8_t* row = ChildOf(child).Row(PLANE_Y, s.height - 1 - y);
        for (int32_t k = 0; 2 * k < s.width; ++k) {
          uint8_t pixels[8] = {};
          std::memcpy(pixels, row + 2 * bpp * k, std::clamp(s.pitch - 2 * bpp * k, 0, 2 * bpp));
          uint8_t want[4];
          test::ModelPair(form, matrix, pixels, pixels + bpp, want);
          ASSERT_EQ(std::memcmp(OutLine(out, y) + 4 * k, want, 4), 0) << "line " << y << ", pair " << k;
        }
      }
    }
  }
}

// Chroma of one output line: rows `near` and `far` of the source blended,
// `near` alone when far is PLAIN, or neutral 128 when near is NEUTRAL.
struct LineRule {
  int near, far;
};
constexpr int PLAIN = -1;
constexpr int NEUTRAL = -2;

int BlendModel(bool fast, int near, int far) {
  const auto average_up = [](int a, int b) { return (a + b + 1) >> 1; };
  return fast ? average_up(std::max(average_up(near, far) - 1, 0), near) : (3 * near + far + 2) >> 2;
}

// Checks output line y against source luma line y and the chroma rule, over
// `groups` groups of 8 pixels.
::testing::AssertionResult LineFollows(const FrameRef& out, StillClip& src, int32_t y, LineRule rule, bool fast,
                                       int groups) {
  const uint8_t* line = OutLine(out, y);
  const uint8_t* luma = src.Row(PLANE_Y, y);
  for (int k = 0; k < 4 * groups; ++k) {
    int want[4] = {luma[2 * k], 128, luma[2 * k + 1], 128};
    for (int c = 0; c < 2; ++c) {
      const int32_t plane = c == 0 ? PLANE_U : PLANE_V;
      if (rule.near == NEUTRAL) continue;
      const int near = src.Row(plane, rule.near)[k];
      want[1 + 2 * c] = rule.far == PLAIN ? near : BlendModel(fast, near, src.Row(plane, rule.far)[k]);
    }
    for (int i = 0; i < 4; ++i) {
      if (line[4 * k + i] != want[i]) {
        return ::testing::AssertionFailure() << "line " << y << " byte " << 4 * k + i << ": " << int{line[4 * k + i]}
                                             << " where " << want[i] << " was expected";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Which chroma rows each line takes, for the usual small heights and for
// heights where the rules would reach past the chroma planes.
TEST(ConvertToYuy2Planar, TakesTheChromaRowsOfEachLine) {
  struct Case {
    int32_t height;
    bool interlaced;
    std::vector<LineRule> lines;
  };
  const Case cases[] = {
      {4, false, {{0, PLAIN}, {0, PLAIN}, {1, PLAIN}, {1, PLAIN}}},
      {6, false, {{0, PLAIN}, {0, PLAIN}, {1, 0}, {1, 2}, {2, PLAIN}, {2, PLAIN}}},
      {8, false, {{0, PLAIN}, {0, PLAIN}, {1, 0}, {1, 2}, {2, 1}, {2, 3}, {3, PLAIN}, {3, PLAIN}}},
      {8, true, {{0, PLAIN}, {1, PLAIN}, {0, PLAIN}, {1, PLAIN}, {2, PLAIN}, {3, PLAIN}, {2, PLAIN}, {3, PLAIN}}},
      {12,
       true,
       {{0, PLAIN}, {1, PLAIN}, {0, PLAIN}, {1, PLAIN}, {2, 0}, {3, 1}, {2, 4}, {3, 5}, {4, PLAIN}, {5, PLAIN},
        {4, PLAIN}, {5, PLAIN}}},
      // Past the planes: a far row that does not exist leaves the near row
      // unblended; a row index before the plane becomes the first row.
      {1, false, {{NEUTRAL, PLAIN}}},
      {2, false, {{0, PLAIN}, {0, PLAIN}}},
      {3, false, {{0, PLAIN}, {0, PLAIN}, {0, PLAIN}}},
      {5, false, {{0, PLAIN}, {0, PLAIN}, {1, 0}, {1, PLAIN}, {1, PLAIN}}},
      {2, true, {{0, PLAIN}, {0, PLAIN}}},
      {6, true, {{0, PLAIN}, {1, PLAIN}, {1, PLAIN}, {2, PLAIN}, {1, PLAIN}, {2, PLAIN}}},
      {10,
       true,
       {{0, PLAIN}, {1, PLAIN}, {0, PLAIN}, {1, PLAIN}, {2, 0}, {3, 1}, {2, 4}, {3, PLAIN}, {3, PLAIN}, {4, PLAIN}}},
  };
  constexpr int32_t WIDTH = 40;  // row length 48 within the pitch: 6 groups
  for (const Case& c : cases) {
    for (int32_t pixel_type : {PIXEL_YV12, PIXEL_I420}) {
      for (int32_t word : {WORD_PLAIN, WORD_MMX, WORD_ISSE, WORD_SSE2, WORD_AVX2}) {
        if (!test::RunsHere(word)) continue;
        SCOPED_TRACE(::testing::Message() << "height " << c.height << (c.interlaced ? " interlaced" : " progressive")
                                          << ", pixel type " << std::hex << pixel_type << ", word " << word);
        const ClipRef child = Still(pixel_type, WIDTH, c.height, 48, 24, static_cast<uint32_t>(c.height));
        ForcedEnvironment env(word);
        const ClipRef filter(new ConvertToYUY2(child, c.interlaced, nullptr, &env));
        const FrameRef out = FetchGuarded(filter, &env);
        ASSERT_TRUE(OutsidePlaneIntact(*out));
        for (int32_t y = 0; y < c.height; ++y) {
          ASSERT_TRUE(LineFollows(out, ChildOf(child), y, c.lines[y], (word & CPU_ISSE) != 0, 6));
        }
      }
    }
  }
}

// The row length is the row size rounded up to 16 where the source pitch
// has room, else the row size; groups of 8 pixels run while they start below
// it. Bytes of a group past the source pitch are taken as 0; output bytes
// after the last group are left alone.
TEST(ConvertToYuy2Planar, ProcessesGroupsUpToTheRowLength) {
  struct Case {
    int32_t width, pitch, pitch_uv;
    int groups;
  };
  const Case cases[] = {{360, 384, 192, 46}, {360, 360, 180, 45}, {356, 368, 184, 46}, {718, 718, 359, 90}};
  for (const Case& c : cases) {
    for (int32_t word : {WORD_PLAIN, WORD_MMX, WORD_ISSE, WORD_SSE2, WORD_AVX2}) {
      if (!test::RunsHere(word)) continue;
      SCOPED_TRACE(::testing::Message() << "width " << c.width << ", pitch " << c.pitch << ", word " << word);
      const ClipRef child = Still(PIXEL_I420, c.width, 4, c.pitch, c.pitch_uv);
      ForcedEnvironment env(word);
      const ClipRef filter(new ConvertToYUY2(child, false, nullptr, &env));
      const FrameRef out = FetchGuarded(filter, &env);
      ASSERT_EQ(out->pitch, (2 * c.width + 31) / 32 * 32);
      ASSERT_TRUE(OutsidePlaneIntact(*out));
      for (int32_t y = 0; y < 4; ++y) {
        const uint8_t* line = OutLine(out, y);
        for (int x = 0; x < 8 * c.groups; ++x) {
          const int luma = x < c.pitch ? ChildOf(child).Row(PLANE_Y, y)[x] : 0;
          const int32_t plane = x % 2 == 0 ? PLANE_U : PLANE_V;
          const int k = x / 2;
          const int chroma = k < c.pitch_uv ? ChildOf(child).Row(plane, y / 2)[k] : 0;
          ASSERT_EQ(line[2 * x], luma) << "line " << y << ", pixel " << x;
          ASSERT_EQ(line[2 * x + 1], chroma) << "line " << y << ", pixel " << x;
        }
        for (int i = 16 * c.groups; i < out->pitch; ++i) ASSERT_EQ(line[i], GUARD) << "line " << y << ", byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace zf
