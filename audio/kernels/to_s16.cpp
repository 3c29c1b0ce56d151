/*
 * Converts integer samples to 16-bit in one call, or reports with null that the caller must take
 * two steps. The picker maps the CPU flags to a table and the sample type to its entry. The plain
 * kernels chain a to-float and a from-float kernel through a small stack buffer.
 */
#include "audio/kernels/to_s16.h"

#include <cassert>

#include "audio/kernels/from_float.h"
#include "audio/kernels/sample_type_table.h"
#include "audio/kernels/to_float.h"
#include "framework/cpu_features.h"
#include "platform/arch.h"

namespace zf {
namespace {

using ToS16Kernels = SampleTypeTable<ToS16RowFn>;

constexpr ToS16Kernels PLAIN = {U8ToS16Row_C, nullptr, S24ToS16Row_C, S32ToS16Row_C};
#if ZF_ARCH_X86
constexpr ToS16Kernels SSE2 = {U8ToS16Row_SSE2, nullptr, S24ToS16Row_SSE2, S32ToS16Row_SSE2};
constexpr ToS16Kernels SSE2_ON_AVX2 = {U8ToS16Row_AVX2, nullptr, S24ToS16Row_AVX2, S32ToS16Row_AVX2};
#endif

// Null where the word's from-float form has no one-pass kernels.
const ToS16Kernels* PickForm(const CpuFeatures& cpu) {
#if ZF_ARCH_X86
  if (cpu.flags & CPU_3DNOW_EXT) return nullptr;
  if (cpu.flags & CPU_SSE2) return cpu.avx2 ? &SSE2_ON_AVX2 : &SSE2;
  // SSE alone groups from the first sample, not by the destination's span as SSE2 does, so no
  // kernel here matches its bytes. This test must follow the SSE2 one, since a word may carry both
  // bits.
  if (cpu.flags & CPU_SSE) return nullptr;
#endif
  static_cast<void>(cpu);
  return &PLAIN;
}

// Both plain steps, eight samples at a time through a buffer that stays in
// the first-level cache.
template <ToFloatRowFn TO_FLOAT, int SOURCE_BYTES>
void PlainStepsInRuns(const uint8_t* src, uint8_t* dst_s16, int32_t n) {
  assert(n >= 0);
  float floats[8];
  for (int32_t i = 0; i < n; i += 8) {
    // The last run may be shorter: n = 19 gives runs of 8, 8 and 3, and n = 0 gives none.
    const int32_t run = n - i < 8 ? n - i : 8;
    TO_FLOAT(src + SOURCE_BYTES * i, reinterpret_cast<uint8_t*>(floats), run);
    FloatToS16Row_C(floats, dst_s16 + 2 * i, run);
  }
}

}  // namespace

ToS16RowFn PickToS16(int32_t sample_type, const CpuFeatures& cpu) {
  const ToS16Kernels* form = PickForm(cpu);
  return form ? form->For(sample_type, nullptr) : nullptr;
}

void U8ToS16Row_C(const uint8_t* src_u8, uint8_t* dst_s16, int32_t n) {
  PlainStepsInRuns<U8ToFloatRow_C, 1>(src_u8, dst_s16, n);
}

void S24ToS16Row_C(const uint8_t* src_s24, uint8_t* dst_s16, int32_t n) {
  PlainStepsInRuns<S24ToFloatRow_C, 3>(src_s24, dst_s16, n);
}

void S32ToS16Row_C(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n) {
  PlainStepsInRuns<S32ToFloatRow_C, 4>(src_s32, dst_s16, n);
}

}  // namespace zf
