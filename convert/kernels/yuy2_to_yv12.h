#ifndef ZF_CONVERT_KERNELS_YUY2_TO_YV12_H_
#define ZF_CONVERT_KERNELS_YUY2_TO_YV12_H_

#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// Packed 4:2:2 rows (Y0 U Y1 V per pixel pair) to planar 4:2:0 rows.
//
// Every kernel works on `groups` whole groups of 8 pixels (groups >= 0): it
// reads exactly 16 x groups bytes of each source line and writes exactly
// 8 x groups luma bytes or 4 x groups bytes of U and of V, nothing else. The
// caller makes sure that much room exists; the last group of a line may run
// past its row size into the pitch.

// dst_y[x] = src_yuy2[2x].
using Yuy2LumaRow = void(const uint8_t* src_yuy2, uint8_t* dst_y, int groups);
using LumaRowFn = Yuy2LumaRow*;

// One chroma row from two source lines: dst_u[k] from bytes 4k+1 and dst_v[k]
// from bytes 4k+3 of `near_yuy2` and `far_yuy2`, by the kernel's rule.
using Yuy2ChromaRow = void(const uint8_t* near_yuy2, const uint8_t* far_yuy2, uint8_t* dst_u, uint8_t* dst_v,
                           int groups);
using ChromaRowFn = Yuy2ChromaRow*;

struct Yuy2ToYv12Kernels {
  LumaRowFn luma;
  ChromaRowFn average;  // progressive: AverageUp of the two lines
  ChromaRowFn blend;    // interlaced: BlendExact, or BlendFast with CPU_ISSE
};

// The kernels for a flag word; the same features give the same table.
// CPU_ISSE selects BlendFast, without it BlendExact; every other bit only
// picks faster instructions for the same bytes, and so does `cpu.avx2`.
const Yuy2ToYv12Kernels& PickYuy2ToYv12(const CpuFeatures& cpu);

// The rules, per byte:
//   AverageUp(a, b)        = (a + b + 1) >> 1
//   BlendExact(near, far)  = (3 x near + far + 2) >> 2
//   BlendFast(near, far)   = AverageUp(max(AverageUp(near, far) - 1, 0), near),
//                            never above BlendExact, one below it for a
//                            quarter of all pairs.

Yuy2LumaRow Yuy2LumaRow_C;
Yuy2ChromaRow AverageUpRow_C, BlendExactRow_C;

Yuy2LumaRow Yuy2LumaRow_MMX;
Yuy2ChromaRow AverageUpRow_MMX, BlendExactRow_MMX;

Yuy2ChromaRow AverageUpRow_ISSE, BlendFastRow_ISSE;

Yuy2LumaRow Yuy2LumaRow_SSE2;
Yuy2ChromaRow AverageUpRow_SSE2, BlendExactRow_SSE2, BlendFastRow_SSE2;

// With CPU_SSE2 in the word and AVX2 allowed: the same bytes as the SSE2
// kernels, four groups a step.
Yuy2LumaRow Yuy2LumaRow_AVX2;
Yuy2ChromaRow AverageUpRow_AVX2, BlendExactRow_AVX2, BlendFastRow_AVX2;

}  // namespace zf

#endif  // ZF_CONVERT_KERNELS_YUY2_TO_YV12_H_
