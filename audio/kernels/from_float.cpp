#include "audio/kernels/from_float.h"

#include "audio/kernels/sample_type_table.h"
#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

using FromFloatKernels = SampleTypeTable<FromFloatRowFn>;

constexpr FromFloatKernels PLAIN = {FloatToU8Row_C, FloatToS16Row_C, FloatToS24Row_C, FloatToS32Row_C};
#if ZF_ARCH_X86
constexpr FromFloatKernels SSE = {FloatToU8Row_C, FloatToS16Row_SSE, FloatToS24Row_C, FloatToS32Row_SSE};
constexpr FromFloatKernels SSE2 = {FloatToU8Row_C, FloatToS16Row_SSE2, FloatToS24Row_C, FloatToS32Row_SSE2};
constexpr FromFloatKernels THREE_D_NOW = {FloatToU8Row_C, FloatToS16Row_3DNOW, FloatToS24Row_C,
                                          FloatToS32Row_3DNOW};
#endif

const FromFloatKernels& PickForm(int32_t cpu_flags) {
#if ZF_ARCH_X86
  if (cpu_flags & CPU_3DNOW_EXT) return THREE_D_NOW;
  if (cpu_flags & CPU_SSE2) return SSE2;
  if (cpu_flags & CPU_SSE) return SSE;
#endif
  static_cast<void>(cpu_flags);
  return PLAIN;
}

}  // namespace

FromFloatRowFn PickFromFloat(int32_t sample_type, int32_t cpu_flags) {
  return PickForm(cpu_flags).For(sample_type, nullptr);
}

}  // namespace zf
