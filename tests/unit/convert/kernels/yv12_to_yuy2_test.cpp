/*
 * Runs kernels that weave a luma row and U and V rows into packed Y U Y V lines and compares the
 * result with per-byte rules. Some kernels copy chroma from one row, others blend a near and a far
 * row; KernelCase hides the two signatures behind Run, so the same test bodies serve both. Random
 * planes check layout, bounds and alignment, an exhaustive run covers each pair of chroma values,
 * and fixed examples pin the blends to literal numbers. The fixed examples have a fixture of their
 * own because they hold for blends only.
 */
#include "convert/kernels/yv12_to_yuy2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "framework/cpu_features.h"
#include "kernel_check.h"

namespace zf {
namespace {

using test::ExactSource;
using test::GuardedPlane;
using test::WITH_AVX2;

// Selects the rule in Model. PLAIN takes the near chroma unchanged and ignores far.
enum class Form { PLAIN, BLEND_EXACT, BLEND_FAST };

// The rules, written per byte.
int AverageUp(int a, int b) { return (a + b + 1) >> 1; }
// The sum stays within 1022, so the result fits a byte without clamping. For (255, 0) it is 767 >>
// 2 = 191.
int BlendExact(int near, int far) { return (3 * near + far + 2) >> 2; }
// The one taken off between the averages offsets their upward rounding: (10, 13) goes 12, 11, then
// (11 + 10 + 1) >> 1 = 11. It can end one below the exact blend, as (0, 2) does with 0 against 1.
int BlendFast(int near, int far) { return AverageUp(std::max(AverageUp(near, far) - 1, 0), near); }

int Model(Form form, int near, int far) {
  switch (form) {
    case Form::PLAIN:
      return near;
    case Form::BLEND_EXACT:
      return BlendExact(near, far);
    case Form::BLEND_FAST:
      return BlendFast(near, far);
  }
  // Only a value outside the enumerators would arrive here.
  return -1;
}

// One kernel: `plain` for the copied form, `blend` for the blends.
struct KernelCase {
  const char* name;
  // Exactly one of `plain` and `blend` is set in each table row. Run chooses by `plain` alone, so
  // a row with neither would call through a null pointer.
  Yv12ToYuy2RowFn plain;
  Yv12ToYuy2BlendRowFn blend;
  Form form;
  int32_t needs;  // what its instructions need on this machine
  // GoogleTest finds this by argument-dependent lookup and prints the kernel's name for the
  // parameter; otherwise it would dump the struct's raw bytes.
  friend void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.name; }

  // Takes the arguments of both signatures; for a copying kernel the far rows are dropped.
  void Run(const uint8_t* y, const uint8_t* near_u, const uint8_t* far_u, const uint8_t* near_v,
           const uint8_t* far_v, uint8_t* dst, int groups) const {
    if (plain) {
      plain(y, near_u, near_v, dst, groups);
    } else {
      blend(y, near_u, far_u, near_v, far_v, dst, groups);
    }
  }
};

// The pointer that is set and the form have to agree, since Run follows the first and Model the
// second.
const KernelCase PLAIN_CASES[] = {
    {"Yv12ToYuy2Row_C", Yv12ToYuy2Row_C, nullptr, Form::PLAIN, 0},
    {"Yv12ToYuy2Row_MMX", Yv12ToYuy2Row_MMX, nullptr, Form::PLAIN, CPU_MMX},
    {"Yv12ToYuy2Row_SSE2", Yv12ToYuy2Row_SSE2, nullptr, Form::PLAIN, CPU_SSE2},
    {"Yv12ToYuy2Row_AVX2", Yv12ToYuy2Row_AVX2, nullptr, Form::PLAIN, CPU_SSE2 | WITH_AVX2},
};

// Kept apart from the copying kernels because this table feeds two suites, one of which has no
// expected values for a copy.
const KernelCase BLEND_CASES[] = {
    {"Yv12ToYuy2BlendExactRow_C", nullptr, Yv12ToYuy2BlendExactRow_C, Form::BLEND_EXACT, 0},
    {"Yv12ToYuy2BlendExactRow_MMX", nullptr, Yv12ToYuy2BlendExactRow_MMX, Form::BLEND_EXACT, CPU_MMX},
    {"Yv12ToYuy2BlendFastRow_ISSE", nullptr, Yv12ToYuy2BlendFastRow_ISSE, Form::BLEND_FAST, CPU_MMX | CPU_ISSE},
    {"Yv12ToYuy2BlendFastRow_SSE2", nullptr, Yv12ToYuy2BlendFastRow_SSE2, Form::BLEND_FAST, CPU_SSE2},
    {"Yv12ToYuy2BlendFastRow_AVX2", nullptr, Yv12ToYuy2BlendFastRow_AVX2, Form::BLEND_FAST, CPU_SSE2 | WITH_AVX2},
};

// A plane sized exactly to what the kernels read: `height` rows of `row`
// bytes, `pitch` apart.
struct SourcePlane {
  // Inside the initialisers `pitch` means the parameter, so the size of `bytes` does not depend on
  // member order. The last row has no gap after it, and height must be at least 1.
  SourcePlane(int row, int height, int pitch, uint32_t seed)
      : pitch(pitch), bytes(static_cast<size_t>(pitch) * (height - 1) + row, seed) {}
  const uint8_t* Row(int y) { return bytes.Data() + static_cast<size_t>(y) * pitch; }

  int pitch;
  ExactSource bytes;
};

// Instantiated once per table below, so its tests run on copying and blending kernels alike.
class Yv12ToYuy2KernelTest : public ::testing::TestWithParam<KernelCase> {};

// Group counts to twice the widest step (8 groups) plus one and frame
// widths; heights 1 to 6 and 11; every destination misalignment; odd gaps
// after the rows of every plane.
TEST_P(Yv12ToYuy2KernelTest, FollowsItsRuleOnRandomPlanes) {
  const KernelCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  const int heights[] = {1, 2, 3, 4, 5, 6, 11};
  for (int groups : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 45, 90, 91}) {
    for (int misalign = 0; misalign < 16; ++misalign) {
      // Rotates through the heights instead of multiplying the number of runs. Sixteen
      // misalignments in a row reach all seven heights for each group count; groups 5 with
      // misalign 3 takes index 1, height 2.
      const int height = heights[(groups + misalign) % 7];
      // Gives 1, 3, 5 or 7. An odd gap after a row of 16-byte groups shifts the alignment of each
      // following destination row.
      const int gap = 2 * (misalign % 4) + 1;
      const uint32_t seed = static_cast<uint32_t>(groups * 7919 + misalign * 131 + height);
      SCOPED_TRACE(::testing::Message() << "groups " << groups << ", height " << height << ", misalign "
                                        << misalign << ", gap " << gap << ", seed " << seed << ", " << test::SeedNote());
      // A group reads 8 luma bytes and 4 each of U and V to write 16. The five planes use
      // consecutive seeds, so a mix-up between them shows in the output.
      SourcePlane y(8 * groups, height, 8 * groups + gap, seed);
      SourcePlane near_u(4 * groups, height, 4 * groups + gap + 2, seed + 1);
      SourcePlane far_u(4 * groups, height, 4 * groups + gap + 2, seed + 2);
      SourcePlane near_v(4 * groups, height, 4 * groups + gap + 2, seed + 3);
      SourcePlane far_v(4 * groups, height, 4 * groups + gap + 2, seed + 4);
      const int writable = 16 * groups;
      GuardedPlane got(writable, height, writable + gap, misalign);
      GuardedPlane want(writable, height, writable + gap, 0);
      for (int line = 0; line < height; ++line) {
        c.Run(y.Row(line), near_u.Row(line), far_u.Row(line), near_v.Row(line), far_v.Row(line), got.Row(line),
              groups);
        uint8_t* w = want.Row(line);
        // Here k counts pixel pairs, four to a group. For k = 3, bytes 12 to 15 are luma 6, U 3,
        // luma 7 and V 3.
        for (int k = 0; k < 4 * groups; ++k) {
          w[4 * k] = y.Row(line)[2 * k];
          w[4 * k + 1] = static_cast<uint8_t>(Model(c.form, near_u.Row(line)[k], far_u.Row(line)[k]));
          w[4 * k + 2] = y.Row(line)[2 * k + 1];
          w[4 * k + 3] = static_cast<uint8_t>(Model(c.form, near_v.Row(line)[k], far_v.Row(line)[k]));
        }
      }
      ASSERT_TRUE(got.GuardsIntact());
      ASSERT_TRUE(got.SameBytes(want));
    }
  }
}

// Every pair of byte values, as near and far of U and as far and near of V.
TEST_P(Yv12ToYuy2KernelTest, FollowsItsRuleOnEveryPairOfValues) {
  const KernelCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  constexpr int SAMPLES = 256 * 256;
  // A group consumes four chroma samples, so 65536 pairs need 16384 groups.
  constexpr int GROUPS = SAMPLES / 4;
  ExactSource y(2 * SAMPLES, 7);
  ExactSource low(SAMPLES, 0);
  ExactSource high(SAMPLES, 0);
  for (int i = 0; i < SAMPLES; ++i) {
    // The cast keeps the low eight bits, so `low` and `high` together spell the index: 515 is
    // stored as 3 and 2.
    low.Data()[i] = static_cast<uint8_t>(i);
    high.Data()[i] = static_cast<uint8_t>(i >> 8);
  }
  std::vector<uint8_t> out(4 * SAMPLES);
  // U and V get the two planes in opposite roles. At index 515, U blends near 3 with far 2 and V
  // near 2 with far 3, so exchanged planes give wrong values wherever the order matters.
  c.Run(y.Data(), low.Data(), high.Data(), high.Data(), low.Data(), out.data(), GROUPS);
  for (int i = 0; i < SAMPLES; ++i) {
    const int a = i & 255;
    const int b = i >> 8;
    // Only chroma is compared here; luma placement is covered by the random planes.
    ASSERT_EQ(out[4 * i + 1], Model(c.form, a, b)) << "U near " << a << ", far " << b;
    ASSERT_EQ(out[4 * i + 3], Model(c.form, b, a)) << "V near " << b << ", far " << a;
  }
}

// The two instantiations of this suite need different prefixes, which also separate copies from
// blends in test names.
INSTANTIATE_TEST_SUITE_P(Plain, Yv12ToYuy2KernelTest, ::testing::ValuesIn(PLAIN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Blend, Yv12ToYuy2KernelTest, ::testing::ValuesIn(BLEND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Inherits the parameter type but not the base's tests. On the base fixture the fixed pairs would
// also run for copying kernels, which return 255 for (255, 0), not 191.
class Yv12ToYuy2BlendTest : public Yv12ToYuy2KernelTest {};

// Known pairs with fixed blends, on every chroma sample of a line of 15 groups (a
// step of eight, one of two and a single group in the widest kernels).
TEST_P(Yv12ToYuy2BlendTest, KnownPairsGiveFixedBlendsOnEverySample) {
  const KernelCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  struct Example {
    int near, far;
    int exact, fast;
  };
  // Only (0, 2) separates the exact blend from the fast one; (255, 0) and (0, 255) catch swapped
  // rows.
  const Example examples[] = {{255, 0, 191, 191}, {0, 2, 1, 0}, {0, 255, 64, 64}, {10, 13, 11, 11}};
  constexpr int GROUPS = 15;
  for (const Example& e : examples) {
    SCOPED_TRACE(::testing::Message() << "near " << e.near << ", far " << e.far);
    ExactSource y(8 * GROUPS, 3);
    std::vector<uint8_t> near(4 * GROUPS, static_cast<uint8_t>(e.near));
    std::vector<uint8_t> far(4 * GROUPS, static_cast<uint8_t>(e.far));
    std::vector<uint8_t> out(16 * GROUPS);
    c.Run(y.Data(), near.data(), far.data(), near.data(), far.data(), out.data(), GROUPS);
    // Anything but BLEND_EXACT is taken as the fast blend, which holds for the rows of
    // BLEND_CASES.
    const int expected = c.form == Form::BLEND_EXACT ? e.exact : e.fast;
    for (int k = 0; k < 4 * GROUPS; ++k) {
      ASSERT_EQ(out[4 * k + 1], expected) << "U sample " << k;
      ASSERT_EQ(out[4 * k + 3], expected) << "V sample " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blend, Yv12ToYuy2BlendTest, ::testing::ValuesIn(BLEND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf
