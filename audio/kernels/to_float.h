#ifndef ZF_AUDIO_KERNELS_TO_FLOAT_H_
#define ZF_AUDIO_KERNELS_TO_FLOAT_H_

#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// Audio samples to 32-bit floats in -1.0 ... 1.0.
//
// Every kernel converts n samples (n >= 0): it reads exactly the n samples of
// its source type at `src` and writes exactly n floats (4 x n bytes, in
// memory order) at `dst_f32`. Neither pointer needs any alignment. Kernels
// that use MMX leave the MMX state empty.
using ToFloatRowFn = void (*)(const uint8_t* src, uint8_t* dst_f32, int32_t n);

// The kernel for samples of `sample_type` (a SAMPLE_* code) under a flag
// word: the 3DNow! form with CPU_3DNOW_EXT, else the SSE form with CPU_SSE,
// else the plain form. CPU_SSE2, and `cpu.avx2` with it (AVX2 instructions
// allowed; true only where the processor has them), only pick faster
// instructions for the SSE form's results. A code other than the four
// integer types gets SilenceToFloatRow_C.
ToFloatRowFn PickToFloat(int32_t sample_type, const CpuFeatures& cpu);

// The rules, per sample:
//   U8   (u - 128) x 2^-7
//   S16  s x 2^-15
//   S24  s x 2^-23, s from three bytes, least significant first, sign in bit 23
//   S32  s x 2^-31, s rounded to the nearest float, ties to even
// all exact except S32.
//
// The SSE form gives the plain results; it converts the first n - n mod 4
// samples of 16- and 32-bit sources in groups of four. The 3DNow! form gives
// the plain results, except that its grouped 32-bit samples (the first
// n - n mod 4) are rounded toward zero to a float before the scaling.

void U8ToFloatRow_C(const uint8_t* src_u8, uint8_t* dst_f32, int32_t n);
void S16ToFloatRow_C(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n);
void S24ToFloatRow_C(const uint8_t* src_s24, uint8_t* dst_f32, int32_t n);
void S32ToFloatRow_C(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n);
// Writes n floats 0.0 and reads nothing.
void SilenceToFloatRow_C(const uint8_t* src, uint8_t* dst_f32, int32_t n);

// The SSE form with MMX and SSE instructions.
void S16ToFloatRow_SSE(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n);
void S32ToFloatRow_SSE(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n);

// The SSE form with SSE2 instructions.
void U8ToFloatRow_SSE2(const uint8_t* src_u8, uint8_t* dst_f32, int32_t n);
void S16ToFloatRow_SSE2(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n);
void S24ToFloatRow_SSE2(const uint8_t* src_s24, uint8_t* dst_f32, int32_t n);
void S32ToFloatRow_SSE2(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n);

// The SSE form with AVX2 instructions.
void U8ToFloatRow_AVX2(const uint8_t* src_u8, uint8_t* dst_f32, int32_t n);
void S16ToFloatRow_AVX2(const uint8_t* src_s16, uint8_t* dst_f32, int32_t n);
void S24ToFloatRow_AVX2(const uint8_t* src_s24, uint8_t* dst_f32, int32_t n);
void S32ToFloatRow_AVX2(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n);

// The 3DNow! form of 32-bit sources (its other sources take the plain
// kernels), written without 3DNow! instructions.
void S32ToFloatRow_3DNOW(const uint8_t* src_s32, uint8_t* dst_f32, int32_t n);

}  // namespace zf

#endif  // ZF_AUDIO_KERNELS_TO_FLOAT_H_
