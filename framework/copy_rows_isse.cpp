// Row copy and FastCopy with 8-byte MMX loads and integer-SSE stores
// (movq / movntq), prefetch and store fence. On 32-bit builds the file gets
// MMX registers only (cmake/ZfSources.cmake), since CPU_ISSE does not
// promise SSE registers there.

#include <mmintrin.h>

#include "framework/copy_rows_form.h"
#include "framework/copy_rows_kernels.h"
#include "framework/mmx_memory.h"

namespace zf {
namespace {

void Copy8(uint8_t* d, const uint8_t* s) { Store8(d, Load8(s)); }

struct IsseOps {
  static void Stream8(uint8_t* d, const uint8_t* s) {
    // The builtin's operand types differ between the compilers (clang builds
    // the fuzz targets).
#if defined(__clang__)
    __builtin_ia32_movntq(reinterpret_cast<__m64*>(d), Load8(s));
#else
    __builtin_ia32_movntq(reinterpret_cast<unsigned long long*>(d), (unsigned long long)Load8(s));
#endif
  }
  static void CopyBlock(uint8_t* d, const uint8_t* s) {
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 8) Copy8(d + i, s + i);
  }
  static void StreamBlock(uint8_t* d, const uint8_t* s) {
#pragma GCC unroll 8
    for (int i = 0; i < 64; i += 8) Stream8(d + i, s + i);
  }
  // prefetchnta, one of the MMX extensions, written out: where SSE is not
  // enabled (32-bit), the compiler would turn a prefetch builtin into the
  // 3DNow! prefetch, which an integer-SSE processor need not have.
  static void Prefetch(const uint8_t* p) { asm volatile("prefetchnta %0" : : "m"(*p)); }
  static void FenceAndEmpty() {
    _mm_empty();
    __builtin_ia32_sfence();
  }
};

}  // namespace

void CopyRowAligned_ISSE(uint8_t* dst, const uint8_t* src, int32_t row_size) {
  CopyRowForm<IsseOps>(dst, src, row_size, true);
}

void CopyRowUnaligned_ISSE(uint8_t* dst, const uint8_t* src, int32_t row_size) {
  CopyRowForm<IsseOps>(dst, src, row_size, false);
}

void EndRows_ISSE() { IsseOps::FenceAndEmpty(); }

void* FastCopy_ISSE(void* dst, const void* src, uint32_t n) { return FastCopyForm<IsseOps>(dst, src, n); }

}  // namespace zf
