/*
 * Reads the CPUID leaves once, on the first call of Processor, and keeps the flags for the life of
 * the process. Read goes from the basic leaves to the extended one and then to leaf 7, and each
 * early return leaves the flags not yet reached false.
 */
#include "platform/processor_features.h"

#include <cstdint>

#include "platform/arch.h"
#include "platform/cpu_id.h"

namespace zf {
namespace {

#if ZF_ARCH_X86
// Indexes into the four words CpuId fills, in the order it stores them.
enum Register { EAX, EBX, ECX, EDX };

constexpr uint32_t LEAF1_EDX_MMX = 1u << 23;
constexpr uint32_t LEAF1_EDX_SSE = 1u << 25;
constexpr uint32_t LEAF1_EDX_SSE2 = 1u << 26;
constexpr uint32_t LEAF1_ECX_SSE3 = 1u << 0;
constexpr uint32_t LEAF1_ECX_OSXSAVE = 1u << 27;
constexpr uint32_t LEAF1_ECX_AVX = 1u << 28;
constexpr uint32_t LEAF7_EBX_AVX2 = 1u << 5;
constexpr uint32_t LEAF7_EBX_AVX512F = 1u << 16;
constexpr uint32_t LEAF7_EBX_AVX512BW = 1u << 30;
constexpr uint32_t LEAF7_ECX_AVX512VBMI = 1u << 1;
constexpr uint32_t LEAF7_ECX_AVX512VNNI = 1u << 11;
constexpr uint32_t EXT1_EDX_MMX_EXTENSIONS = 1u << 22;
constexpr uint32_t EXT1_EDX_3DNOW_EXT = 1u << 30;
constexpr uint32_t EXT1_EDX_3DNOW = 1u << 31;

constexpr uint32_t EXTENDED_LEAVES = 0x80000000u;
constexpr uint32_t EXTENDED_LEAF1 = 0x80000001u;

// XCR0 bits: the SSE and the upper AVX register halves are saved by the
// operating system; and, for AVX-512, the mask registers and both parts of
// the 512-bit register file.
constexpr uint32_t XCR0_SSE_AND_AVX_STATE = 0x6;
constexpr uint32_t XCR0_AVX512_STATE = 0xE0;

ProcessorFeatures Read() {
  ProcessorFeatures features;
  if (!CpuIdAvailable()) return features;
  features.identified = true;
  uint32_t regs[4];
  CpuId(0, regs);
  const uint32_t last_leaf = regs[EAX];
  // Without leaf 1 there are no feature bits to read: identified is then true and leaves false.
  if (last_leaf == 0) return features;
  features.leaves = true;

  CpuId(1, regs);
  features.mmx = (regs[EDX] & LEAF1_EDX_MMX) != 0;
  features.sse = (regs[EDX] & LEAF1_EDX_SSE) != 0;
  features.sse2 = (regs[EDX] & LEAF1_EDX_SSE2) != 0;
  features.sse3 = (regs[ECX] & LEAF1_ECX_SSE3) != 0;
  // Both bits are needed: OSXSAVE says that xgetbv may be executed, AVX that the processor has the
  // wider registers.
  const bool vector_state = (regs[ECX] & (LEAF1_ECX_OSXSAVE | LEAF1_ECX_AVX)) == (LEAF1_ECX_OSXSAVE | LEAF1_ECX_AVX);

  CpuId(EXTENDED_LEAVES, regs);
  // EAX is the highest extended leaf; below 0x80000001 the three flags read here stay false.
  if (regs[EAX] >= EXTENDED_LEAF1) {
    CpuId(EXTENDED_LEAF1, regs);
    features.three_d_now = (regs[EDX] & EXT1_EDX_3DNOW) != 0;
    features.three_d_now_ext = (regs[EDX] & EXT1_EDX_3DNOW_EXT) != 0;
    features.mmx_extensions = (regs[EDX] & EXT1_EDX_MMX_EXTENSIONS) != 0;
  }

  // Leaf 7, where AVX (and so any of these extensions) can run.
  if (last_leaf < 7 || !vector_state) return features;
  uint32_t xcr0 = 0;
  uint32_t xcr0_high = 0;
  // Reads XCR0, selected by 0 in ECX. The instruction faults where OSXSAVE is clear, so it must
  // stay behind the vector_state test.
  asm volatile("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  // Both bits must be set: an XCR0 of 0x3 leaves 0x2 after the mask, and avx2 stays false.
  if ((xcr0 & XCR0_SSE_AND_AVX_STATE) != XCR0_SSE_AND_AVX_STATE) return features;
  CpuId(7, regs);
  features.avx2 = (regs[EBX] & LEAF7_EBX_AVX2) != 0;
  const uint32_t ebx = LEAF7_EBX_AVX2 | LEAF7_EBX_AVX512F | LEAF7_EBX_AVX512BW;
  const uint32_t ecx = LEAF7_ECX_AVX512VBMI | LEAF7_ECX_AVX512VNNI;
  // With an XCR0 of 0x7 the AVX test passes but 0x7 & 0xE0 is 0, so avx2 may be true while avx512
  // is false.
  features.avx512 = (xcr0 & XCR0_AVX512_STATE) == XCR0_AVX512_STATE && (regs[EBX] & ebx) == ebx &&
                    (regs[ECX] & ecx) == ecx;
  return features;
}
#else
ProcessorFeatures Read() { return {}; }
#endif

}  // namespace

const ProcessorFeatures& Processor() {
  // Initialised once even when several threads make the first call together.
  static const ProcessorFeatures features = Read();
  return features;
}

}  // namespace zf
