/*
 * Checks the kernels that turn 8-, 16-, 24- and 32-bit integer samples into floats, and the one
 * that writes silence. One test runs each listed kernel on random bytes and compares the result
 * byte for byte with two scalar models, one for whole groups of four and one for the samples left
 * over. The others go through PickToFloat, with known values in each form and with unknown types.
 */
#include "audio/kernels/to_float.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_check.h"
#include "audio/sample_models.h"
#include "framework/stream_info.h"
#include "kernel_check.h"

namespace zf::test {
namespace {

struct ToFloatCase {
  const char* name;
  ToFloatRowFn kernel;
  // Source bytes per sample; 0 for silence, whose source then holds nothing but the `lead` bytes.
  int sample_bytes;
  SampleModel plain;    // the samples after the groups
  // Differs from `plain` in the 3DNow! row alone, where grouped samples are truncated instead of
  // rounded.
  SampleModel grouped;  // the first n - n mod 4 samples
  int32_t needs;
};

class ToFloatRowTest : public ::testing::TestWithParam<ToFloatCase> {};

TEST_P(ToFloatRowTest, MatchesItsFormOnRandomSamples) {
  const ToFloatCase& c = GetParam();
  ZF_SKIP_UNLESS_RUNS_HERE(c.name, c.needs);
  SweepCounts(c.name, 70, 0x70F10A7u, [&c](int n, int misalign, uint32_t seed) {
    // The source ends exactly at its last sample and starts `lead` bytes
    // into its block, so neither alignment nor an overread goes unseen.
    const int lead = misalign % 4;
    // The block's seeded bytes serve as the samples themselves, since any bit pattern is a valid
    // integer sample.
    ExactSource source(static_cast<size_t>(c.sample_bytes) * n + lead, seed);
    const uint8_t* src = source.Data() + lead;
    GuardedPlane got(4 * n, 1, 4 * n + 4, misalign);
    GuardedPlane want(4 * n, 1, 4 * n + 4, misalign);
    // With n 7, samples 0 to 3 follow the group rule and 4 to 6 the plain one. The destination
    // address plays no part in this split.
    const int grouped = n - n % 4;
    for (int i = 0; i < n; ++i) {
      const float f = (i < grouped ? c.grouped : c.plain)(src + c.sample_bytes * i);
      // `want` can start at an odd address, so the float is copied as bytes rather than stored
      // through a float pointer.
      std::memcpy(want.Data() + 4 * i, &f, 4);
    }
    c.kernel(src, got.Data(), n);
    ASSERT_TRUE(got.GuardsIntact());
    // Comparing bytes also tells -0.0 from 0.0, which comparing floats would not.
    ASSERT_TRUE(got.SameBytes(want));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ToFloatRowTest,
    ::testing::Values(ToFloatCase{"U8_C", U8ToFloatRow_C, 1, ModelU8, ModelU8, 0},
                      ToFloatCase{"S16_C", S16ToFloatRow_C, 2, ModelS16, ModelS16, 0},
                      ToFloatCase{"S24_C", S24ToFloatRow_C, 3, ModelS24, ModelS24, 0},
                      ToFloatCase{"S32_C", S32ToFloatRow_C, 4, ModelS32, ModelS32, 0},
                      ToFloatCase{"Silence_C", SilenceToFloatRow_C, 0, ModelSilence, ModelSilence, 0},
                      ToFloatCase{"S16_SSE", S16ToFloatRow_SSE, 2, ModelS16, ModelS16, CPU_MMX | CPU_SSE},
                      ToFloatCase{"S32_SSE", S32ToFloatRow_SSE, 4, ModelS32, ModelS32, CPU_MMX | CPU_SSE},
                      ToFloatCase{"U8_SSE2", U8ToFloatRow_SSE2, 1, ModelU8, ModelU8, CPU_SSE2},
                      ToFloatCase{"S16_SSE2", S16ToFloatRow_SSE2, 2, ModelS16, ModelS16, CPU_SSE2},
                      ToFloatCase{"S24_SSE2", S24ToFloatRow_SSE2, 3, ModelS24, ModelS24, CPU_SSE2},
                      ToFloatCase{"S32_SSE2", S32ToFloatRow_SSE2, 4, ModelS32, ModelS32, CPU_SSE2},
                      ToFloatCase{"U8_AVX2", U8ToFloatRow_AVX2, 1, ModelU8, ModelU8, WITH_AVX2},
                      ToFloatCase{"S16_AVX2", S16ToFloatRow_AVX2, 2, ModelS16, ModelS16, WITH_AVX2},
                      ToFloatCase{"S24_AVX2", S24ToFloatRow_AVX2, 3, ModelS24, ModelS24, WITH_AVX2},
                      ToFloatCase{"S32_AVX2", S32ToFloatRow_AVX2, 4, ModelS32, ModelS32, WITH_AVX2},
                      ToFloatCase{"S32_3DNOW", S32ToFloatRow_3DNOW, 4, ModelS32, ModelS32Truncated, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// Full scale, silence and the smallest steps, through the kernel every form picks, both as a
// lone sample and inside a group of four.
struct ToFloatExample {
  int32_t sample_type;
  // Low byte first, so 00 FB FF is the 24-bit value -1280. Bytes past the type's own width are not
  // copied into the source.
  uint8_t bytes[4];
  float plain;
  // Only a 32-bit sample can need more than a float's 24 significant bits. 2^31 - 1 rounds up to
  // 2^31 and gives 1.0, but cut toward zero it becomes 2147483520, just below full scale.
  float truncated;  // a grouped sample of the 3DNow! form
};

TEST(ToFloatRow, FullScaleSilenceAndSmallestStepsInEveryForm) {
  const ToFloatExample examples[] = {
      {SAMPLE_U8, {0x00}, -1.0f, -1.0f},
      {SAMPLE_U8, {0xFF}, 0.9921875f, 0.9921875f},
      {SAMPLE_U8, {0x80}, 0.0f, 0.0f},
      {SAMPLE_S16, {0x00, 0x80}, -1.0f, -1.0f},
      {SAMPLE_S16, {0xFF, 0x7F}, 0.999969482421875f, 0.999969482421875f},
      {SAMPLE_S24, {0x00, 0x00, 0x80}, -1.0f, -1.0f},
      {SAMPLE_S24, {0xFF, 0xFF, 0x7F}, 0.99999988079071044921875f, 0.99999988079071044921875f},
      {SAMPLE_S24, {0x00, 0xFB, 0xFF}, -1280.0f / 8388608.0f, -1280.0f / 8388608.0f},
      {SAMPLE_S32, {0x00, 0x00, 0x00, 0x80}, -1.0f, -1.0f},
      {SAMPLE_S32, {0xFF, 0xFF, 0xFF, 0x7F}, 1.0f, 2147483520.0f / 2147483648.0f},
      {SAMPLE_S32, {0x01, 0x00, 0x00, 0x00}, 4.656612873077393e-10f, 4.656612873077393e-10f},
  };
  for (const auto& form : AUDIO_FORMS) {
    if (!RunsHere(form.needs)) continue;
    const bool truncates = form.word & CPU_3DNOW_EXT;
    for (const ToFloatExample& e : examples) {
      SCOPED_TRACE(::testing::Message() << form.name << ", type " << e.sample_type << ", first byte "
                                        << int{e.bytes[0]});
      StreamInfo info{};
      info.sample_type = e.sample_type;
      const int bytes = info.BytesPerSample();
      std::vector<uint8_t> src;
      // Five copies make one group of four and one leftover, so a single call shows both rules.
      for (int i = 0; i < 5; ++i) src.insert(src.end(), e.bytes, e.bytes + bytes);
      float out[5];
      PickToFloat(e.sample_type, FeaturesOf(form.word))(src.data(), reinterpret_cast<uint8_t*>(out), 5);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], truncates ? e.truncated : e.plain) << "grouped sample " << i;
      EXPECT_EQ(out[4], e.plain) << "the sample after the group";
    }
  }
}

TEST(ToFloatRow, UnknownTypesGiveSilence) {
  for (int32_t type : {0, 3, 32, -1}) {
    float out[3] = {1.0f, 1.0f, 1.0f};
    // Unlike PickFromFloat, an unknown type gets a kernel that can be called. It must not read its
    // source, which is null here, and the starting values of 1.0 make a kernel that writes nothing
    // fail.
    PickToFloat(type, CpuFeatures{})(nullptr, reinterpret_cast<uint8_t*>(out), 3);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
  }
}

}  // namespace
}  // namespace zf::test
