/*
 * Chooses a one-pass 32- to 16-bit kernel from the CPU flags, and builds the plain one by chaining
 * the plain to-float and from-float kernels.
 */
#include "audio/kernels/s32_to_s16.h"

#include <cassert>

#include "audio/kernels/from_float.h"
#include "audio/kernels/to_float.h"
#include "framework/cpu_features.h"
#include "platform/arch.h"
#include "platform/cpu_id.h"

namespace zf {

S32ToS16RowFn PickS32ToS16(int32_t cpu_flags) {
#if ZF_ARCH_X86
  // This test comes first, so a word that also has CPU_SSE2 still gets null.
  if (cpu_flags & CPU_3DNOW_EXT) return nullptr;
  if (cpu_flags & CPU_SSE2) return HasAvx2() ? S32ToS16Row_AVX2 : S32ToS16Row_SSE2;
  if (cpu_flags & CPU_SSE) return nullptr;
#endif
  static_cast<void>(cpu_flags);
  return S32ToS16Row_C;
}

void S32ToS16Row_C(const uint8_t* src_s32, uint8_t* dst_s16, int32_t n) {
  assert(n >= 0);
  // Eight samples at a time through a small buffer, which stays in the
  // first-level cache.
  float floats[8];
  for (int32_t i = 0; i < n; i += 8) {
    // The last run may be short: n = 19 gives runs of 8, 8 and 3.
    const int32_t run = n - i < 8 ? n - i : 8;
    S32ToFloatRow_C(src_s32 + 4 * i, reinterpret_cast<uint8_t*>(floats), run);
    FloatToS16Row_C(floats, dst_s16 + 2 * i, run);
  }
}

}  // namespace zf
