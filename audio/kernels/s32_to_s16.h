#ifndef ZF_AUDIO_KERNELS_S32_TO_S16_H_
#define ZF_AUDIO_KERNELS_S32_TO_S16_H_

#include <cstdint>

namespace zf {

// 32-bit integer samples straight to 16-bit in one pass, with the bytes of
// the two steps the flag word picks: every sample s becomes the float nearest
// s x 2^-31 (the plain and the SSE to-float forms agree on it), and those
// floats take the split and the rules of the word's from-float form.
//
// Every kernel reads exactly n samples (n >= 0) at `src_s32` and writes
// exactly n at `dst_s16`; neither needs any alignment.
using S32ToS16RowFn = void (*)(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);

// The one-pass kernel when the word picks those two forms, or the plain form
// of both steps (a word without CPU_SSE, CPU_SSE2 and CPU_3DNOW_EXT); null
// otherwise, and the conversion takes its two steps.
S32ToS16RowFn PickS32ToS16(int32_t cpu_flags);

// Both steps in their plain forms (the scalar rule for every sample).
void S32ToS16Row_C(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);
// The SSE2 from-float form; its scalar samples go through S32ToS16Row_C.
void S32ToS16Row_SSE2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);
void S32ToS16Row_AVX2(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n);

}  // namespace zf

#endif  // ZF_AUDIO_KERNELS_S32_TO_S16_H_
