/*
 * Picks a constant table of two-row kernels from the CPU flags; the tables have static storage, so
 * the returned reference stays valid.
 */
#include "convert/kernels/rgb_to_yv12.h"

#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

constexpr RgbToYv12Kernels NONE = {nullptr, nullptr};
constexpr RgbToYv12Kernels VECTOR_SSE2 = {Rgb24ToYv12VectorRows_SSE2, Rgb32ToYv12VectorRows_SSE2};
constexpr RgbToYv12Kernels VECTOR_AVX2 = {Rgb24ToYv12VectorRows_AVX2, Rgb32ToYv12VectorRows_AVX2};
constexpr RgbToYv12Kernels VECTOR_AVX512 = {Rgb24ToYv12VectorRows_AVX512, Rgb32ToYv12VectorRows_AVX512};

}  // namespace

const RgbToYv12Kernels& PickRgbToYv12(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  // The vector form (CPU_MMX) in SSE2 instructions or wider.
  if ((cpu.flags & CPU_MMX) && (cpu.flags & CPU_SSE2)) {
    // `cpu.avx512` counts only together with `cpu.avx2`: alone it still gives the SSE2 table.
    if (!cpu.avx2) return VECTOR_SSE2;
    return cpu.avx512 ? VECTOR_AVX512 : VECTOR_AVX2;
  }
#else
  (void)cpu;
#endif
  return NONE;
}

}  // namespace zf
