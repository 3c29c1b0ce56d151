/*
 * Maps the processor's features to one of five constant tables, each pairing a 3-byte and a 4-byte
 * row kernel, and returns it by reference, valid for the whole run.
 */
#include "convert/kernels/rgb_to_yuy2.h"

#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

// Initialisers follow the field order, rgb24 then rgb32; both have one type, so a swap would still
// compile.
constexpr RgbToYuy2Kernels SCALAR = {Rgb24ToYuy2ScalarRow_C, Rgb32ToYuy2ScalarRow_C};
constexpr RgbToYuy2Kernels VECTOR_MMX = {Rgb24ToYuy2VectorRow_MMX, Rgb32ToYuy2VectorRow_MMX};
constexpr RgbToYuy2Kernels VECTOR_SSE2 = {Rgb24ToYuy2VectorRow_SSE2, Rgb32ToYuy2VectorRow_SSE2};
constexpr RgbToYuy2Kernels VECTOR_AVX2 = {Rgb24ToYuy2VectorRow_AVX2, Rgb32ToYuy2VectorRow_AVX2};
constexpr RgbToYuy2Kernels VECTOR_AVX512 = {Rgb24ToYuy2VectorRow_AVX512, Rgb32ToYuy2VectorRow_AVX512};

}  // namespace

const RgbToYuy2Kernels& PickRgbToYuy2(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  // CPU_MMX changes the bytes (the vector form's coefficients); the other
  // bits only choose the instructions.
  if (cpu.flags & CPU_MMX) {
    if (cpu.flags & CPU_SSE2) {
      // Tested before avx512 because the AVX-512 rows pass their last pairs, fewer than 16, to the
      // AVX2 rows.
      if (!cpu.avx2) return VECTOR_SSE2;
      return cpu.avx512 ? VECTOR_AVX512 : VECTOR_AVX2;
    }
    return VECTOR_MMX;
  }
#else
  (void)cpu;
#endif
  return SCALAR;
}

}  // namespace zf
