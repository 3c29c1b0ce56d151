#ifndef ZF_AUDIO_KERNELS_TO_S16_H_
#define ZF_AUDIO_KERNELS_TO_S16_H_

#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// Integer samples straight to 16-bit in one pass, with the bytes of the two
// steps the flag word picks: every sample becomes its float by the plain
// to-float rule (the SSE to-float form agrees with it for every source), and
// those floats take the split and the rules of the word's from-float form at
// `dst_s16`.
//
// Every kernel reads exactly n samples (n >= 0) of its source type at `src`
// and writes exactly n 16-bit samples at `dst_s16`; neither needs any
// alignment.
using ToS16RowFn = void (*)(const uint8_t* src, uint8_t* dst_s16, int32_t n);

// The one-pass kernel for a source of `sample_type` (SAMPLE_U8, SAMPLE_S24 or
// SAMPLE_S32) when the word picks the plain or the SSE2 from-float form
// (CPU_SSE2, or none of CPU_SSE, CPU_SSE2 and CPU_3DNOW_EXT); null for other
// words and codes, whose conversions take their two steps. With CPU_SSE2,
// `avx2` (true only where the processor has AVX2) picks AVX2 instructions
// for the same bytes.
ToS16RowFn PickToS16(int32_t sample_type, const CpuFeatures& cpu);

// Both steps in their plain forms: the scalar rule for every sample.
void U8ToS16Row_C(const uint8_t* src_u8, uint8_t* dst_s16, int32_t n);
void S24ToS16Row_C(const uint8_t* src_s24, uint8_t* dst_s16, int32_t n);
void S32ToS16Row_C(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);

// The SSE2 from-float form; its samples of the scalar rule go through the
// plain kernels above.
void U8ToS16Row_SSE2(const uint8_t* src_u8, uint8_t* dst_s16, int32_t n);
void S24ToS16Row_SSE2(const uint8_t* src_s24, uint8_t* dst_s16, int32_t n);
void S32ToS16Row_SSE2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);

// The same with AVX2 instructions.
void U8ToS16Row_AVX2(const uint8_t* src_u8, uint8_t* dst_s16, int32_t n);
void S24ToS16Row_AVX2(const uint8_t* src_s24, uint8_t* dst_s16, int32_t n);
void S32ToS16Row_AVX2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);

}  // namespace zf

#endif  // ZF_AUDIO_KERNELS_TO_S16_H_
