/*
 * Chooses the kernel that turns a row of integer samples into floats. The CPU flags select one
 * constant table, then the sample type selects its entry. An unknown type gets the silence kernel,
 * so the result is never null.
 */
#include "audio/kernels/to_float.h"

#include "audio/kernels/sample_type_table.h"
#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

using ToFloatKernels = SampleTypeTable<ToFloatRowFn>;

constexpr ToFloatKernels PLAIN = {U8ToFloatRow_C, S16ToFloatRow_C, S24ToFloatRow_C, S32ToFloatRow_C};
#if ZF_ARCH_X86
constexpr ToFloatKernels SSE = {U8ToFloatRow_C, S16ToFloatRow_SSE, S24ToFloatRow_C, S32ToFloatRow_SSE};
constexpr ToFloatKernels SSE_ON_SSE2 = {U8ToFloatRow_SSE2, S16ToFloatRow_SSE2, S24ToFloatRow_SSE2, S32ToFloatRow_SSE2};
constexpr ToFloatKernels SSE_ON_AVX2 = {U8ToFloatRow_AVX2, S16ToFloatRow_AVX2, S24ToFloatRow_AVX2, S32ToFloatRow_AVX2};
constexpr ToFloatKernels THREE_D_NOW = {U8ToFloatRow_C, S16ToFloatRow_C, S24ToFloatRow_C, S32ToFloatRow_3DNOW};
#endif

const ToFloatKernels& PickForm(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  // Tested before SSE because a word with both bits must get the 3DNow! results, whose grouped
  // 32-bit samples round differently.
  if (cpu.flags & CPU_3DNOW_EXT) return THREE_D_NOW;
  if (cpu.flags & CPU_SSE) {
    if (!(cpu.flags & CPU_SSE2)) return SSE;
    return cpu.avx2 ? SSE_ON_AVX2 : SSE_ON_SSE2;
  }
#endif
  static_cast<void>(cpu);
  return PLAIN;
}

}  // namespace

ToFloatRowFn PickToFloat(int32_t sample_type, const CpuFeatures& cpu) {
  return PickForm(cpu).For(sample_type, SilenceToFloatRow_C);
}

}  // namespace zf
