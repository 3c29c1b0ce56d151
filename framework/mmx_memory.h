#ifndef ZF_FRAMEWORK_MMX_MEMORY_H_
#define ZF_FRAMEWORK_MMX_MEMORY_H_

// Loads and stores of MMX registers at any address, for the kernel files
// compiled for MMX, integer SSE or 3DNow! (and only those). Every helper has
// internal linkage, so no copy is shared with an object built for other
// instructions. An unaligned access is a memcpy, which the compiler turns
// into one move.

#include <mmintrin.h>

#include <cstdint>
#include <cstring>

namespace zf {
namespace {

inline __m64 Load8(const uint8_t* p) {
  __m64 v;
  std::memcpy(&v, p, 8);
  return v;
}

// Four bytes into the low half; the high half is zero.
inline __m64 Load4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si64(v);
}

inline void Store8(uint8_t* p, __m64 v) { std::memcpy(p, &v, 8); }

// The low four bytes.
inline void Store4(uint8_t* p, __m64 v) {
  const int32_t low = _mm_cvtsi64_si32(v);
  std::memcpy(p, &low, 4);
}

#if defined(__SSE__) || defined(__3dNOW_A__)
// pavgb of the MMX extensions, (a + b + 1) >> 1 per byte, through its
// builtin: the intrinsic would need SSE enabled, which 32-bit integer-SSE
// files are not.
inline __m64 AverageUpBytes(__m64 a, __m64 b) {
  return reinterpret_cast<__m64>(__builtin_ia32_pavgb(reinterpret_cast<__v8qi>(a), reinterpret_cast<__v8qi>(b)));
}
#endif

}  // namespace
}  // namespace zf

#endif  // ZF_FRAMEWORK_MMX_MEMORY_H_
