#include "framework/cpu_features.h"

#include <atomic>

#include "platform/cpu_id.h"

namespace zf {
namespace {

// The bits of the identification leaves that the flag word is made of.
constexpr uint32_t LEAF1_EDX_MMX = 1u << 23;
constexpr uint32_t LEAF1_EDX_SSE = 1u << 25;
constexpr uint32_t LEAF1_EDX_SSE2 = 1u << 26;
constexpr uint32_t LEAF1_ECX_SSE3 = 1u << 0;
constexpr uint32_t EXT1_EDX_MMX_EXTENSIONS = 1u << 22;
constexpr uint32_t EXT1_EDX_3DNOW_EXT = 1u << 30;
constexpr uint32_t EXT1_EDX_3DNOW = 1u << 31;

constexpr uint32_t EXTENDED_LEAVES = 0x80000000u;
constexpr uint32_t EXTENDED_LEAF1 = 0x80000001u;

// Both set whenever the identification instruction exists.
constexpr int32_t CPU_ID_PRESENT = 0x1 | 0x2;

enum Register { EAX, EBX, ECX, EDX };

// The cache: the "known" bit is set before the word is stored. Calls come
// one at a time; relaxed atomics keep the race checkers quiet.
std::atomic<bool> cpu_flags_known{false};
std::atomic<int32_t> cpu_flags{0};
// Set by a test that forbids AVX2, or the 512-bit instructions; clear at
// load, so the detection decides.
std::atomic<bool> avx2_forbidden{false};
std::atomic<bool> avx512_forbidden{false};

}  // namespace

int32_t CachedCpuFlags() {
  if (!cpu_flags_known.load(std::memory_order_relaxed)) {
    cpu_flags_known.store(true, std::memory_order_relaxed);
    cpu_flags.store(DetectCpu(), std::memory_order_relaxed);
  }
  return cpu_flags.load(std::memory_order_relaxed);
}

void SetCachedCpuFlags(int32_t flags) {
  cpu_flags_known.store(true, std::memory_order_relaxed);
  cpu_flags.store(flags, std::memory_order_relaxed);
}

bool CachedAvx2Allowed() { return !avx2_forbidden.load(std::memory_order_relaxed) && HasAvx2(); }

bool CachedAvx512Allowed() {
  return !avx512_forbidden.load(std::memory_order_relaxed) && CachedAvx2Allowed() && HasAvx512();
}

void SetCachedAvx512Allowed(bool allowed) { avx512_forbidden.store(!allowed, std::memory_order_relaxed); }

void SetCachedAvx2Allowed(bool allowed) { avx2_forbidden.store(!allowed, std::memory_order_relaxed); }

int32_t DetectCpu() {
  if (!CpuIdAvailable()) return 0;
  int32_t flags = CPU_ID_PRESENT;
  uint32_t regs[4];
  CpuId(0, regs);
  if (regs[EAX] == 0) return flags;

  CpuId(1, regs);
  if (regs[EDX] & LEAF1_EDX_MMX) flags |= CPU_MMX;
  if (regs[EDX] & LEAF1_EDX_SSE) flags |= CPU_ISSE | CPU_SSE;
  if (regs[EDX] & LEAF1_EDX_SSE2) flags |= CPU_SSE2;
  if (regs[ECX] & LEAF1_ECX_SSE3) flags |= CPU_SSE3;

  CpuId(EXTENDED_LEAVES, regs);
  if (regs[EAX] >= EXTENDED_LEAF1) {
    CpuId(EXTENDED_LEAF1, regs);
    if (regs[EDX] & EXT1_EDX_3DNOW) flags |= CPU_3DNOW;
    if (regs[EDX] & EXT1_EDX_3DNOW_EXT) flags |= CPU_3DNOW_EXT;
    if (regs[EDX] & EXT1_EDX_MMX_EXTENSIONS) flags |= CPU_ISSE;
  }

  if (flags & (CPU_SSE | CPU_SSE2)) flags = ProbeSse(flags);
  return flags;
}

int32_t ProbeSse(int32_t flags) { return ProbeSseWith(flags, SseTrialBody); }

int32_t ProbeSseWith(int32_t flags, void (*trial_body)()) {
  if (TrialRaisesIllegalInstruction(trial_body)) flags &= ~(CPU_SSE | CPU_SSE2);
  return flags;
}

}  // namespace zf
