#ifndef ZF_CONVERT_KERNELS_RGB_TO_YUY2_H_
#define ZF_CONVERT_KERNELS_RGB_TO_YUY2_H_

#include <cstddef>
#include <cstdint>


namespace zf {

struct CpuFeatures;  // framework/cpu_features.h

// RGB rows (pixels B, G, R for 3-byte pixels, B, G, R, ignored for 4-byte
// ones) to packed 4:2:2 rows, by one of the four colour matrices (0 to 3).
//
// Every kernel converts `pairs` pixel pairs (pairs >= 0): it reads exactly
// 2 x pairs pixels and writes exactly 4 x pairs bytes, Y0 U Y1 V per pair,
// nothing else. U and V belong to the pair: they come from the sums of its
// blue and red values and its two luma values. Shifts round toward minus
// infinity; chroma is clamped to 0..255.
//
// Scalar form, 16-bit weights:
//   Y = (kR x R + kG x G + kB x B + offset) >> 16
//   studio range: t = (Y0 + Y1 - 32) x 38155, dB = ((Bsum << 15) - t) >> 15
//   full range:   dB = Bsum - (Y0 + Y1)                  (dR alike)
//   U = clamp((dB x kU + 8421376) >> 16), V = clamp((dR x kV + 8421376) >> 16)
// Vector form, 15-bit weights (VECTOR_MATRICES):
//   Y = (kR x R + kG x G + kB x B + offset) >> 15
//   t = (Y0 + Y1 + luma_bias) x chroma_scale, dB = ((Bsum << 14) - t) >> 14
//   U and V as in the scalar form.
// The two forms differ in the last bit for some pixels.
using RgbToYuy2Row = void(const uint8_t* src_rgb, uint8_t* dst_yuy2, int pairs, int matrix);
using RgbToYuy2RowFn = RgbToYuy2Row*;


struct RgbToYuy2Kernels {
  RgbToYuy2RowFn rgb24;
  RgbToYuy2RowFn rgb32;
};

// The scalar form without CPU_MMX, the vector form with it. CPU_SSE2, and
// `cpu.avx2` with it and `cpu.avx512` with that, only pick faster
// instructions for the vector form's bytes.
const RgbToYuy2Kernels& PickRgbToYuy2(const CpuFeatures& cpu);

struct VectorMatrix {
  int16_t kr;
  int16_t kg;
  int16_t kb;
  int32_t luma_offset;
  int16_t luma_bias;
  int16_t chroma_scale;
  int16_t ku;
  int16_t kv;
};

inline constexpr VectorMatrix VECTOR_MATRICES[4] = {
    {8414, 16519, 3208, 540672, -32, 19077, 16244, 20531},  // MATRIX_REC601
    {5980, 20133, 2029, 540672, -32, 19077, 15511, 18276},  // MATRIX_REC709
    {9798, 19235, 3735, 16384, 0, 16384, 18420, 23281},     // MATRIX_PC601
    {6963, 23442, 2363, 16384, 0, 16384, 17588, 20723},     // MATRIX_PC709
};

RgbToYuy2Row Rgb24ToYuy2ScalarRow_C, Rgb32ToYuy2ScalarRow_C;
RgbToYuy2Row Rgb24ToYuy2VectorRow_MMX, Rgb32ToYuy2VectorRow_MMX;
RgbToYuy2Row Rgb24ToYuy2VectorRow_SSE2, Rgb32ToYuy2VectorRow_SSE2;

// AVX2 forms: call them only where the processor has AVX2 (HasAvx2()).
RgbToYuy2Row Rgb24ToYuy2VectorRow_AVX2, Rgb32ToYuy2VectorRow_AVX2;

// AVX-512 forms: call them only where the processor has the instructions
// (HasAvx512()).
RgbToYuy2Row Rgb24ToYuy2VectorRow_AVX512, Rgb32ToYuy2VectorRow_AVX512;

}  // namespace zf

#endif  // ZF_CONVERT_KERNELS_RGB_TO_YUY2_H_
