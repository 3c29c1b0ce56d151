#ifndef ZF_FRAMEWORK_SSE2_MEMORY_H_
#define ZF_FRAMEWORK_SSE2_MEMORY_H_

// Loads and stores of 128-bit integer registers at any address, for the
// kernel files compiled for SSE2 or AVX2 (and only those). Every helper has
// internal linkage, so no copy is shared with an object built for other
// instructions. The unaligned moves are the unaligned intrinsics; four bytes
// go through a memcpy.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace zf {
namespace {

inline __m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Eight bytes into the low half; the high half is zero.
inline __m128i Load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Four bytes into the low quarter; the rest is zero.
inline __m128i Load4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}

inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The low eight bytes.
inline void Store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// The low four bytes.
inline void Store4(uint8_t* p, __m128i v) {
  const int32_t low = _mm_cvtsi128_si32(v);
  std::memcpy(p, &low, 4);
}

}  // namespace
}  // namespace zf

#endif  // ZF_FRAMEWORK_SSE2_MEMORY_H_
