// The two-row RGB kernels that go straight to planar 4:2:0, against the two
// steps they stand for: the vector form's packed pair of each row, then its
// luma taken out and its chroma averaged up between the rows.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

#include "convert/convert_to_yuy2.h"
#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/rgb_to_yv12.h"
#include "convert/rgb_to_yuy2_model.h"
#include "framework/cpu_features.h"
#include "kernel_check.h"

namespace zf {
namespace {

using test::ExactSource;
using test::GuardedPlane;
using test::WITH_AVX2;
using test::WITH_AVX512;

struct RowsCase {
  const char* name;
  RgbToYv12RowsFn kernel;
  int bytes_per_pixel;
  int32_t needs;  // what its instructions need on this machine
  friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
};

const RowsCase ROWS_CASES[] = {
    {"Rgb24ToYv12VectorRows_SSE2", Rgb24ToYv12VectorRows_SSE2, 3, CPU_SSE2},
    {"Rgb32ToYv12VectorRows_SSE2", Rgb32ToYv12VectorRows_SSE2, 4, CPU_SSE2},
    {"Rgb24ToYv12VectorRows_AVX2", Rgb24ToYv12VectorRows_AVX2, 3, CPU_SSE2 | WITH_AVX2},
    {"Rgb32ToYv12VectorRows_AVX2", Rgb32ToYv12VectorRows_AVX2, 4, CPU_SSE2 | WITH_AVX2},
    {"Rgb24ToYv12VectorRows_AVX512", Rgb24ToYv12VectorRows_AVX512, 3, CPU_SSE2 | WITH_AVX2 | WITH_AVX512},
    {"Rgb32ToYv12VectorRows_AVX512", Rgb32ToYv12VectorRows_AVX512, 4, CPU_SSE2 | WITH_AVX2 | WITH_AVX512},
};

class RgbToYv12RowsTest : public ::testing::TestWithParam<RowsCase> {};

// Pair counts to twice the widest step (32 pairs) plus one and a frame
// width; every destination misalignment and matrix.
TEST_P(RgbToYv12RowsTest, GiveThePackedFormTakenApart) {
  const RowsCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  const int pair_bytes = 2 * c.bytes_per_pixel;
  for (int pairs = 0; pairs <= 65; pairs += pairs < 36 ? 1 : 29) {
    for (int misalign = 0; misalign < 16; ++misalign) {
      const int matrix = (pairs + misalign) % 4;
      const uint32_t seed = static_cast<uint32_t>(pairs * 7919 + misalign * 131 + 7);
      SCOPED_TRACE(::testing::Message() << "pairs " << pairs << ", misalign " << misalign << ", matrix " << matrix
                                        << ", seed " << seed << ", " << test::SeedNote());
      ExactSource upper(static_cast<size_t>(pairs) * pair_bytes, seed);
      ExactSource lower(static_cast<size_t>(pairs) * pair_bytes, seed + 1);
      GuardedPlane luma(2 * pairs, 2, 2 * pairs + 5, misalign);
      GuardedPlane u(pairs, 1, pairs + 1, (misalign + 3) % 16);
      GuardedPlane v(pairs, 1, pairs + 1, (misalign + 9) % 16);
      c.kernel(upper.Data(), lower.Data(), luma.Row(0), luma.Row(1), u.Row(0), v.Row(0), pairs, matrix, 0);

      GuardedPlane want_luma(2 * pairs, 2, 2 * pairs + 5, 0);
      GuardedPlane want_u(pairs, 1, pairs + 1, 0);
      GuardedPlane want_v(pairs, 1, pairs + 1, 0);
      for (int k = 0; k < pairs; ++k) {
        uint8_t up[4];
        uint8_t down[4];
        const uint8_t* a = upper.Data() + k * pair_bytes;
        const uint8_t* b = lower.Data() + k * pair_bytes;
        test::ModelPair(test::RgbForm::VECTOR, matrix, a, a + c.bytes_per_pixel, up);
        test::ModelPair(test::RgbForm::VECTOR, matrix, b, b + c.bytes_per_pixel, down);
        want_luma.Row(0)[2 * k] = up[0];
        want_luma.Row(0)[2 * k + 1] = up[2];
        want_luma.Row(1)[2 * k] = down[0];
        want_luma.Row(1)[2 * k + 1] = down[2];
        want_u.Row(0)[k] = static_cast<uint8_t>((up[1] + down[1] + 1) >> 1);
        want_v.Row(0)[k] = static_cast<uint8_t>((up[3] + down[3] + 1) >> 1);
      }
      ASSERT_TRUE(luma.GuardsIntact());
      ASSERT_TRUE(u.GuardsIntact());
      ASSERT_TRUE(v.GuardsIntact());
      ASSERT_TRUE(luma.SameBytes(want_luma));
      ASSERT_TRUE(u.SameBytes(want_u));
      ASSERT_TRUE(v.SameBytes(want_v));
    }
  }
}

// One row passed as both rows, and as both luma rows: its own luma, and
// chroma averaged with itself.
TEST_P(RgbToYv12RowsTest, TakeOneRowAsBoth) {
  const RowsCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  const int pairs = 37;
  ExactSource row(static_cast<size_t>(pairs) * 2 * c.bytes_per_pixel, 5);
  GuardedPlane luma(2 * pairs, 1, 2 * pairs, 0);
  GuardedPlane u(pairs, 1, pairs, 0);
  GuardedPlane v(pairs, 1, pairs, 0);
  c.kernel(row.Data(), row.Data(), luma.Row(0), luma.Row(0), u.Row(0), v.Row(0), pairs, MATRIX_REC601, 0);
  for (int k = 0; k < pairs; ++k) {
    uint8_t want[4];
    const uint8_t* left = row.Data() + k * 2 * c.bytes_per_pixel;
    test::ModelPair(test::RgbForm::VECTOR, MATRIX_REC601, left, left + c.bytes_per_pixel, want);
    ASSERT_EQ(luma.Row(0)[2 * k], want[0]) << "pair " << k;
    ASSERT_EQ(luma.Row(0)[2 * k + 1], want[2]) << "pair " << k;
    ASSERT_EQ(u.Row(0)[k], want[1]) << "pair " << k;
    ASSERT_EQ(v.Row(0)[k], want[3]) << "pair " << k;
  }
  ASSERT_TRUE(luma.GuardsIntact());
}

// Asking the cache for rows further up, as a walk does, writes the same
// bytes as not asking: the two lower rows of a six-row frame, with the
// offset to its top rows.
TEST_P(RgbToYv12RowsTest, WriteTheSameBytesWhilePrefetching) {
  const RowsCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  const int pairs = 77;
  const int pitch = pairs * 2 * c.bytes_per_pixel;
  ExactSource frame(static_cast<size_t>(6) * pitch, 11);
  const uint8_t* upper = frame.Data() + 5 * pitch;
  const uint8_t* lower = frame.Data() + 4 * pitch;
  GuardedPlane luma(2 * pairs, 4, 2 * pairs, 0);
  GuardedPlane chroma(pairs, 4, pairs, 0);
  for (int pass = 0; pass < 2; ++pass) {
    const ptrdiff_t offset = pass == 0 ? 0 : -4 * static_cast<ptrdiff_t>(pitch);
    c.kernel(upper, lower, luma.Row(2 * pass), luma.Row(2 * pass + 1), chroma.Row(2 * pass), chroma.Row(2 * pass + 1),
             pairs, MATRIX_REC601, offset);
  }
  for (int row = 0; row < 2; ++row) {
    ASSERT_EQ(0, std::memcmp(luma.Row(row), luma.Row(row + 2), 2 * pairs)) << "luma row " << row;
    ASSERT_EQ(0, std::memcmp(chroma.Row(row), chroma.Row(row + 2), pairs)) << "chroma row " << row;
  }
  ASSERT_TRUE(luma.GuardsIntact());
  ASSERT_TRUE(chroma.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Forms, RgbToYv12RowsTest, ::testing::ValuesIn(ROWS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf
