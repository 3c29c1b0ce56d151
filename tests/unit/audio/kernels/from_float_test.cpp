/*
 * Checks the kernels that turn floats into 8-, 16-, 24- and 32-bit integer samples. One test calls
 * each listed kernel on random floats and compares its bytes with a model that chooses a rule per
 * sample, because vector kernels may treat grouped samples unlike the rest. Another goes through
 * PickFromFloat with a feature word per form and expects listed integers, and the last shows which
 * types get no kernel.
 */
#include "audio/kernels/from_float.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "audio/audio_check.h"
#include "audio/sample_models.h"
#include "framework/stream_info.h"
#include "kernel_check.h"

namespace zf::test {
namespace {

struct FromFloatCase {
  const char* name;
  FromFloatRowFn kernel;
  const Target* target;
  // Gives the rule for sample i from the row length, destination address and sample width, so
  // samples of one row can end differently.
  SplitModel split;
  int32_t needs;
};

class FromFloatRowTest : public ::testing::TestWithParam<FromFloatCase> {};

TEST_P(FromFloatRowTest, MatchesItsFormOnRandomSamples) {
  const FromFloatCase& c = GetParam();
  const Target& t = *c.target;
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  SweepCounts(c.name, 40, 0xF10A7u, [&c, &t](int n, int misalign, uint32_t seed) {
    std::mt19937 gen = RandomBits(seed);
    // The floats end exactly at the last one, `lead` floats into the block.
    const int lead = misalign % 4;
    ExactSource source(4 * static_cast<size_t>(n + lead), seed);
    auto* src = reinterpret_cast<float*>(source.Data()) + lead;
    for (int i = 0; i < n; ++i) src[i] = RandomSample(gen, t);
    GuardedPlane got(t.bytes * n, 1, t.bytes * n + 4, misalign);
    GuardedPlane want(t.bytes * n, 1, t.bytes * n + 4, misalign);
    // The model gets the address the kernel will write to, not that of `want`, because a split can
    // depend on the distance to a 16-byte boundary.
    const auto address = reinterpret_cast<uintptr_t>(got.Data());
    for (int i = 0; i < n; ++i) {
      StoreSample(want.Data() + t.bytes * i, Apply(c.split(i, n, address, t.bytes), src[i], t), t);
    }
    c.kernel(src, got.Data(), n);
    ASSERT_TRUE(got.GuardsIntact());
    ASSERT_TRUE(got.SameBytes(want));
  });
}

// GoogleTest wants these names unique and made of letters, digits and underscores. SSE2 and AVX2
// rows share a split, so both must group the same samples.
INSTANTIATE_TEST_SUITE_P(
    Forms, FromFloatRowTest,
    ::testing::Values(FromFloatCase{"U8_C", FloatToU8Row_C, &U8, PlainSplit, 0},
                      FromFloatCase{"S16_C", FloatToS16Row_C, &S16, PlainSplit, 0},
                      FromFloatCase{"S24_C", FloatToS24Row_C, &S24, PlainSplit, 0},
                      FromFloatCase{"S32_C", FloatToS32Row_C, &S32, PlainSplit, 0},
                      FromFloatCase{"S16_SSE", FloatToS16Row_SSE, &S16, SseSplit, CPU_MMX | CPU_SSE},
                      FromFloatCase{"S32_SSE", FloatToS32Row_SSE, &S32, SseSplit, CPU_MMX | CPU_SSE},
                      FromFloatCase{"S16_SSE2", FloatToS16Row_SSE2, &S16, Sse2Split, CPU_SSE2},
                      FromFloatCase{"S32_SSE2", FloatToS32Row_SSE2, &S32, Sse2Split, CPU_SSE2},
                      FromFloatCase{"S16_AVX2", FloatToS16Row_AVX2, &S16, Sse2Split, WITH_AVX2},
                      FromFloatCase{"S32_AVX2", FloatToS32Row_AVX2, &S32, Sse2Split, WITH_AVX2},
                      FromFloatCase{"S16_3DNOW", FloatToS16Row_3DNOW, &S16, ThreeDNowSplit, 0},
                      FromFloatCase{"S32_3DNOW", FloatToS32Row_3DNOW, &S32, ThreeDNowSplit, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// Ties, clamping, infinities and NaN, by the product x times the scale, through the
// kernel every form picks: eight samples into a 16-byte aligned buffer are
// all grouped in the vector forms.
struct FromFloatExample {
  const Target* target;
  float product;
  // Plain code's result, also expected of 8- and 24-bit targets in every form. It depends on the
  // type: 2.5 ends at 3 for 16 bits but at 2 for 32 bits, while -5.0 ends at -4 for both.
  int64_t scalar;
  // For 16 and 32 bits the nearest integer, ties to even: 2.5 gives 2 and 3.5 gives 4. NaN ends at
  // the top of the range.
  int64_t rounding;
  int64_t truncating;
};

TEST(FromFloatRow, TiesClampingInfinitiesAndNaNInEveryForm) {
  const FromFloatExample examples[] = {
      {&S16, 2.5f, 3, 2, 2},
      {&S16, 2.4f, 2, 2, 2},
      {&S16, -0.3f, 0, 0, 0},
      {&S16, -1.2f, 0, -1, -1},
      {&S16, -5.0f, -4, -5, -5},
      {&S16, 3.5f, 4, 4, 3},
      {&S16, -2.5f, -2, -2, -2},
      {&S16, 32767.5f, 32767, 32767, 32767},
      {&S16, -32768.5f, -32768, -32768, -32768},
      {&S16, NaN, 0, 32767, 0},
      {&S16, INF, 32767, 32767, 32767},
      {&S16, -INF, -32768, -32768, -32768},
      {&S32, 2.5f, 2, 2, 2},
      {&S32, 3.5f, 3, 4, 3},
      {&S32, -5.0f, -4, -5, -5},
      {&S32, -1.2f, 0, -1, -1},
      {&S32, 2147483648.0f, 2147483647, 2147483647, 2147483647},
      {&S32, -2147483648.0f, -2147483648LL, -2147483648LL, -2147483648LL},
      {&S32, NaN, 0, 2147483647, 0},
      {&U8, 2.5f, 3, 3, 3},
      {&U8, 127.0f, 127, 127, 127},
      {&U8, -200.0f, -128, -128, -128},
      {&U8, NaN, 0, 0, 0},
      {&S24, -5.0f, -4, -4, -4},
      {&S24, 8388607.5f, 8388607, 8388607, 8388607},
      {&S24, -8388609.0f, -8388608, -8388608, -8388608},
      {&S24, NaN, 0, 0, 0},
  };
  for (const auto& form : AUDIO_FORMS) {
    if (!RunsHere(form.needs)) continue;
    for (const FromFloatExample& e : examples) {
      const Target& t = *e.target;
      SCOPED_TRACE(::testing::Message() << form.name << ", type " << t.type << ", product " << e.product);
      const bool groups = t.type == SAMPLE_S16 || t.type == SAMPLE_S32;
      // A 32-bit 3.5 must give 3 in plain code, 4 under SSE, SSE2 and AVX2, and 3 again under
      // 3DNow!, which cuts toward zero.
      const int64_t expected = !groups || form.word == 0     ? e.scalar
                               : (form.word & CPU_3DNOW_EXT) ? e.truncating
                                                             : e.rounding;
      float src[8];
      // The kernel multiplies by the scale again, which brings back the listed product; infinities
      // and NaN come through the division as they are.
      for (float& x : src) x = e.product / t.scale;
      alignas(16) uint8_t got[32];
      uint8_t want[4];
      StoreSample(want, expected, t);
      PickFromFloat(t.type, FeaturesOf(form.word))(src, got, 8);
      for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(0, std::memcmp(got + t.bytes * i, want, t.bytes)) << "sample " << i;
      }
    }
  }
}

TEST(FromFloatRow, UnknownTargetsHaveNoKernel) {
  // Nothing is called, so forms this processor cannot run are asked too. A float target gets null
  // like an unknown code, so callers must test the pointer.
  for (const auto& form : AUDIO_FORMS) {
    for (int32_t type : {0, 3, SAMPLE_F32, 32, -1}) EXPECT_EQ(PickFromFloat(type, FeaturesOf(form.word)), nullptr) << type;
  }
}

}  // namespace
}  // namespace zf::test
