#ifndef ZF_FRAMEWORK_AVX2_MEMORY_H_
#define ZF_FRAMEWORK_AVX2_MEMORY_H_

// Loads and stores of 256-bit integer registers at any address, beside the
// 128-bit ones, for the kernel files compiled for AVX2 (and only those).
// Every helper has internal linkage, so no copy is shared with an object
// built for other instructions.

#include <immintrin.h>

#include <cstdint>

#include "framework/sse2_memory.h"

namespace zf {
namespace {

inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

}  // namespace
}  // namespace zf

#endif  // ZF_FRAMEWORK_AVX2_MEMORY_H_
