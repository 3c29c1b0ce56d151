#ifndef ZF_CONVERT_KERNELS_YV12_TO_YUY2_H_
#define ZF_CONVERT_KERNELS_YV12_TO_YUY2_H_

#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// Planar 4:2:0 rows to packed 4:2:2 rows.
//
// Every kernel works on `groups` whole groups of 8 pixels (groups >= 0): it
// reads exactly 8 x groups bytes of the luma row and 4 x groups bytes of each
// chroma row it is given, and writes exactly 16 x groups bytes in the order
// Y0 U0 Y1 V0 Y2 U1 Y3 V1 ..., nothing else. The caller makes sure that much
// room exists; the last group of a line may run past its row size into the
// pitch.

// Chroma copied: byte 4k+1 is src_u[k], byte 4k+3 is src_v[k].
using Yv12ToYuy2Row = void(const uint8_t* src_y, const uint8_t* src_u, const uint8_t* src_v, uint8_t* dst_yuy2,
                           int groups);
using Yv12ToYuy2RowFn = Yv12ToYuy2Row*;

// Chroma blended three to one toward the near row, U and V alike.
using Yv12ToYuy2BlendRow = void(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups);
using Yv12ToYuy2BlendRowFn = Yv12ToYuy2BlendRow*;

struct Yv12ToYuy2Kernels {
  Yv12ToYuy2RowFn plain;
  Yv12ToYuy2BlendRowFn blend;  // BlendExact, or BlendFast with CPU_ISSE
};

// The kernels for a flag word; the same features give the same table.
// CPU_ISSE selects BlendFast, without it BlendExact; the other bits only pick
// faster instructions for the same bytes, and so does `cpu.avx2`.
const Yv12ToYuy2Kernels& PickYv12ToYuy2(const CpuFeatures& cpu);

// The blend rules, per byte:
//   AverageUp(a, b)       = (a + b + 1) >> 1
//   BlendExact(near, far) = (3 x near + far + 2) >> 2
//   BlendFast(near, far)  = AverageUp(max(AverageUp(near, far) - 1, 0), near),
//                           never above BlendExact, one below it for a
//                           quarter of all pairs.

Yv12ToYuy2Row Yv12ToYuy2Row_C, Yv12ToYuy2Row_MMX, Yv12ToYuy2Row_SSE2;
Yv12ToYuy2BlendRow Yv12ToYuy2BlendExactRow_C, Yv12ToYuy2BlendExactRow_MMX, Yv12ToYuy2BlendFastRow_ISSE,
    Yv12ToYuy2BlendFastRow_SSE2;

// AVX2 forms: call them only where the processor has AVX2 (HasAvx2()).
Yv12ToYuy2Row Yv12ToYuy2Row_AVX2;
Yv12ToYuy2BlendRow Yv12ToYuy2BlendFastRow_AVX2;

}  // namespace zf

#endif  // ZF_CONVERT_KERNELS_YV12_TO_YUY2_H_
