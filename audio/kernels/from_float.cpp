/*
 * Chooses the float-to-integer kernel for a processor and sample type, and computes how the SSE2
 * form splits a row around 16-byte boundaries.
 */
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
constexpr FromFloatKernels SSE2_ON_AVX2 = {FloatToU8Row_C, FloatToS16Row_AVX2, FloatToS24Row_C, FloatToS32Row_AVX2};
constexpr FromFloatKernels THREE_D_NOW = {FloatToU8Row_C, FloatToS16Row_3DNOW, FloatToS24Row_C, FloatToS32Row_3DNOW};
#endif

const FromFloatKernels& PickForm(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  // The order decides the output too, as the forms round differently: a processor with both flags
  // gets the 3DNow! form, not SSE2.
  if (cpu.flags & CPU_3DNOW_EXT) return THREE_D_NOW;
  if (cpu.flags & CPU_SSE2) return cpu.avx2 ? SSE2_ON_AVX2 : SSE2;
  if (cpu.flags & CPU_SSE) return SSE;
#endif
  static_cast<void>(cpu);
  return PLAIN;
}

}  // namespace

GroupSpan Sse2GroupSpan(const uint8_t* dst, int32_t sample_bytes, int32_t n) {
  const auto address = reinterpret_cast<uintptr_t>(dst);
  // A destination that can never reach a 16-byte boundary splits as in the
  // SSE form.
  if (address % sample_bytes != 0) return {0, n - n % 4};
  // The outer modulo makes an aligned address give 0 rather than 16. For an address 6 past a
  // boundary, 2-byte samples and n = 30, the head is 10 / 2 = 5 and the span {5, 29}, leaving one
  // sample.
  const auto before_boundary = static_cast<int32_t>((16 - address % 16) % 16) / sample_bytes;
  const int32_t head = before_boundary < n ? before_boundary : n;
  return {head, head + (n - head) / 8 * 8};
}

FromFloatRowFn PickFromFloat(int32_t sample_type, const CpuFeatures& cpu) {
  return PickForm(cpu).For(sample_type, nullptr);
}

}  // namespace zf
