#ifndef ZF_AUDIO_KERNELS_FROM_FLOAT_H_
#define ZF_AUDIO_KERNELS_FROM_FLOAT_H_

#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// 32-bit floats (full scale +-1.0) to integer audio samples.
//
// Every kernel converts n samples (n >= 0): it reads exactly n floats at
// `src` (4-byte aligned) and writes exactly n samples of its target type at
// `dst` (any alignment). Kernels that use MMX leave the MMX state empty.
using FromFloatRowFn = void (*)(const float* src, uint8_t* dst, int32_t n);

// The kernel for a target of `sample_type` (a SAMPLE_* code) under a flag
// word: the 3DNow! form with CPU_3DNOW_EXT, else the SSE2 form with CPU_SSE2
// (in AVX2 instructions with `cpu.avx2`), else the SSE form with CPU_SSE,
// else the plain form. Null for a code other than the four integer types:
// such a target gets nothing written.
FromFloatRowFn PickFromFloat(int32_t sample_type, const CpuFeatures& cpu);

// The scalar rule, with scale S, lower limit L, upper test value H and top
// value T of the target (U8: 128, -128, 127, 127; S16: 32768, -32768, 32767,
// 32767; S24: 2^23, -2^23, 2^23 - 1, 2^23 - 1; S32: 2^31, -2^31, 2^31,
// 2^31 - 1): v = x x S as a float; v <= L gives L, else v >= H gives T, else
// v + 0.5 truncated toward zero (for S32, v is truncated to an integer
// before the 0.5 is added). NaN gives 0. U8 stores the result plus 128.
//
// The rounding group rule: S16: v = min(x x 32768, 32768), NaN giving 32768,
// rounded to nearest (ties to even) and saturated; S32: v = x x 2^31, v >= 2^31
// or NaN gives 2^31 - 1, v < -2^31 gives -2^31, else rounded to nearest.
//
// The truncating group rule: x x S truncated toward zero and saturated to the
// target's range; NaN gives 0.
//
// Which samples take which rule (U8 and S24 targets take the scalar rule
// everywhere, in every form):
//   plain   the scalar rule for all n
//   SSE     the rounding group rule for the first n - n mod 4, the scalar
//           rule for the rest
//   SSE2    as SSE when `dst` is odd (S16) or not a multiple of 4 (S32);
//           otherwise the scalar rule up to the first 16-byte boundary of
//           `dst` (or for all n if they run out first), the rounding group
//           rule for the largest multiple of 8 of the samples left, the
//           scalar rule for the last (left mod 8)
//   3DNow!  the truncating group rule for the first n - n mod 4, the scalar
//           rule for the rest

// The SSE2 form's split of n samples of `sample_bytes` (2 or 4) at `dst`:
// samples [first, end) take the rounding group rule, the others the scalar
// rule.
struct GroupSpan {
  int32_t first;
  int32_t end;
};
GroupSpan Sse2GroupSpan(const uint8_t* dst, int32_t sample_bytes, int32_t n);

void FloatToU8Row_C(const float* src, uint8_t* dst_u8, int32_t n);
void FloatToS16Row_C(const float* src, uint8_t* dst_s16, int32_t n);
void FloatToS24Row_C(const float* src, uint8_t* dst_s24, int32_t n);
void FloatToS32Row_C(const float* src, uint8_t* dst_s32, int32_t n);

// The SSE form with MMX and SSE instructions.
void FloatToS16Row_SSE(const float* src, uint8_t* dst_s16, int32_t n);
void FloatToS32Row_SSE(const float* src, uint8_t* dst_s32, int32_t n);

// The SSE2 form.
void FloatToS16Row_SSE2(const float* src, uint8_t* dst_s16, int32_t n);
void FloatToS32Row_SSE2(const float* src, uint8_t* dst_s32, int32_t n);

// The SSE2 form with AVX2 instructions.
void FloatToS16Row_AVX2(const float* src, uint8_t* dst_s16, int32_t n);
void FloatToS32Row_AVX2(const float* src, uint8_t* dst_s32, int32_t n);

// The 3DNow! form, written without 3DNow! instructions.
void FloatToS16Row_3DNOW(const float* src, uint8_t* dst_s16, int32_t n);
void FloatToS32Row_3DNOW(const float* src, uint8_t* dst_s32, int32_t n);

}  // namespace zf

#endif  // ZF_AUDIO_KERNELS_FROM_FLOAT_H_
