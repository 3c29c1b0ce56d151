#include "audio/kernels/s32_to_s16.h"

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
// above by the scalar rule), and the ends of the range.
int32_t RandomS32(std::mt19937& gen) {
  static const int32_t ENDS[] = {INT32_MAX, INT32_MAX - 63, INT32_MAX - 64, INT32_MIN, INT32_MIN + 1, 0, -1, 1};
  const auto whole = static_cast<int32_t>(static_cast<int16_t>(gen())) * 65536;
  switch (gen() % 4) {
    case 0:
      return static_cast<int32_t>(gen());
    case 1:
      return whole + 32768;
    case 2:
      return whole;
    default:
      return ENDS[gen() % (sizeof(ENDS) / sizeof(ENDS[0]))];
  }
}

struct S32ToS16Case {
  const char* name;
  S32ToS16RowFn kernel;
  SplitModel split;  // of the from-float form it stands for
  int32_t needs;
};

class S32ToS16RowTest : public ::testing::TestWithParam<S32ToS16Case> {};

// Each kernel against the two steps it stands for: the plain to-float rule,
// then the from-float form's split and rules.
TEST_P(S32ToS16RowTest, MatchesBothStepsOnRandomSamples) {
  const S32ToS16Case& c = GetParam();
  if (!ProcessorHas(c.needs)) GTEST_SKIP() << c.name << " cannot run on this processor";
  SweepCounts(c.name, 40, 0x5325u, [&c](int n, int misalign, uint32_t seed) {
    std::mt19937 gen(seed);
    const int lead = misalign % 4;
    ExactSource source(4 * static_cast<size_t>(n) + lead, seed);
    uint8_t* src = source.Data() + lead;
    for (int i = 0; i < n; ++i) {
      const int32_t s = RandomS32(gen);
      std::memcpy(src + 4 * i, &s, 4);
    }
    GuardedPlane got(2 * n, 1, 2 * n + 4, misalign);
    GuardedPlane want(2 * n, 1, 2 * n + 4, misalign);
    const auto address = reinterpret_cast<uintptr_t>(got.Data());
    for (int i = 0; i < n; ++i) {
      StoreSample(want.Data() + 2 * i, Apply(c.split(i, n, address, 2), ModelS32(src + 4 * i), S16), S16);
    }
    c.kernel(src, got.Data(), n);
    ASSERT_TRUE(got.GuardsIntact());
    ASSERT_TRUE(got.SameBytes(want));
  });
}

INSTANTIATE_TEST_SUITE_P(Forms, S32ToS16RowTest,
                         ::testing::Values(S32ToS16Case{"C", S32ToS16Row_C, PlainSplit, 0},
                                           S32ToS16Case{"SSE2", S32ToS16Row_SSE2, Sse2Split, CPU_SSE2},
                                           S32ToS16Case{"AVX2", S32ToS16Row_AVX2, Sse2Split, NEEDS_AVX2}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zf::test
