#include "audio/kernels/to_s16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "audio/audio_check.h"
#include "audio/sample_models.h"
#include "kernel_check.h"

namespace zf::test {
namespace {

// 32-bit samples whose products for a 16-bit target reach every branch:
// any value, exactly between two integers, whole (negative ones end one
// above by the scalar rule), and the ends of the range. Samples of 8 and 24
// bits reach them with random bytes.
void StoreRandomS32(std::mt19937& gen, uint8_t* dst) {
  static const int32_t ENDS[] = {INT32_MAX, INT32_MAX - 63, INT32_MAX - 64, INT32_MIN, INT32_MIN + 1, 0, -1, 1};
  const auto whole = static_cast<int32_t>(static_cast<int16_t>(gen())) * 65536;
  int32_t s;
  switch (gen() % 4) {
    case 0:
      s = static_cast<int32_t>(gen());
      break;
    case 1:
      s = whole + 32768;
      break;
    case 2:
      s = whole;
      break;
    default:
      s = ENDS[gen() % (sizeof(ENDS) / sizeof(ENDS[0]))];
  }
  std::memcpy(dst, &s, 4);
}

struct ToS16Case {
  const char* name;
  ToS16RowFn kernel;
  int sample_bytes;
  SampleModel to_float;
  SplitModel split;  // of the from-float form it stands for
  int32_t needs;
};

class ToS16RowTest : public ::testing::TestWithParam<ToS16Case> {};

// Each kernel against the two steps it stands for: the plain to-float rule,
// then the from-float form's split and rules.
TEST_P(ToS16RowTest, MatchesBothStepsOnRandomSamples) {
  const ToS16Case& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  SweepCounts(c.name, 40, 0x5325u, [&c](int n, int misalign, uint32_t seed) {
    std::mt19937 gen = RandomBits(seed);
    const int lead = misalign % 4;
    ExactSource source(static_cast<size_t>(c.sample_bytes) * n + lead, seed);
    uint8_t* src = source.Data() + lead;
    if (c.sample_bytes == 4) {
      for (int i = 0; i < n; ++i) StoreRandomS32(gen, src + 4 * i);
    }
    GuardedPlane got(2 * n, 1, 2 * n + 4, misalign);
    GuardedPlane want(2 * n, 1, 2 * n + 4, misalign);
    const auto address = reinterpret_cast<uintptr_t>(got.Data());
    for (int i = 0; i < n; ++i) {
      const float x = c.to_float(src + c.sample_bytes * i);
      StoreSample(want.Data() + 2 * i, Apply(c.split(i, n, address, 2), x, S16), S16);
    }
    c.kernel(src, got.Data(), n);
    ASSERT_TRUE(got.GuardsIntact());
    ASSERT_TRUE(got.SameBytes(want));
  });
}

INSTANTIATE_TEST_SUITE_P(Forms, ToS16RowTest,
                         ::testing::Values(ToS16Case{"U8_C", U8ToS16Row_C, 1, ModelU8, PlainSplit, 0},
                                           ToS16Case{"S24_C", S24ToS16Row_C, 3, ModelS24, PlainSplit, 0},
                                           ToS16Case{"S32_C", S32ToS16Row_C, 4, ModelS32, PlainSplit, 0},
                                           ToS16Case{"U8_SSE2", U8ToS16Row_SSE2, 1, ModelU8, Sse2Split, CPU_SSE2},
                                           ToS16Case{"S24_SSE2", S24ToS16Row_SSE2, 3, ModelS24, Sse2Split, CPU_SSE2},
                                           ToS16Case{"S32_SSE2", S32ToS16Row_SSE2, 4, ModelS32, Sse2Split, CPU_SSE2},
                                           ToS16Case{"U8_AVX2", U8ToS16Row_AVX2, 1, ModelU8, Sse2Split, WITH_AVX2},
                                           ToS16Case{"S24_AVX2", S24ToS16Row_AVX2, 3, ModelS24, Sse2Split, WITH_AVX2},
                                           ToS16Case{"S32_AVX2", S32ToS16Row_AVX2, 4, ModelS32, Sse2Split, WITH_AVX2}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zf::test
