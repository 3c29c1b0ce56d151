/*
 * Runs kernels that take the luma and chroma bytes out of packed 4:2:2 lines and compares them
 * with per-byte reference rules. Byte order in a line is Y U Y V, and one group is 16 such bytes,
 * giving 8 luma, 4 U and 4 V samples. Two tables of kernels feed two parameterised suites, one for
 * luma copies and one for chroma mixed from a near and a far line. Shapes supplies the sizes, the
 * sources hold no byte more than a kernel may read, and guarded destinations show stray writes. A
 * last test compares the two blend rules with each other, without a kernel.
 */
#include "convert/kernels/yuy2_to_yv12.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/cpu_features.h"
#include "kernel_check.h"

namespace zf {
namespace {

using test::ExactSource;
using test::GuardedPlane;
using test::WITH_AVX2;

// Ties each chroma kernel to the rule it must follow, so one test body can check them through
// Model.
enum class Form { AVERAGE_UP, BLEND_EXACT, BLEND_FAST };

// The rules, written per byte.
int AverageUp(int a, int b) { return (a + b + 1) >> 1; }
// Weighs near three to one, and the 2 rounds to the nearest with halves going up: (10, 13) gives
// 45 >> 2 = 11. The largest sum is 1022, which still shifts down to 255.
int BlendExact(int near, int far) { return (3 * near + far + 2) >> 2; }
// Two rounding averages in a row would drift upwards, so one is taken off between them. For (0, 2)
// the steps are 1, 0, 0, where the exact rule gives 1. Only the pair (0, 0) reaches the clamp.
int BlendFast(int near, int far) { return AverageUp(std::max(AverageUp(near, far) - 1, 0), near); }

int Model(Form form, int near, int far) {
  switch (form) {
    case Form::AVERAGE_UP:
      return AverageUp(near, far);
    case Form::BLEND_EXACT:
      return BlendExact(near, far);
    case Form::BLEND_FAST:
      return BlendFast(near, far);
  }
  // No enumerator gets here; a new Form needs its own case above, or its expected bytes would all
  // become 255 after the cast.
  return -1;
}

struct LumaCase {
  const char* name;
  LumaRowFn kernel;
  int32_t needs;  // what its instructions need on this machine
};

struct ChromaCase {
  const char* name;
  ChromaRowFn kernel;
  Form form;
  int32_t needs;
};

// The name doubles as the test's suffix, so it must be unique and made of letters, digits and
// underscores. A new kernel needs only a row here to be tested.
const LumaCase LUMA_CASES[] = {
    {"Yuy2LumaRow_C", Yuy2LumaRow_C, 0},
    {"Yuy2LumaRow_MMX", Yuy2LumaRow_MMX, CPU_MMX},
    {"Yuy2LumaRow_SSE2", Yuy2LumaRow_SSE2, CPU_SSE2},
    {"Yuy2LumaRow_AVX2", Yuy2LumaRow_AVX2, CPU_SSE2 | WITH_AVX2},
};

// The form must match the rule the kernel implements, since it picks the expected values. The fast
// blend has no C row, so BlendFast above is its only plain statement here.
const ChromaCase CHROMA_CASES[] = {
    {"AverageUpRow_C", AverageUpRow_C, Form::AVERAGE_UP, 0},
    {"AverageUpRow_MMX", AverageUpRow_MMX, Form::AVERAGE_UP, CPU_MMX},
    {"AverageUpRow_ISSE", AverageUpRow_ISSE, Form::AVERAGE_UP, CPU_MMX | CPU_ISSE},
    {"AverageUpRow_SSE2", AverageUpRow_SSE2, Form::AVERAGE_UP, CPU_SSE2},
    {"AverageUpRow_AVX2", AverageUpRow_AVX2, Form::AVERAGE_UP, CPU_SSE2 | WITH_AVX2},
    {"BlendExactRow_C", BlendExactRow_C, Form::BLEND_EXACT, 0},
    {"BlendExactRow_MMX", BlendExactRow_MMX, Form::BLEND_EXACT, CPU_MMX},
    {"BlendExactRow_SSE2", BlendExactRow_SSE2, Form::BLEND_EXACT, CPU_SSE2},
    {"BlendExactRow_AVX2", BlendExactRow_AVX2, Form::BLEND_EXACT, CPU_SSE2 | WITH_AVX2},
    {"BlendFastRow_ISSE", BlendFastRow_ISSE, Form::BLEND_FAST, CPU_MMX | CPU_ISSE},
    {"BlendFastRow_SSE2", BlendFastRow_SSE2, Form::BLEND_FAST, CPU_SSE2},
    {"BlendFastRow_AVX2", BlendFastRow_AVX2, Form::BLEND_FAST, CPU_SSE2 | WITH_AVX2},
};

// Row lengths up to twice the widest step (4 groups) plus one, and frame
// widths; a few lines; odd source and destination pitches; every
// destination misalignment.
struct Shape {
  int groups;
  int height;
  int pitch_gap;  // bytes between the rows, source and destination
  int misalign;
  uint32_t seed;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  // A count of 0 checks that nothing is written for an empty row. A group covers 8 pixels, so 90
  // groups make a line of 720.
  for (int groups : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 45, 90, 91}) {
    for (int height : {1, 2, 3, 6}) {
      for (int misalign = 0; misalign < 16; ++misalign) {
        const int pitch_gap = (misalign % 3) * 5;  // 0, 5 or 10
        // The factors keep seeds distinct: height and misalignment together add at most 801, less
        // than one step of groups. Groups 1, height 2, misalign 3 gives 7919 + 262 + 3 = 8184.
        const uint32_t seed = static_cast<uint32_t>(groups * 7919 + height * 131 + misalign);
        shapes.push_back({groups, height, pitch_gap, misalign, seed});
      }
    }
  }
  return shapes;
}

// Goes into the trace of a failing assertion, which then names the shape and seed needed to repeat
// it.
std::string Describe(const Shape& s) {
  return "groups " + std::to_string(s.groups) + ", height " + std::to_string(s.height) + ", pitch gap " +
         std::to_string(s.pitch_gap) + ", misalign " + std::to_string(s.misalign) + ", seed " +
         std::to_string(s.seed) + ", " + test::SeedNote();
}

// A source plane sized exactly to what the kernels read: `height` lines of
// 16 x groups bytes.
struct SourcePlane {
  // The last line carries no gap: 1 group, height 3 and gap 5 give a pitch of 21 and 2 * 21 + 16 =
  // 58 bytes. Height must be at least 1, or the size computation wraps.
  SourcePlane(const Shape& s, uint32_t seed)
      : pitch(16 * s.groups + s.pitch_gap),
        bytes(static_cast<size_t>(pitch) * (s.height - 1) + 16 * s.groups, seed) {}
  const uint8_t* Line(int y) { return bytes.Data() + static_cast<size_t>(y) * pitch; }

  // Must stay declared before `bytes`: members are initialised in declaration order, and the size
  // of `bytes` is computed from this one.
  int pitch;
  ExactSource bytes;
};

// A destination pitch of at least one byte, which the guarded plane needs.
int DestinationPitch(int writable, const Shape& s) { return std::max(writable + s.pitch_gap, 1); }

class Yuy2ToYv12LumaTest : public ::testing::TestWithParam<LumaCase> {};

TEST_P(Yuy2ToYv12LumaTest, CopiesEveryOtherByteOfRandomLines) {
  const LumaCase& c = GetParam();
  // Has to come before the first kernel call, because an instruction the processor lacks would end
  // the whole test program instead of failing one test.
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(Describe(s));
    SourcePlane src(s, s.seed);
    const int writable = 8 * s.groups;
    const int pitch = DestinationPitch(writable, s);
    GuardedPlane got(writable, s.height, pitch, s.misalign);
    GuardedPlane want(writable, s.height, pitch, s.misalign);
    for (int y = 0; y < s.height; ++y) {
      c.kernel(src.Line(y), got.Row(y), s.groups);
      // Luma sits at the even bytes, so sample 3 comes from byte 6.
      for (int x = 0; x < writable; ++x) want.Row(y)[x] = src.Line(y)[2 * x];
    }
    // Checked once all rows are written, and before the contents, so a write outside the rows is
    // reported as such.
    ASSERT_TRUE(got.GuardsIntact());
    ASSERT_TRUE(got.SameBytes(want));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Yuy2ToYv12LumaTest, ::testing::ValuesIn(LUMA_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class Yuy2ToYv12ChromaTest : public ::testing::TestWithParam<ChromaCase> {};

TEST_P(Yuy2ToYv12ChromaTest, FollowsItsRuleOnRandomLines) {
  const ChromaCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(Describe(s));
    SourcePlane near(s, s.seed);
    // The inverted seed gives the far line its own contents. With equal lines each rule returns
    // the common value, and a kernel that swapped near and far would go unnoticed.
    SourcePlane far(s, ~s.seed);
    const int writable = 4 * s.groups;
    const int pitch = DestinationPitch(writable, s);
    GuardedPlane got_u(writable, s.height, pitch, s.misalign);
    // U and V never share a misalignment within a shape, yet V still passes through all sixteen: 9
    // becomes 0, for instance.
    GuardedPlane got_v(writable, s.height, pitch, (s.misalign + 7) % 16);
    GuardedPlane want_u(writable, s.height, pitch, 0);
    GuardedPlane want_v(writable, s.height, pitch, 0);
    for (int y = 0; y < s.height; ++y) {
      c.kernel(near.Line(y), far.Line(y), got_u.Row(y), got_v.Row(y), s.groups);
      for (int k = 0; k < writable; ++k) {
        // Each four bytes hold one U at offset 1 and one V at offset 3, so sample 2 is read from
        // bytes 9 and 11 of both lines.
        want_u.Row(y)[k] = static_cast<uint8_t>(Model(c.form, near.Line(y)[4 * k + 1], far.Line(y)[4 * k + 1]));
        want_v.Row(y)[k] = static_cast<uint8_t>(Model(c.form, near.Line(y)[4 * k + 3], far.Line(y)[4 * k + 3]));
      }
    }
    ASSERT_TRUE(got_u.GuardsIntact());
    ASSERT_TRUE(got_v.GuardsIntact());
    ASSERT_TRUE(got_u.SameBytes(want_u));
    ASSERT_TRUE(got_v.SameBytes(want_v));
  }
}

// Known pairs with fixed results, on every chroma sample of a line of 7 groups (a
// step of four, one of two and a single group in the widest kernels).
TEST_P(Yuy2ToYv12ChromaTest, KnownPairsGiveFixedChromaOnEverySample) {
  const ChromaCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  struct Example {
    int near, far;
    int average_up, blend_exact, blend_fast;
  };
  // The pair (0, 2) tells the two blends apart, and (0, 255) against (255, 0) shows which line has
  // the greater weight. For (255, 0) the fast blend goes 128, 127, then (127 + 255 + 1) >> 1 =
  // 191.
  const Example examples[] = {
      {10, 13, 12, 11, 11},    {0, 255, 128, 64, 64}, {255, 0, 128, 191, 191},
      {0, 2, 1, 1, 0},         {255, 255, 255, 255, 255}, {0, 0, 0, 0, 0},
  };
  constexpr int GROUPS = 7;
  for (const Example& e : examples) {
    SCOPED_TRACE(::testing::Message() << "near " << e.near << ", far " << e.far);
    ExactSource near(16 * GROUPS, 1);
    ExactSource far(16 * GROUPS, 2);
    for (int k = 0; k < 4 * GROUPS; ++k) {
      // Only chroma positions are overwritten. The luma bytes keep their fill, so a kernel picking
      // the wrong offsets has little chance of matching.
      near.Data()[4 * k + 1] = near.Data()[4 * k + 3] = static_cast<uint8_t>(e.near);
      far.Data()[4 * k + 1] = far.Data()[4 * k + 3] = static_cast<uint8_t>(e.far);
    }
    std::vector<uint8_t> u(4 * GROUPS), v(4 * GROUPS);
    c.kernel(near.Data(), far.Data(), u.data(), v.data(), GROUPS);
    const int expected = c.form == Form::AVERAGE_UP    ? e.average_up
                         : c.form == Form::BLEND_EXACT ? e.blend_exact
                                                       : e.blend_fast;
    for (int k = 0; k < 4 * GROUPS; ++k) {
      ASSERT_EQ(u[k], expected) << "U sample " << k;
      ASSERT_EQ(v[k], expected) << "V sample " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Yuy2ToYv12ChromaTest, ::testing::ValuesIn(CHROMA_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Over all pairs of byte values, the faster blend is never above the exact
// one and one below it for a quarter of the pairs: the model matches the
// rule it stands for.
TEST(Yuy2ToYv12BlendModels, FastBlendIsOneBelowExactForAQuarterOfPairs) {
  int below = 0;
  for (int near = 0; near < 256; ++near) {
    for (int far = 0; far < 256; ++far) {
      // The exact rule equals near + ((far - near + 2) >> 2) and the fast one near + ((far - near
      // + 1) >> 2). They part only where far - near leaves 2 modulo 4, as in (0, 2).
      const int difference = BlendExact(near, far) - BlendFast(near, far);
      ASSERT_TRUE(difference == 0 || difference == 1) << near << ", " << far;
      // The assertion above limits each difference to 0 or 1, which makes this sum a count; a -1
      // could otherwise cancel a 1.
      below += difference;
    }
  }
  EXPECT_EQ(below, 65536 / 4);
}

}  // namespace
}  // namespace zf
