/*
 * Chooses a constant table of row kernels by testing the CPU flags from the widest instructions
 * down to plain C. The tables have static storage, so the returned reference stays valid.
 */
#include "convert/kernels/yuy2_to_yv12.h"

#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

constexpr Yuy2ToYv12Kernels PLAIN = {Yuy2LumaRow_C, AverageUpRow_C, BlendExactRow_C};
constexpr Yuy2ToYv12Kernels WITH_MMX = {Yuy2LumaRow_MMX, AverageUpRow_MMX, BlendExactRow_MMX};
// This set has no luma row of its own and borrows the MMX one.
constexpr Yuy2ToYv12Kernels WITH_ISSE = {Yuy2LumaRow_MMX, AverageUpRow_ISSE, BlendFastRow_ISSE};
constexpr Yuy2ToYv12Kernels WITH_SSE2 = {Yuy2LumaRow_SSE2, AverageUpRow_SSE2, BlendExactRow_SSE2};
constexpr Yuy2ToYv12Kernels WITH_SSE2_ISSE = {Yuy2LumaRow_SSE2, AverageUpRow_SSE2, BlendFastRow_SSE2};
constexpr Yuy2ToYv12Kernels WITH_AVX2 = {Yuy2LumaRow_AVX2, AverageUpRow_AVX2, BlendExactRow_AVX2};
constexpr Yuy2ToYv12Kernels WITH_AVX2_ISSE = {Yuy2LumaRow_AVX2, AverageUpRow_AVX2, BlendFastRow_AVX2};

}  // namespace

const Yuy2ToYv12Kernels& PickYuy2ToYv12(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  // CPU_ISSE changes the bytes of the blend (BlendFast); the other bits, and
  // AVX2 within what CPU_SSE2 selected, only choose the instructions.
  const bool fast_blend = (cpu.flags & CPU_ISSE) != 0;
  // `cpu.avx2` without CPU_SSE2 is passed over, so clearing that flag turns off the AVX2 rows too.
  if ((cpu.flags & CPU_SSE2) && cpu.avx2) return fast_blend ? WITH_AVX2_ISSE : WITH_AVX2;
  if (cpu.flags & CPU_SSE2) return fast_blend ? WITH_SSE2_ISSE : WITH_SSE2;
  // Tested before CPU_MMX: a word with both bits must get the bytes of the fast blend.
  if (fast_blend) return WITH_ISSE;
  if (cpu.flags & CPU_MMX) return WITH_MMX;
#else
  (void)cpu;
#endif
  return PLAIN;
}

}  // namespace zf
