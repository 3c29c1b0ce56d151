#include "platform/cpu_id.h"

#include "platform/arch.h"

namespace zf {
namespace {

#if ZF_ARCH_X86
constexpr uint32_t LEAF1_ECX_OSXSAVE = 1u << 27;
constexpr uint32_t LEAF1_ECX_AVX = 1u << 28;
constexpr uint32_t LEAF7_EBX_AVX2 = 1u << 5;
constexpr uint32_t LEAF7_EBX_AVX512F = 1u << 16;
constexpr uint32_t LEAF7_EBX_AVX512BW = 1u << 30;
constexpr uint32_t LEAF7_ECX_AVX512VBMI = 1u << 1;
constexpr uint32_t LEAF7_ECX_AVX512VNNI = 1u << 11;
// XCR0 bits: the SSE and the upper AVX register halves are saved by the
// operating system; and, for AVX-512, the mask registers and both parts of
// the 512-bit register file.
constexpr uint32_t XCR0_SSE_AND_AVX_STATE = 0x6;
constexpr uint32_t XCR0_AVX512_STATE = 0xE0;

// Leaf 7 with the register state the operating system saves, or false
// where AVX (and so any of these extensions) cannot run.
bool ReadLeaf7(uint32_t leaf7[4], uint32_t& xcr0) {
  if (!CpuIdAvailable()) return false;
  uint32_t regs[4];
  CpuId(0, regs);
  if (regs[0] < 7) return false;
  CpuId(1, regs);
  const uint32_t needed = LEAF1_ECX_OSXSAVE | LEAF1_ECX_AVX;
  if ((regs[2] & needed) != needed) return false;
  uint32_t xcr0_high = 0;
  asm volatile("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  if ((xcr0 & XCR0_SSE_AND_AVX_STATE) != XCR0_SSE_AND_AVX_STATE) return false;
  CpuId(7, leaf7);
  return true;
}

bool DetectAvx2() {
  uint32_t leaf7[4];
  uint32_t xcr0 = 0;
  return ReadLeaf7(leaf7, xcr0) && (leaf7[1] & LEAF7_EBX_AVX2) != 0;
}

bool DetectAvx512() {
  uint32_t leaf7[4];
  uint32_t xcr0 = 0;
  if (!ReadLeaf7(leaf7, xcr0) || (xcr0 & XCR0_AVX512_STATE) != XCR0_AVX512_STATE) return false;
  const uint32_t ebx = LEAF7_EBX_AVX2 | LEAF7_EBX_AVX512F | LEAF7_EBX_AVX512BW;
  const uint32_t ecx = LEAF7_ECX_AVX512VBMI | LEAF7_ECX_AVX512VNNI;
  return (leaf7[1] & ebx) == ebx && (leaf7[2] & ecx) == ecx;
}
#else
bool DetectAvx2() { return false; }
bool DetectAvx512() { return false; }
#endif

}  // namespace

bool HasAvx2() {
  static const bool has_avx2 = DetectAvx2();
  return has_avx2;
}

bool HasAvx512() {
  static const bool has_avx512 = DetectAvx512();
  return has_avx512;
}

}  // namespace zf
