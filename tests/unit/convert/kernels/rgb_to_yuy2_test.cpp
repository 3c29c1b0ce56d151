/*
 * Checks the row kernels that turn packed RGB into YUY2 by running each one on random rows and
 * comparing every output byte with a per-pair model. The case table pairs a kernel with the
 * arithmetic form it has to match, and the one parameterized test body serves them all. Kernel and
 * model read the same source rows but write to separate guarded planes, which are compared once
 * all rows are done.
 */
#include "convert/kernels/rgb_to_yuy2.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "convert/rgb_to_yuy2_model.h"
#include "framework/cpu_features.h"
#include "kernel_check.h"

namespace zf {
namespace {

using test::ExactSource;
using test::GuardedPlane;
using test::WITH_AVX2;
using test::WITH_AVX512;
using test::RgbForm;

struct KernelCase {
  const char* name;
  RgbToYuy2RowFn kernel;
  // Selects the model's arithmetic, so scalar and vector kernels are each held to their own form.
  RgbForm form;
  int bytes_per_pixel;
  int32_t needs;  // what its instructions need on this machine
  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
  // raw bytes.
  friend void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.name; }
};

const KernelCase KERNEL_CASES[] = {
    {"Rgb24ToYuy2ScalarRow_C", Rgb24ToYuy2ScalarRow_C, RgbForm::SCALAR, 3, 0},
    {"Rgb32ToYuy2ScalarRow_C", Rgb32ToYuy2ScalarRow_C, RgbForm::SCALAR, 4, 0},
    {"Rgb24ToYuy2VectorRow_MMX", Rgb24ToYuy2VectorRow_MMX, RgbForm::VECTOR, 3, CPU_MMX},
    {"Rgb32ToYuy2VectorRow_MMX", Rgb32ToYuy2VectorRow_MMX, RgbForm::VECTOR, 4, CPU_MMX},
    {"Rgb24ToYuy2VectorRow_SSE2", Rgb24ToYuy2VectorRow_SSE2, RgbForm::VECTOR, 3, CPU_SSE2},
    {"Rgb32ToYuy2VectorRow_SSE2", Rgb32ToYuy2VectorRow_SSE2, RgbForm::VECTOR, 4, CPU_SSE2},
    {"Rgb24ToYuy2VectorRow_AVX2", Rgb24ToYuy2VectorRow_AVX2, RgbForm::VECTOR, 3, CPU_SSE2 | WITH_AVX2},
    {"Rgb32ToYuy2VectorRow_AVX2", Rgb32ToYuy2VectorRow_AVX2, RgbForm::VECTOR, 4, CPU_SSE2 | WITH_AVX2},
    {"Rgb24ToYuy2VectorRow_AVX512", Rgb24ToYuy2VectorRow_AVX512, RgbForm::VECTOR, 3,
     CPU_SSE2 | WITH_AVX2 | WITH_AVX512},
    {"Rgb32ToYuy2VectorRow_AVX512", Rgb32ToYuy2VectorRow_AVX512, RgbForm::VECTOR, 4,
     CPU_SSE2 | WITH_AVX2 | WITH_AVX512},
};

class RgbToYuy2KernelTest : public ::testing::TestWithParam<KernelCase> {};

// Pair counts to twice the widest step (8 pairs) plus one and frame widths;
// heights 1 to 6 and 11; every destination misalignment and matrix; odd gaps
// after the rows.
TEST_P(RgbToYuy2KernelTest, FollowsItsFormOnRandomPlanes) {
  const KernelCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  const int heights[] = {1, 2, 3, 4, 5, 6, 11};
  const int pair_bytes = 2 * c.bytes_per_pixel;
  // With 0 pairs the kernel must write nothing, which the guards check.
  for (int pairs : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 180, 181}) {
    for (int misalign = 0; misalign < 16; ++misalign) {
      // Height, matrix and gap derive from the loop counters instead of adding loops. Pairs 5 and
      // misalign 6 give height 5 (index 11 % 7 = 4), matrix 3 and gap 5.
      const int height = heights[(pairs + misalign) % 7];
      const int matrix = (misalign + pairs) % 4;
      const int gap = 2 * (misalign % 4) + 1;
      const uint32_t seed = static_cast<uint32_t>(pairs * 7919 + misalign * 131 + height);
      SCOPED_TRACE(::testing::Message() << "pairs " << pairs << ", height " << height << ", misalign " << misalign
                                        << ", matrix " << matrix << ", gap " << gap << ", seed " << seed << ", " << test::SeedNote());
      const int src_pitch = pairs * pair_bytes + gap;
      // The last row carries no gap, so the source ends at its final pixel. With 5 pairs of 24-bit
      // pixels, height 5 and gap 5, that is 35 * 4 + 30 = 170 bytes.
      ExactSource src(static_cast<size_t>(src_pitch) * (height - 1) + pairs * pair_bytes, seed);
      const int writable = 4 * pairs;
      GuardedPlane got(writable, height, writable + gap, misalign);
      GuardedPlane want(writable, height, writable + gap, 0);
      for (int line = 0; line < height; ++line) {
        const uint8_t* row = src.Data() + static_cast<size_t>(line) * src_pitch;
        c.kernel(row, got.Row(line), pairs, matrix);
        for (int k = 0; k < pairs; ++k) {
          const uint8_t* left = row + k * pair_bytes;
          test::ModelPair(c.form, matrix, left, left + c.bytes_per_pixel, want.Row(line) + 4 * k);
        }
      }
      ASSERT_TRUE(got.GuardsIntact());
      ASSERT_TRUE(got.SameBytes(want));
    }
  }
}

// GoogleTest needs unique test names of letters, digits and underscores, so each table name must
// stay a plain identifier.
INSTANTIATE_TEST_SUITE_P(Forms, RgbToYuy2KernelTest, ::testing::ValuesIn(KERNEL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf
