#include "framework/cpu_features.h"

#include <gtest/gtest.h>

#include "framework/server_environment.h"
#include "kernel_check.h"
#include "platform/arch.h"
#include "platform/cpu_id.h"
#include "platform/processor_features.h"

namespace zf {
namespace {

constexpr int32_t ANNOUNCED_SSE = 0x3 | CPU_MMX | CPU_ISSE | CPU_SSE | CPU_SSE2 | CPU_SSE3;

// Puts the detected word and allowances back after a test forced others.
class CpuFeaturesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetCachedCpuFlags(DetectCpu());
    SetCachedAvx2Allowed(true);
    SetCachedAvx512Allowed(true);
  }
};

TEST_F(CpuFeaturesTest, FaultingTrialClearsOnlySseAndSse2) {
  if (!ZF_ARCH_X86) GTEST_SKIP() << "no instruction trial off x86";
  EXPECT_EQ(ProbeSseWith(ANNOUNCED_SSE, FaultingTrialBody), ANNOUNCED_SSE & ~(CPU_SSE | CPU_SSE2));
  // The handler is gone after a trial: a second fault is caught the same way.
  EXPECT_EQ(ProbeSseWith(CPU_ISSE | CPU_SSE, FaultingTrialBody), CPU_ISSE);
}

TEST_F(CpuFeaturesTest, SseTrialKeepsTheWordWhereSseRuns) {
  ZF_SKIP_UNLESS_RUNS_HERE("The SSE trial", CPU_SSE);
  EXPECT_EQ(ProbeSseWith(ANNOUNCED_SSE, SseTrialBody), ANNOUNCED_SSE);
  EXPECT_EQ(ProbeSse(ANNOUNCED_SSE), ANNOUNCED_SSE);
}

TEST_F(CpuFeaturesTest, CpuFlagsDetectsOnlyOnce) {
  constexpr int32_t FORCED = 0x3 | CPU_MMX | CPU_3DNOW;  // no processor of today gives this word
  SetCachedCpuFlags(FORCED);
  ServerEnvironment env;
  EXPECT_EQ(env.CpuFlags(), FORCED);
  EXPECT_EQ(env.CpuFlags(), FORCED);
  EXPECT_EQ(CachedCpuFlags(), FORCED);
}

// AVX2 serves the kernel rows where the processor has it, until a test
// forbids it; allowing it again never goes beyond the processor.
TEST_F(CpuFeaturesTest, Avx2AllowanceFollowsTheProcessorUnlessForbidden) {
  SetCachedCpuFlags(DetectCpu());
  SetCachedAvx2Allowed(true);
  EXPECT_EQ(CachedCpuFeatures().avx2, HasAvx2());
  SetCachedAvx2Allowed(false);
  EXPECT_FALSE(CachedCpuFeatures().avx2);
  EXPECT_EQ(CachedCpuFlags(), DetectCpu()) << "the flag word stays as it is";
  SetCachedAvx2Allowed(true);
  EXPECT_EQ(CachedCpuFeatures().avx2, HasAvx2());
}

// The 512-bit instructions likewise, and never without AVX2: forbidding
// AVX2 forbids them, and a processor with them has AVX2.
TEST_F(CpuFeaturesTest, Avx512AllowanceNeedsAvx2AndTheProcessor) {
  EXPECT_TRUE(!HasAvx512() || HasAvx2());
  EXPECT_EQ(CachedCpuFeatures().avx512, HasAvx512());
  SetCachedAvx2Allowed(false);
  EXPECT_FALSE(CachedCpuFeatures().avx512);
  SetCachedAvx2Allowed(true);
  SetCachedAvx512Allowed(false);
  EXPECT_FALSE(CachedCpuFeatures().avx512);
  EXPECT_EQ(CachedCpuFeatures().avx2, HasAvx2()) << "AVX2 stays allowed";
  SetCachedAvx512Allowed(true);
  EXPECT_EQ(CachedCpuFeatures().avx512, HasAvx512());
}

#if ZF_ARCH_X86
TEST_F(CpuFeaturesTest, DetectCpuAgreesWithTheProcessor) {
  const int32_t flags = DetectCpu();
  EXPECT_EQ(flags & 0x3, 0x3);
  // The compiler's own reading of the processor, taken independently.
  EXPECT_EQ((flags & CPU_MMX) != 0, __builtin_cpu_supports("mmx") != 0);
  EXPECT_EQ((flags & CPU_SSE) != 0, __builtin_cpu_supports("sse") != 0);
  EXPECT_EQ((flags & CPU_SSE2) != 0, __builtin_cpu_supports("sse2") != 0);
  EXPECT_EQ((flags & CPU_SSE3) != 0, __builtin_cpu_supports("sse3") != 0);

  uint32_t ext[4];
  CpuId(0x80000000u, ext);
  uint32_t ext1[4] = {0, 0, 0, 0};
  if (ext[0] >= 0x80000001u) CpuId(0x80000001u, ext1);
  const bool mmx_extensions = (ext1[3] >> 22) & 1;
  EXPECT_EQ((flags & CPU_ISSE) != 0, __builtin_cpu_supports("sse") || mmx_extensions);
  EXPECT_EQ((flags & CPU_3DNOW) != 0, ((ext1[3] >> 31) & 1) != 0);
  EXPECT_EQ((flags & CPU_3DNOW_EXT) != 0, ((ext1[3] >> 30) & 1) != 0);
  EXPECT_EQ(flags & ~0x1FF, 0);
}
#endif

}  // namespace
}  // namespace zf
