#include "platform/cpu_id.h"

#include "platform/arch.h"

namespace zf {
namespace {

#if ZF_ARCH_X86
constexpr uint32_t LEAF1_ECX_OSXSAVE = 1u << 27;
constexpr uint32_t LEAF1_ECX_AVX = 1u << 28;
constexpr uint32_t LEAF7_EBX_AVX2 = 1u << 5;
// XCR0 bits: the SSE and the upper AVX register halves are saved by the
// operating system.
constexpr uint32_t XCR0_SSE_AND_AVX_STATE = 0x6;

bool DetectAvx2() {
  if (!CpuIdAvailable()) return false;
  uint32_t regs[4];
  CpuId(0, regs);
  if (regs[0] < 7) return false;
  CpuId(1, regs);
  const uint32_t needed = LEAF1_ECX_OSXSAVE | LEAF1_ECX_AVX;
  if ((regs[2] & needed) != needed) return false;
  uint32_t xcr0_low = 0;
  uint32_t xcr0_high = 0;
  asm volatile("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & XCR0_SSE_AND_AVX_STATE) != XCR0_SSE_AND_AVX_STATE) return false;
  CpuId(7, regs);
  return (regs[1] & LEAF7_EBX_AVX2) != 0;
}
#else
bool DetectAvx2() { return false; }
#endif

}  // namespace

bool HasAvx2() {
  static const bool has_avx2 = DetectAvx2();
  return has_avx2;
}

}  // namespace zf
