#ifndef ZF_FRAMEWORK_AVX512_MEMORY_H_
#define ZF_FRAMEWORK_AVX512_MEMORY_H_

// Loads and stores of 512-bit integer registers at any address, beside the
// narrower ones, for the kernel files compiled for AVX-512 (and only those).
// Every helper has internal linkage, so no copy is shared with an object
// built for other instructions.

#include <immintrin.h>

#include <cstdint>

#include "framework/avx2_memory.h"

namespace zf {
namespace {

inline __m512i Load64(const uint8_t* p) { return _mm512_loadu_si512(p); }

inline void Store64(uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

}  // namespace
}  // namespace zf

#endif  // ZF_FRAMEWORK_AVX512_MEMORY_H_
