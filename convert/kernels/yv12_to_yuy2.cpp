#include "convert/kernels/yv12_to_yuy2.h"

#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

constexpr Yv12ToYuy2Kernels PLAIN = {Yv12ToYuy2Row_C, Yv12ToYuy2BlendExactRow_C};
constexpr Yv12ToYuy2Kernels WITH_MMX = {Yv12ToYuy2Row_MMX, Yv12ToYuy2BlendExactRow_MMX};
constexpr Yv12ToYuy2Kernels WITH_ISSE = {Yv12ToYuy2Row_MMX, Yv12ToYuy2BlendFastRow_ISSE};
constexpr Yv12ToYuy2Kernels WITH_SSE2 = {Yv12ToYuy2Row_SSE2, Yv12ToYuy2BlendFastRow_SSE2};
constexpr Yv12ToYuy2Kernels WITH_AVX2 = {Yv12ToYuy2Row_AVX2, Yv12ToYuy2BlendFastRow_AVX2};

}  // namespace

const Yv12ToYuy2Kernels& PickYv12ToYuy2(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  // CPU_ISSE changes the bytes of the blend (BlendFast); the vector forms
  // beyond it are the same bytes, faster. Every processor with CPU_SSE2 also
  // has CPU_ISSE, so the exact blend needs no form past MMX.
  if (cpu.flags & CPU_ISSE) {
    if (cpu.flags & CPU_SSE2) return cpu.avx2 ? WITH_AVX2 : WITH_SSE2;
    return WITH_ISSE;
  }
  if (cpu.flags & CPU_MMX) return WITH_MMX;
#else
  (void)cpu;
#endif
  return PLAIN;
}

}  // namespace zf
