#ifndef ZF_CONVERT_KERNELS_RGB_TO_YV12_H_
#define ZF_CONVERT_KERNELS_RGB_TO_YV12_H_

#include <cstddef>
#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// RGB rows straight to planar 4:2:0, two at a time, in the vector form of
// the RGB to YUY2 family (rgb_to_yuy2.h) with its matrices.
//
// Two RGB rows to planar 4:2:0 in one pass: the vector form's packed bytes
// of each row, taken apart. The luma of `src_upper`'s pairs goes to
// `dst_y_upper`, that of `src_lower`'s to `dst_y_lower`; U and V of pair k
// are AverageUp(a, b) = (a + b + 1) >> 1 of the two rows' U (and V) of pair
// k. Reads exactly 2 x pairs pixels of each row and writes exactly
// 2 x pairs luma bytes of each luma row and `pairs` bytes of U and of V.
// The two luma rows may be the same row, which then gets the upper row's
// luma. With `prefetch_offset` not 0 the kernel asks the cache, as it goes,
// for the bytes that far from those it reads (a walk passes the distance to
// rows it converts later, which must exist); the bytes written are the same.
using RgbToYv12Rows = void(const uint8_t* src_upper, const uint8_t* src_lower, uint8_t* dst_y_upper,
                           uint8_t* dst_y_lower, uint8_t* dst_u, uint8_t* dst_v, int pairs, int matrix,
                           ptrdiff_t prefetch_offset);
using RgbToYv12RowsFn = RgbToYv12Rows*;

struct RgbToYv12Kernels {
  RgbToYv12RowsFn rgb24;
  RgbToYv12RowsFn rgb32;
};

// The kernels for a word whose RGB to YUY2 form is the vector form
// (CPU_MMX) and whose instructions have two-row kernels for it (CPU_SSE2,
// and `cpu.avx2` and `cpu.avx512` beyond that for the same bytes); null
// rows otherwise: such frames go through the packed form.
const RgbToYv12Kernels& PickRgbToYv12(const CpuFeatures& cpu);

RgbToYv12Rows Rgb24ToYv12VectorRows_SSE2, Rgb32ToYv12VectorRows_SSE2;

// AVX2 forms: call them only where the processor has AVX2 (HasAvx2()).
RgbToYv12Rows Rgb24ToYv12VectorRows_AVX2, Rgb32ToYv12VectorRows_AVX2;

// AVX-512 forms: call them only where the processor has the instructions
// (HasAvx512()).
RgbToYv12Rows Rgb24ToYv12VectorRows_AVX512, Rgb32ToYv12VectorRows_AVX512;

}  // namespace zf

#endif  // ZF_CONVERT_KERNELS_RGB_TO_YV12_H_
